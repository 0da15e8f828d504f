// The memo: wrapping and re-flowing, tab stops, scrolling by wheel, scroll bar and keys,
// the keys it keeps from the form, selecting and copying, a caret only when editable, editing.
#include <gtest/gtest.h>

#include <functional>

#include "FrameRings.h"
#include "WidgetsFixture.h"
#include "toolkit/graphics/FontEngine.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/Memo.h"

namespace {

class MemoTest : public WidgetTest {
 protected:
  // A read-only memo with a vertical bar and Count numbered lines.
  TMemo* MakeMemo(int Count, int Height = 13 * 6 + 5) {
    Form = MakeForm(400, 300);
    auto* M = Put<TMemo>(Form, 10, 10, 200, Height);
    M->SetReadOnly(true);
    M->SetScrollBars(ssVertical);
    for (int I = 1; I <= Count; ++I) M->Lines().Add("Line " + std::to_string(I));
    Settle();
    return M;
  }
  TForm* Form = nullptr;
};

TEST_F(MemoTest, TheScrollTrackKeepsItsPatternWhateverRowARepaintStartsOn) {
  TMemo* M = MakeMemo(40);
  const TRect Bar = M->BoundsRect();  // the track lies along its right edge
  for (int FirstRow : {0, 1, 2, 5, 13}) {
    SCOPED_TRACE(FirstRow);
    // The repaint's first band starts on this row of the window, and so do the rows of its buffer.
    Form->InvalidateSurface({Bar.Left, Bar.Top + FirstRow, Bar.Right, Bar.Bottom});
    Settle();
    const std::unique_ptr<TBitmap> Whole = Form->PaintedSurface();
    const TBitmap* Shown = Display->Picture(Form->Handle());
    ASSERT_NE(Shown, nullptr);
    int Differ = 0;
    for (int Y = Bar.Top; Y < Bar.Bottom; ++Y)
      for (int X = Bar.Left; X < Bar.Right; ++X) Differ += Shown->GetPixel(X, Y) != Whole->GetPixel(X, Y);
    EXPECT_EQ(Differ, 0);
  }
}

TEST_F(MemoTest, LongLinesWrapAtSpacesToTheWidthAndReflowOnResize) {
  Form = MakeForm(400, 300);
  auto* M = Put<TMemo>(Form, 10, 10, 120, 200);
  M->Lines().Add("Connect the board to a free USB port of the computer before you start.");
  M->Lines().Add("");
  M->Lines().Add("Short");
  const int Narrow = M->DisplayLineCount();
  EXPECT_GE(Narrow, 5);
  TFont Default;
  for (int I = 0; I < M->DisplayLineCount(); ++I) {
    const std::string Line = M->DisplayLine(I);
    EXPECT_LE(TextExtent(Default, Line).cx, M->TextRect().Width()) << Line;
    EXPECT_TRUE(Line.empty() || Line.front() != ' ') << "a wrapped line starts with the blank of its break";
  }
  EXPECT_EQ(M->DisplayLine(Narrow - 2), "");  // the empty line stays a line
  EXPECT_EQ(M->DisplayLine(Narrow - 1), "Short");
  M->SetWidth(380);
  EXPECT_LT(M->DisplayLineCount(), Narrow);
  M->SetWordWrap(false);
  EXPECT_EQ(M->DisplayLineCount(), 3);
}

TEST_F(MemoTest, AWordWiderThanTheMemoIsBrokenBetweenCharacters) {
  Form = MakeForm();
  auto* M = Put<TMemo>(Form, 10, 10, 60, 100);
  M->Lines().Add("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_GT(M->DisplayLineCount(), 2);
  std::string Joined;
  for (int I = 0; I < M->DisplayLineCount(); ++I) Joined += M->DisplayLine(I);
  EXPECT_EQ(Joined, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

TEST_F(MemoTest, TabMovesToTheNextStopOfEightAverageCharacters) {
  Form = MakeForm();
  auto* M = Put<TMemo>(Form, 10, 10, 300, 80);
  const char* Before[] = {"Channel 3", "Ch 3", "", "Channel 12 and more"};
  for (const char* B : Before) M->Lines().Add(std::string(B) + "\treading");
  Settle();
  TFont Default;
  const int Average = (TextExtent(Default, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ").cx / 26 + 1) / 2;
  const int Stop = 8 * Average;
  auto Shot = Look(*M);
  const TRect T = M->TextRect();
  for (int Row = 0; Row < 4; ++Row) {
    // Text that ends right on a stop still moves on to the next one.
    const int End = TextExtent(Default, Before[Row]).cx;
    const int Expected = (End / Stop + 1) * Stop;
    const int Y = T.Top + 13 * Row;
    const TRect After = InkBox(*Shot, White, {T.Left + End + 1, Y, T.Right, Y + 13});
    ASSERT_FALSE(After.IsEmpty()) << Before[Row];
    EXPECT_GE(After.Left, T.Left + Expected) << Before[Row];
    EXPECT_LE(After.Left, T.Left + Expected + 1) << Before[Row];
  }
}

TEST_F(MemoTest, WheelScrollsThreeLinesANotch) {
  TMemo* M = MakeMemo(30);
  ASSERT_EQ(M->VisibleLineCount(), 6);
  Display->MoveMouse(Middle(M).X, Middle(M).Y);
  Display->Wheel(-1);
  Settle();
  EXPECT_EQ(M->TopLine(), 3);
  Display->Wheel(-2);
  Settle();
  EXPECT_EQ(M->TopLine(), 9);
  Display->Wheel(5);
  Settle();
  EXPECT_EQ(M->TopLine(), 0);
  // No further than the last page.
  Display->Wheel(-20);
  Settle();
  EXPECT_EQ(M->TopLine(), 30 - 6);
}

// The sunken frame, every side of both rings.
TEST_F(MemoTest, TheSunkenFrameRunsRoundEverySide) {
  for (bool WithBar : {true, false}) {
    SCOPED_TRACE(WithBar ? "with a bar" : "without");
    TMemo* M = MakeMemo(WithBar ? 30 : 2);
    M->SetScrollBars(WithBar ? ssVertical : ssNone);
    Settle();
    auto L = Look(*M);
    const std::vector<std::string> Wrong =
        FrameMismatches(*L, {0, 0, M->Width(), M->Height()}, {{clBtnShadow, clBtnHighlight}, {cl3DDkShadow, cl3DLight}});
    EXPECT_TRUE(Wrong.empty()) << FirstMismatches(Wrong);
  }
}

// The scroll bar's arrows and thumb stand raised on every side, and an arrow held down shows
// its flat pressed edge all round.
TEST_F(MemoTest, TheScrollBarsArrowsAndThumbHaveTheirEdgesOnEverySide) {
  TMemo* M = MakeMemo(30);
  const TScrollBarPart& Bar = M->VertScrollBar();
  const std::vector<TFrameRing> Raised = {{cl3DLight, cl3DDkShadow}, {clBtnHighlight, clBtnShadow}, {clBtnFace, clBtnFace}};
  Click(At(M, Bar.TrackRect().Left + 4, Bar.TrackRect().Bottom - 2));  // a page down: the thumb in the middle
  auto L = Look(*M);
  for (auto [What, R] : {std::pair{"first arrow", Bar.FirstArrowRect()}, std::pair{"second arrow", Bar.SecondArrowRect()},
                         std::pair{"thumb", Bar.ThumbRect()}}) {
    ASSERT_FALSE(R.IsEmpty()) << What;
    const std::vector<std::string> Wrong = FrameMismatches(*L, R, Raised);
    EXPECT_TRUE(Wrong.empty()) << What << "\n" << FirstMismatches(Wrong);
  }
  const TRect Second = Bar.SecondArrowRect();
  Press(At(M, (Second.Left + Second.Right) / 2, (Second.Top + Second.Bottom) / 2));
  auto Held = Look(*M);
  Release();
  const std::vector<std::string> Wrong = FrameMismatches(*Held, Second, {{clBtnShadow, clBtnShadow}, {clBtnFace, clBtnFace}});
  EXPECT_TRUE(Wrong.empty()) << "held arrow\n" << FirstMismatches(Wrong);
}

// Where the memo was scrolled to lasts: the focus leaving and coming back with its window's
// activation, the focus going to a button and coming back, the window hidden and shown again (as a popup is),
// and the mouse passing over the memo leave the top line where it was.
TEST_F(MemoTest, TheScrollPositionStaysThroughFocusActivationAndHiding) {
  TMemo* M = MakeMemo(30);
  auto* Button = Put<TButton>(Form, 250, 10, 75, 25);
  Click(At(M, 40, 2 + 13 * 2 + 6));  // the focus, and the caret on the third line
  ASSERT_TRUE(M->Focused());
  Display->MoveMouse(Middle(M).X, Middle(M).Y);
  Display->Wheel(-3);
  Settle();
  const int Top = M->TopLine();
  ASSERT_EQ(Top, 9);
  struct TStep {
    const char* What;
    std::function<void()> Do;
  } Steps[] = {
      {"another program took the keyboard", [&] { Display->OtherProgramActivates(); }},
      {"the window was activated again", [&] { Display->UserActivates(Form->Handle()); }},
      {"the focus went to a button", [&] { Button->SetFocus(); }},
      {"the focus came back with Shift+Tab", [&] {
         Key(VK_TAB, ssShift);
         EXPECT_TRUE(M->Focused());
       }},
      {"the window was hidden", [&] { Form->Hide(); }},
      {"the window was shown again", [&] { Form->Show(); }},
      {"the mouse passed over the memo", [&] {
         MoveTo(Middle(M).X, Middle(M).Y);
         MoveTo(At(Button, 5, 5).X, At(Button, 5, 5).Y);
       }},
  };
  for (const TStep& S : Steps) {
    S.Do();
    Settle();
    EXPECT_EQ(M->TopLine(), Top) << "after " << S.What;
  }
}

TEST_F(MemoTest, ScrollBarArrowsScrollALineAndTheTrackAPage) {
  TMemo* M = MakeMemo(30);
  const TScrollBarPart& Bar = M->VertScrollBar();
  ASSERT_FALSE(Bar.BoundsRect().IsEmpty());
  auto Centre = [&](const TRect& R) { return At(M, (R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2); };
  Click(Centre(Bar.SecondArrowRect()));
  EXPECT_EQ(M->TopLine(), 1);
  Click(Centre(Bar.SecondArrowRect()));
  EXPECT_EQ(M->TopLine(), 2);
  Click(Centre(Bar.FirstArrowRect()));
  EXPECT_EQ(M->TopLine(), 1);
  const TRect Track = Bar.TrackRect();
  Click(At(M, Track.Left + 8, Track.Bottom - 2));
  EXPECT_EQ(M->TopLine(), 7);
  Click(At(M, Track.Left + 8, Track.Top + 1));
  EXPECT_EQ(M->TopLine(), 1);
}

TEST_F(MemoTest, ThumbIsProportionalAndDraggingItScrolls) {
  TMemo* M = MakeMemo(30);
  const TScrollBarPart& Bar = M->VertScrollBar();
  const TRect Track = Bar.TrackRect(), Thumb = Bar.ThumbRect();
  EXPECT_EQ(Thumb.Top, Track.Top);
  EXPECT_EQ(Thumb.Height(), MulDiv(Track.Height(), 6, 30));
  const TPoint Grab = At(M, Thumb.Left + 8, Thumb.Top + 3);
  Press(Grab);
  Drag({Grab.X, Grab.Y + Track.Height()});  // far past the end
  EXPECT_EQ(M->TopLine(), 24);
  Drag({Grab.X, Grab.Y + (Track.Height() - Thumb.Height()) / 2});
  EXPECT_EQ(M->TopLine(), 12);
  Release();
  EXPECT_EQ(Bar.ThumbRect().Top, Track.Top + (Track.Height() - Thumb.Height()) / 2);
}

TEST_F(MemoTest, HeldArrowRepeatsUntilReleased) {
  TMemo* M = MakeMemo(30);
  const TRect A = M->VertScrollBar().SecondArrowRect();
  Press(At(M, A.Left + 8, A.Top + 8));
  EXPECT_EQ(M->TopLine(), 1);
  App->RunFor(TScrollBarPart::RepeatDelay + 3 * TScrollBarPart::RepeatInterval);
  EXPECT_EQ(M->TopLine(), 5);
  Release();
  App->RunFor(1000);
  EXPECT_EQ(M->TopLine(), 5);
}

TEST_F(MemoTest, AFittingTextGreysTheBarAndItsArrowsDoNothing) {
  TMemo* M = MakeMemo(3);
  EXPECT_FALSE(M->VertScrollBar().Scrollable());
  EXPECT_TRUE(M->VertScrollBar().ThumbRect().IsEmpty());
  const TRect A = M->VertScrollBar().SecondArrowRect();
  Click(At(M, A.Left + 8, A.Top + 8));
  EXPECT_EQ(M->TopLine(), 0);
  // The arrow is embossed grey rather than black.
  auto B = Look(*M);
  EXPECT_EQ(CountPixels(*B, Black, A), 0);
  EXPECT_GT(CountPixels(*B, Shadow, {A.Left + 2, A.Top + 2, A.Right - 2, A.Bottom - 2}), 0);
}

TEST_F(MemoTest, WithoutWrapTheHorizontalBarScrollsSideways) {
  Form = MakeForm(400, 300);
  auto* M = Put<TMemo>(Form, 10, 10, 150, 80);
  M->SetWordWrap(false);
  M->SetReadOnly(true);
  M->SetScrollBars(ssBoth);
  M->Lines().Add("A line far too long to be seen whole in so narrow a memo");
  Settle();
  const TScrollBarPart& Bar = M->HorzScrollBar();
  ASSERT_TRUE(Bar.Scrollable());
  EXPECT_EQ(Bar.BoundsRect().Right, M->VertScrollBar().BoundsRect().Left);  // the corner box between them
  const TRect Right = Bar.SecondArrowRect();
  Click(At(M, Right.Left + 8, Right.Top + 8));
  EXPECT_EQ(M->LeftOffset(), 8);
  M->SetFocus();
  Key(VK_RIGHT);
  EXPECT_EQ(M->LeftOffset(), 16);
  Key(VK_HOME);
  EXPECT_EQ(M->LeftOffset(), 0);
  // With wrapping back on there is nothing to scroll sideways.
  M->SetWordWrap(true);
  EXPECT_FALSE(Bar.Scrollable());
}

TEST_F(MemoTest, KeysScrollAReadOnlyMemoWhenFocused) {
  TMemo* M = MakeMemo(30);
  M->SetFocus();
  struct TStep {
    uint32_t Key;
    uint32_t Shift;
    int TopLine;
  };
  const TStep Steps[] = {
      {VK_DOWN, 0, 1},  {VK_DOWN, 0, 2}, {VK_UP, 0, 1},   {VK_NEXT, 0, 7},     {VK_NEXT, 0, 13},
      {VK_PRIOR, 0, 7}, {VK_END, 0, 24}, {VK_HOME, 0, 0}, {VK_END, ssCtrl, 24}, {VK_HOME, ssCtrl, 0},
  };
  for (const TStep& S : Steps) {
    Key(S.Key, S.Shift);
    EXPECT_EQ(M->TopLine(), S.TopLine) << "key " << S.Key;
  }
}

TEST_F(MemoTest, KeepsEnterAndEscapeFromTheFormButNotTab) {
  TMemo* M = MakeMemo(30);
  auto* Ok = Put<TButton>(Form, 250, 250, 75, 25);
  Ok->SetDefault(true);
  Ok->SetModalResult(mrOk);
  auto* Cancel = Put<TButton>(Form, 330, 250, 60, 25);
  Cancel->SetCancel(true);
  Cancel->SetModalResult(mrCancel);
  EXPECT_TRUE(M->WantsKey(VK_RETURN, 0));
  EXPECT_TRUE(M->WantsKey(VK_ESCAPE, 0));
  EXPECT_FALSE(M->WantsKey(VK_TAB, 0));
  Click(Middle(M));
  ASSERT_TRUE(M->Focused());
  Key(VK_RETURN, 0, "\r");
  Key(VK_ESCAPE, 0, "\x1b");
  EXPECT_EQ(Form->ModalResult(), mrNone);
  Key(VK_TAB);
  EXPECT_TRUE(Ok->Focused());
  Key(VK_ESCAPE, 0, "\x1b");
  EXPECT_EQ(Form->ModalResult(), mrCancel);
}

TEST_F(MemoTest, DraggingSelectsAndCtrlCCopiesEvenWhenReadOnly) {
  TMemo* M = MakeMemo(10);
  const TRect T = M->TextRect();
  // From the start of line 2 to the end of line 3 (far to the right of its text).
  Press(At(M, T.Left, T.Top + 13 + 6));
  Drag(At(M, T.Right - 2, T.Top + 2 * 13 + 6));
  Release();
  Key('C', ssCtrl);
  EXPECT_EQ(Display->Clipboard(), "Line 2\r\nLine 3");
  Key('A', ssCtrl);
  Key('C', ssCtrl);
  EXPECT_EQ(Display->Clipboard() + "\r\n", M->Text());
}

TEST_F(MemoTest, AFinishedSelectionBecomesThePrimarySelection) {
  TMemo* M = MakeMemo(10);
  M->SetReadOnly(false);  // the caret keys select only in an editable memo
  Settle();
  const TRect T = M->TextRect();
  // A drag from the start of line 2 to the end of line 3 offers nothing until the button is up.
  Press(At(M, T.Left, T.Top + 13 + 6));
  Drag(At(M, T.Left + 20, T.Top + 2 * 13 + 6));
  Drag(At(M, T.Right - 2, T.Top + 2 * 13 + 6));
  EXPECT_EQ(Display->PrimarySelection(), "") << "offered during the drag";
  Release();
  EXPECT_EQ(Display->PrimarySelection(), "Line 2\r\nLine 3");
  EXPECT_EQ(Display->Clipboard(), "") << "selecting is not copying";

  // A click empties the selection and leaves the primary selection as it was.
  Click(At(M, T.Left, T.Top + 6));
  ASSERT_FALSE(M->HasSelection());
  EXPECT_EQ(Display->PrimarySelection(), "Line 2\r\nLine 3");

  // Each key that changes the selection offers it at once.
  const std::string All = M->Text().substr(0, M->Text().size() - 2);
  struct TStep {
    uint32_t Key, Shift;
    std::string Primary;
  } Steps[] = {
      {VK_RIGHT, ssShift, "L"},
      {VK_END, ssShift, "Line 1"},
      {VK_DOWN, ssShift, "Line 1\r\nLine 2"},
      {VK_HOME, ssCtrl, "Line 1\r\nLine 2"},  // a plain move empties the selection: kept
      {'A', ssCtrl, All},
  };
  for (const TStep& S : Steps) {
    Key(S.Key, S.Shift);
    EXPECT_EQ(Display->PrimarySelection(), S.Primary) << "after key " << S.Key;
  }
  Key('C', ssCtrl);
  EXPECT_EQ(Display->Clipboard(), All);
}

TEST_F(MemoTest, SelectionShowsInTheHighlightColoursWhileFocused) {
  TMemo* M = MakeMemo(10);
  Put<TButton>(Form, 250, 250, 75, 25);
  M->SetFocus();
  Key('A', ssCtrl);
  const TRect FirstLine{M->TextRect().Left, M->TextRect().Top, M->TextRect().Left + 20, M->TextRect().Top + 13};
  auto Selected = Look(*M);
  EXPECT_GT(CountPixels(*Selected, RGB(10, 36, 106), FirstLine), 100);
  EXPECT_GT(CountPixels(*Selected, White, FirstLine), 10);
  Form->SelectNext(true);  // the focus leaves: the selection hides
  Settle();
  EXPECT_EQ(CountPixels(*Look(*M), RGB(10, 36, 106), FirstLine), 0);
}

// Editable or read-only (its keys still select and copy), a focused memo shows its caret; the
// focus elsewhere in the window, it shows none.
TEST_F(MemoTest, AFocusedMemoShowsACaretEditableOrNot) {
  Form = MakeForm();
  auto* M = Put<TMemo>(Form, 10, 10, 150, 60);
  Put<TButton>(Form, 10, 100, 75, 25);
  M->SetFocus();
  Settle();
  const TRect T = M->TextRect();
  const TRect CaretColumn{T.Left, T.Top, T.Left + 1, T.Top + 13};
  EXPECT_EQ(CountPixels(*Look(*M), Black, CaretColumn), 13);
  M->SetReadOnly(true);
  Settle();
  EXPECT_EQ(CountPixels(*Look(*M), Black, CaretColumn), 13);
  Form->SelectNext(true);
  Settle();
  EXPECT_EQ(CountPixels(*Look(*M), Black, CaretColumn), 0);
}

TEST_F(MemoTest, TypingEnterBackspaceAndDeleteEditTheLines) {
  Form = MakeForm();
  auto* M = Put<TMemo>(Form, 10, 10, 150, 60);
  int Changes = 0;
  M->OnChange = [&](TObject*) { ++Changes; };
  M->SetFocus();
  auto Type = [&](const std::string& Text) {
    for (char C : Text) Key(uint32_t(std::toupper(uint8_t(C))), 0, std::string(1, C));
  };
  Type("port");
  Key(VK_RETURN, 0, "\r");
  Type("hub");
  EXPECT_EQ(M->Text(), "port\r\nhub\r\n");
  Key(VK_BACK);
  Key(VK_HOME);
  Key(VK_BACK);  // joins the two lines
  EXPECT_EQ(M->Text(), "porthu\r\n");
  Key(VK_LEFT, ssShift);
  Key(VK_LEFT, ssShift);
  Type("P");  // replaces the selection "rt"
  EXPECT_EQ(M->Text(), "poPhu\r\n");
  Key(VK_HOME, ssCtrl);
  Key(0x2E);  // Delete
  EXPECT_EQ(M->Text(), "oPhu\r\n");
  EXPECT_EQ(Changes, 4 + 1 + 3 + 1 + 1 + 1 + 1);
  M->SetReadOnly(true);
  Type("x");
  Key(VK_BACK);
  EXPECT_EQ(M->Text(), "oPhu\r\n");
}

TEST_F(MemoTest, ChangingLinesRepaintsAndKeepsTheTopLineInRange) {
  TMemo* M = MakeMemo(30);
  M->SetTopLine(20);
  EXPECT_EQ(M->TopLine(), 20);
  M->Lines().Clear();
  M->Lines().Add("Only line");
  EXPECT_EQ(M->TopLine(), 0);
  Settle();
  EXPECT_FALSE(InkBox(*Look(*M), White, M->TextRect()).IsEmpty());
  EXPECT_EQ(M->SelText(), "");
}

TEST_F(MemoTest, MalformedBytesAndHugeLinesDoNotBreakLayout) {
  Form = MakeForm();
  auto* M = Put<TMemo>(Form, 10, 10, 150, 60);
  M->SetText(std::string("\xff\xfe\x80 bad \xc3") + "\r\n" + std::string(5000, 'W'));
  Settle();
  EXPECT_GT(M->DisplayLineCount(), 2);
  M->SetFocus();
  Key(VK_END, ssCtrl);
  Key(VK_BACK);
  Key(VK_HOME, ssCtrl);
  Key(VK_RIGHT);
  Key(0x2E);
  EXPECT_EQ(M->Lines().Count(), 2);
  EXPECT_EQ(M->Lines()[1].size(), 4999u);
}

}  // namespace

// What a focus mark adds to a control's look: the pixels that differ between its look while its
// window is active and while another program is, as their bounding rectangle and their count.
inline std::pair<TRect, int> MarkDifference(const TBitmap& Active, const TBitmap& Inactive) {
  TRect Box;
  int N = 0;
  for (int Y = 0; Y < Active.Height(); ++Y)
    for (int X = 0; X < Active.Width(); ++X)
      if (Active.GetPixel(X, Y) != Inactive.GetPixel(X, Y)) {
        Box = N++ ? Box.Union(Bounds(X, Y, 1, 1)) : Bounds(X, Y, 1, 1);
      }
  return {Box, N};
}

// A read-only memo clicked into shows a caret there: a one-pixel line a text line high, which
// goes while another program has the keyboard.
TEST_F(MemoTest, AFocusedReadOnlyMemoShowsACaretWhereItWasClicked) {
  TMemo* M = MakeMemo(5);
  const TPoint At = {M->Left() + 30, M->Top() + 13 + 6};  // inside the second line
  Click(Form->ClientToScreen(At));
  Settle();
  ASSERT_TRUE(M->Focused());
  const auto Active = Look(*M);
  Display->OtherProgramActivates();
  Settle();
  const auto Inactive = Look(*M);
  const auto [Box, Count] = MarkDifference(*Active, *Inactive);
  EXPECT_EQ(Box.Width(), 1) << "a caret is one pixel wide";
  EXPECT_GE(Box.Height(), 10);
  EXPECT_EQ(Count, Box.Height());
  EXPECT_NEAR(Box.Left, 30, 8) << "the caret is not where the click was";
  EXPECT_TRUE(Box.Top >= 13 && Box.Bottom <= 2 * 13 + 6) << "the caret is not on the second line";
}
