// Labels (auto-size, alignment, wrapping, mnemonics, background) and push buttons (mouse and
// keyboard clicks, the default and cancel buttons, the classic look) on a headless form.
#include <gtest/gtest.h>

#include <functional>

#include "FrameRings.h"
#include "WidgetsFixture.h"
#include "toolkit/controls/CustomPanel.h"
#include "toolkit/graphics/FontEngine.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/Label.h"
#include "toolkit/widgets/Memo.h"

namespace {

class LabelTest : public WidgetTest {};

TEST_F(LabelTest, AutoSizeTakesTheSizeOfTheTextInTheDefaultFont) {
  TForm* F = MakeForm();
  auto* L = Put<TLabel>(F, 10, 10, 200, 50);
  L->SetCaption("Port 1 status");
  TFont Default;
  EXPECT_EQ(L->Height(), 13);  // MS Sans Serif, Height -11
  EXPECT_EQ(L->Width(), TextExtent(Default, "Port 1 status").cx);
  EXPECT_GT(L->Width(), 40);
}

TEST_F(LabelTest, MnemonicAmpersandsTakeNoRoomAndADoubledOneShowsOnce) {
  TForm* F = MakeForm();
  TFont Default;
  struct TCase {
    const char* Caption;
    const char* Shown;
  };
  for (const TCase& Case : {TCase{"&Port", "Port"}, TCase{"A&&B", "A&B"}, TCase{"&&&Help", "&Help"}}) {
    auto* L = Put<TLabel>(F, 10, 10, 0, 0);
    L->SetCaption(Case.Caption);
    EXPECT_EQ(L->Width(), TextExtent(Default, Case.Shown).cx) << Case.Caption;
    delete L;
  }
}

TEST_F(LabelTest, TheMnemonicLetterIsUnderlinedAndNothingElseChanges) {
  TForm* F = MakeForm();
  auto* Plain = Put<TLabel>(F, 10, 10, 0, 0);
  Plain->SetCaption("Port");
  auto* Marked = Put<TLabel>(F, 10, 40, 0, 0);
  Marked->SetCaption("&Port");
  Settle();
  auto A = Look(*Plain), B = Look(*Marked);
  ASSERT_EQ(A->Width(), B->Width());
  TRect Diff{1000, 1000, 0, 0};
  for (int Y = 0; Y < A->Height(); ++Y)
    for (int X = 0; X < A->Width(); ++X)
      if (A->GetPixel(X, Y) != B->GetPixel(X, Y)) Diff = Diff.Union(Bounds(X, Y, 1, 1));
  ASSERT_FALSE(Diff.IsEmpty());
  // One line under the first letter only: it starts at the left and stops before the 'o'.
  EXPECT_EQ(Diff.Height(), 1);
  EXPECT_LE(Diff.Left, 1);
  TFont Default;
  EXPECT_LE(Diff.Right, TextExtent(Default, "P").cx);
  EXPECT_EQ(B->GetPixel(Diff.Left, Diff.Top), Black);
}

TEST_F(LabelTest, CaptionAndFontChangesReapplyAutoSize) {
  TForm* F = MakeForm(600, 200);
  auto* L = Put<TLabel>(F, 10, 10, 0, 0);
  L->SetCaption("QX-4410");
  const int Narrow = L->Width();
  L->SetCaption("QX-4410 Setup");
  EXPECT_GT(L->Width(), Narrow);
  L->Font().SetName("Tahoma");
  L->Font().SetSize(18);
  L->Font().SetStyle({fsBold});
  EXPECT_EQ(L->Width(), TextExtent(L->Font(), "QX-4410 Setup").cx);
  EXPECT_EQ(L->Height(), TextExtent(L->Font(), "QX-4410 Setup").cy);
  EXPECT_GT(L->Height(), 20);
}

TEST_F(LabelTest, AlignTopFollowsTheParentsWidthAndTheTextsHeight) {
  TForm* F = MakeForm(300, 200);
  auto* L = Put<TLabel>(F, 0, 0, 0, 0);
  L->SetCaption("Header");
  L->SetAlign(alTop);
  EXPECT_EQ(L->BoundsRect(), Bounds(0, 0, 300, 13));
  F->SetClientSize(400, 200);
  EXPECT_EQ(L->Width(), 400);
  L->Font().SetSize(12);
  EXPECT_EQ(L->Width(), 400);
  EXPECT_EQ(L->Height(), TextExtent(L->Font(), "Header").cy);
}

TEST_F(LabelTest, AlignmentPlacesTheTextInAWiderLabel) {
  TForm* F = MakeForm();
  TFont Default;
  const int TextWidth = TextExtent(Default, "Hub").cx;
  struct TCase {
    TAlignment Alignment;
    int Left;  // where the text's box starts in a 100-pixel label
  };
  for (TCase Case : {TCase{taLeftJustify, 0}, TCase{taCenter, (100 - TextWidth) / 2}, TCase{taRightJustify, 100 - TextWidth}}) {
    auto* L = Put<TLabel>(F, 10, 10, 0, 0);
    L->SetAutoSize(false);
    L->SetBounds(10, 10, 100, 13);
    L->SetCaption("Hub");
    L->SetAlignment(Case.Alignment);
    Settle();
    const TRect Ink = InkBox(*Look(*L), Face);
    ASSERT_FALSE(Ink.IsEmpty());
    // The ink lies within the text's box (glyphs may not reach its edges).
    EXPECT_GE(Ink.Left, Case.Left) << Case.Alignment;
    EXPECT_LE(Ink.Right, Case.Left + TextWidth) << Case.Alignment;
    EXPECT_LE(Ink.Left, Case.Left + 2) << Case.Alignment;
    delete L;
  }
}

TEST_F(LabelTest, RightJustifiedAutoSizeKeepsTheRightEdge) {
  TForm* F = MakeForm();
  auto* L = Put<TLabel>(F, 0, 0, 0, 0);
  L->SetAlignment(taRightJustify);
  L->SetCaption("1");
  L->SetLeft(200 - L->Width());
  L->SetCaption("1234567");
  EXPECT_EQ(L->Left() + L->Width(), 200);
}

TEST_F(LabelTest, WordWrapKeepsTheWidthAndGrowsDown) {
  TForm* F = MakeForm();
  auto* L = Put<TLabel>(F, 10, 10, 0, 0);
  L->SetWordWrap(true);
  L->SetBounds(10, 10, 80, 13);
  L->SetCaption("The board has four ports and one power connector");
  EXPECT_EQ(L->Width(), 80);
  EXPECT_GE(L->Height(), 3 * 13);
  EXPECT_EQ(L->Height() % 13, 0);
  L->SetWidth(400);
  L->SetCaption(L->Caption() + ".");  // a change re-applies the size at the new width
  EXPECT_EQ(L->Height(), 13);
}

TEST_F(LabelTest, BackgroundIsTheParentsUnlessAColourIsSetAndNotTransparent) {
  TForm* F = MakeForm();
  auto* L = Put<TLabel>(F, 10, 10, 0, 0);
  L->SetAutoSize(false);
  L->SetBounds(10, 10, 60, 20);
  L->SetCaption("x");
  Settle();
  EXPECT_TRUE(L->ParentColor());
  EXPECT_EQ(Look(*L)->GetPixel(50, 15), Face);
  L->SetColor(clYellow);
  Settle();
  EXPECT_FALSE(L->ParentColor());
  EXPECT_EQ(Look(*L)->GetPixel(50, 15), RGB(255, 255, 0));
  L->SetTransparent(true);
  Settle();
  EXPECT_EQ(Look(*L)->GetPixel(50, 15), Face);
}

TEST_F(LabelTest, DisabledTextIsEmbossed) {
  TForm* F = MakeForm();
  auto* L = Put<TLabel>(F, 10, 10, 0, 0);
  L->SetCaption("Off");
  L->SetEnabled(false);
  Settle();
  auto B = Look(*L);
  EXPECT_EQ(CountPixels(*B, Black, {0, 0, B->Width(), B->Height()}), 0);
  EXPECT_GT(CountPixels(*B, Shadow, {0, 0, B->Width(), B->Height()}), 0);
}

// ---------------------------------------------------------------------------------------------

class ButtonTest : public WidgetTest {
 protected:
  void SetUp() override {
    Form = MakeForm(300, 200);
    Ok = Put<TButton>(Form, 20, 150, 75, 25);
    Ok->SetCaption("OK");
    Ok->OnClick = [this](TObject*) { Clicks.push_back("ok"); };
    Cancel = Put<TButton>(Form, 110, 150, 75, 25);
    Cancel->SetCaption("Cancel");
    Cancel->OnClick = [this](TObject*) { Clicks.push_back("cancel"); };
    Settle();
  }

  TForm* Form = nullptr;
  TButton* Ok = nullptr;
  TButton* Cancel = nullptr;
  std::vector<std::string> Clicks;
};

TEST_F(ButtonTest, PressAndReleaseInsideClicksAndTakesTheFocus) {
  Press(Middle(Ok));
  EXPECT_TRUE(Ok->Focused());
  EXPECT_TRUE(Ok->Pressed());
  EXPECT_TRUE(Clicks.empty());
  Release();
  EXPECT_FALSE(Ok->Pressed());
  EXPECT_EQ(Clicks, std::vector<std::string>{"ok"});
}

// A Start button that turns into a Stop button replaces its own handler while that handler runs;
// the handler still finishes with what it captured (the sanitizer build sees any use after free).
TEST_F(ButtonTest, AHandlerThatReplacesItselfFinishesWithItsOwnCaptures) {
  const std::string Started(64, 's');  // too long to live inside the closure's own storage
  Ok->OnClick = [this, Started](TObject*) {
    Ok->OnClick = [this](TObject*) { Clicks.push_back("stop"); };
    Clicks.push_back(Started);
  };
  Press(Middle(Ok));
  Release();
  Press(Middle(Ok));
  Release();
  EXPECT_EQ(Clicks, (std::vector<std::string>{Started, "stop"}));
}

TEST_F(ButtonTest, ReleasedOutsideDoesNotClickAndComingBackShowsItPressedAgain) {
  Press(Middle(Ok));
  Drag(At(Ok, 100, 12));
  EXPECT_FALSE(Ok->Pressed());
  Drag(At(Ok, 30, 12));
  EXPECT_TRUE(Ok->Pressed());
  Drag(At(Ok, -20, 12));
  Release();
  EXPECT_TRUE(Clicks.empty());
  // A click elsewhere afterwards reaches the other button only.
  Click(Middle(Cancel));
  EXPECT_EQ(Clicks, std::vector<std::string>{"cancel"});
}

TEST_F(ButtonTest, SpaceShowsItPressedWhileDownAndClicksWhenReleased) {
  Ok->SetFocus();
  Display->KeyDown(VK_SPACE, 0, " ");
  Settle();
  EXPECT_TRUE(Ok->Pressed());
  EXPECT_TRUE(Clicks.empty());
  Display->KeyUp(VK_SPACE);
  Settle();
  EXPECT_FALSE(Ok->Pressed());
  EXPECT_EQ(Clicks, std::vector<std::string>{"ok"});
}

// Tab and Shift+Tab walk the tab stops in opposite directions, round at either end, past a
// disabled button and a control that is no stop; with Ctrl or Alt, Tab is no dialog key. F4
// closes the window (here the main one: the program ends) only with Alt.
TEST_F(ButtonTest, TabAndShiftTabWalkTheStopsBothWaysAndOnlyAltF4Closes) {
  auto* Third = Put<TButton>(Form, 200, 150, 75, 25);
  Third->SetCaption("Third");
  auto* Off = Put<TButton>(Form, 200, 100, 75, 25);
  Off->SetEnabled(false);
  auto* NoStop = Put<TCustomPanel>(Form, 10, 10, 50, 50);
  NoStop->SetTabStop(false);
  Ok->SetFocus();
  Settle();
  struct TStep {
    uint32_t Shift;
    TButton* Then;
  };
  const TStep Steps[] = {{0, Cancel},       {0, Third},       {0, Ok},          {ssShift, Third}, {ssShift, Cancel},
                         {ssShift, Ok},     {ssShift, Third}, {ssCtrl, Third},  {ssAlt, Third},   {0, Ok}};
  int N = 0;
  for (const TStep& S : Steps) {
    Key(VK_TAB, S.Shift, S.Shift & (ssCtrl | ssAlt) ? "" : "\t");
    EXPECT_TRUE(S.Then->Focused()) << "step " << N << ": " << (S.Shift & ssShift ? "Shift+" : S.Shift & ssCtrl ? "Ctrl+" : S.Shift & ssAlt ? "Alt+" : "")
                                   << "Tab should focus " << S.Then->Caption();
    ++N;
  }
  EXPECT_TRUE(Clicks.empty());
  for (uint32_t Shift : {0u, uint32_t(ssShift), uint32_t(ssCtrl)}) {
    Key(VK_F4, Shift);
    EXPECT_FALSE(App->Terminated()) << "F4 with shift state " << Shift << " closed the window";
  }
  Key(VK_F4, ssAlt);
  EXPECT_TRUE(App->Terminated()) << "Alt+F4 did not close the main window";
}

// Space presses the focused button on its own or with Shift; with Alt it is the window's menu
// key and with Ctrl no button key, so the button neither shows pressed nor clicks.
TEST_F(ButtonTest, SpaceClicksOnlyWithoutAltOrCtrl) {
  Ok->SetFocus();
  Settle();
  struct TCase {
    uint32_t Shift;
    bool Clicks;
  };
  for (TCase K : {TCase{0, true}, TCase{ssShift, true}, TCase{ssAlt, false}, TCase{ssCtrl, false}}) {
    Clicks.clear();
    Display->KeyDown(VK_SPACE, K.Shift, K.Shift & (ssAlt | ssCtrl) ? "" : " ");
    Settle();
    EXPECT_EQ(Ok->Pressed(), K.Clicks) << "shift state " << K.Shift;
    Display->KeyUp(VK_SPACE, K.Shift);
    Settle();
    EXPECT_EQ(Clicks, K.Clicks ? std::vector<std::string>{"ok"} : std::vector<std::string>{}) << "shift state " << K.Shift;
  }
}

TEST_F(ButtonTest, ClickHandsTheModalResultToTheForm) {
  Cancel->SetModalResult(mrCancel);
  Click(Middle(Cancel));
  EXPECT_EQ(Form->ModalResult(), mrCancel);
}

TEST_F(ButtonTest, EnterAndEscapeClickTheDefaultAndCancelButtonsUnlessAMemoHasTheFocus) {
  Ok->SetDefault(true);
  Cancel->SetCancel(true);
  auto* Panel = Put<TCustomPanel>(Form, 10, 10, 50, 50);
  Panel->SetTabStop(true);
  auto* Memo = Put<TMemo>(Form, 70, 10, 200, 100);
  struct TCase {
    const char* Name;
    TWinControl* Focus;
    std::vector<std::string> AfterEnterThenEscape;
  };
  const TCase Cases[] = {
      {"panel", Panel, {"ok", "cancel"}},
      // Enter clicks the focused button itself; Escape is always the cancel button's.
      {"cancel button", Cancel, {"cancel", "cancel"}},
      {"ok button", Ok, {"ok", "cancel"}},
      // A multi-line edit keeps Enter and Escape for itself.
      {"memo", Memo, {}},
  };
  for (const TCase& Case : Cases) {
    Case.Focus->SetFocus();
    Clicks.clear();
    Key(VK_RETURN, 0, "\r");
    Key(VK_ESCAPE, 0, "\x1b");
    EXPECT_EQ(Clicks, Case.AfterEnterThenEscape) << Case.Name;
  }
}

TEST_F(ButtonTest, DisabledButtonTakesNoClickAndShowsAGreyCaption) {
  Ok->SetEnabled(false);
  Click(Middle(Ok));
  EXPECT_TRUE(Clicks.empty());
  auto B = Look(*Ok);
  EXPECT_EQ(CountPixels(*B, Black, {3, 3, 72, 22}), 0);
  EXPECT_GT(CountPixels(*B, Shadow, {3, 3, 72, 22}), 0);
}

// The classic bevels, read back at the corners of a 75 x 25 button.
TEST_F(ButtonTest, BevelsFrameAndFocusRectangleHaveTheClassicColours) {
  Ok->SetDefault(true);
  auto* Panel = Put<TCustomPanel>(Form, 10, 10, 50, 50);
  Panel->SetTabStop(true);
  Panel->SetFocus();
  Settle();
  struct TPixel {
    int X, Y;
    TColor Plain, Default;
  };
  const TPixel Pixels[] = {
      {0, 0, White, Black},         {1, 1, Face, White},          {74, 24, DarkShadow, Black},
      {73, 23, Shadow, DarkShadow}, {72, 22, Face, Shadow},       {0, 24, DarkShadow, Black},
      {74, 0, DarkShadow, Black},   {10, 0, White, Black},        {10, 1, Face, White},
  };
  auto Plain = Look(*Cancel), Default = Look(*Ok);
  for (const TPixel& P : Pixels) {
    EXPECT_EQ(Plain->GetPixel(P.X, P.Y), P.Plain) << P.X << "," << P.Y;
    EXPECT_EQ(Default->GetPixel(P.X, P.Y), P.Default) << P.X << "," << P.Y;
  }
  // The dotted focus rectangle runs four pixels inside the edge, on the focused button only.
  const TRect FocusRow{4, 4, 71, 5};
  EXPECT_EQ(CountPixels(*Default, Black, FocusRow), 0);
  Cancel->SetFocus();
  Settle();
  auto Focused = Look(*Cancel);
  EXPECT_EQ(CountPixels(*Focused, Black, FocusRow), 67 / 2 + 1);
  EXPECT_EQ(Focused->GetPixel(4, 4), Black);
  EXPECT_EQ(Focused->GetPixel(5, 4), Face);
  // The focused button is now the one with the frame; the default one loses it meanwhile.
  EXPECT_EQ(Focused->GetPixel(0, 0), Black);
  EXPECT_EQ(Look(*Ok)->GetPixel(0, 0), White);
}

// The focus rectangle, side by side: what focusing a default button adds to its look is exactly
// the dotted line four pixels inside its edge, on all four sides, every other pixel in one
// checkered phase, at the standard size, the popups' size and sizes of either parity.
TEST_F(ButtonTest, TheFocusRectangleRunsFourPixelsInsideOnEverySide) {
  auto* Panel = Put<TCustomPanel>(Form, 10, 10, 50, 50);
  Panel->SetTabStop(true);
  struct TSize2 {
    int W, H;
  };
  for (TSize2 S : {TSize2{75, 25}, TSize2{58, 25}, TSize2{60, 24}, TSize2{121, 40}}) {
    SCOPED_TRACE(std::to_string(S.W) + " x " + std::to_string(S.H));
    Ok->SetBounds(20, 70, S.W, S.H);  // clear of the other button
    Ok->SetDefault(true);  // the frame of a focused button, without the focus
    Panel->SetFocus();
    Settle();
    auto Unfocused = Look(*Ok);
    Ok->SetFocus();
    Settle();
    auto Focused = Look(*Ok);
    const TRect R{4, 4, S.W - 4, S.H - 4};
    int Wrong = 0, Dots = 0;
    for (int Y = 0; Y < S.H; ++Y)
      for (int X = 0; X < S.W; ++X) {
        const bool OnLine = R.Contains({X, Y}) && (X == R.Left || X == R.Right - 1 || Y == R.Top || Y == R.Bottom - 1);
        const bool Dot = OnLine && (X + Y) % 2 == 0;
        const bool Added = Focused->GetPixel(X, Y) != Unfocused->GetPixel(X, Y);
        if (Added != Dot || (Dot && Focused->GetPixel(X, Y) != Black)) {
          if (++Wrong <= 8) ADD_FAILURE() << "pixel " << X << "," << Y << (Dot ? " should be a dot" : " should stay");
        }
        Dots += Dot;
      }
    EXPECT_EQ(Wrong, 0);
    EXPECT_GT(Dots, 0);
  }
}

// Every side of the bevel, ring by ring, in each state and at two sizes: raised; the default
// frame outside the raised edge; pressed, black then grey. The face begins right inside.
TEST_F(ButtonTest, EachStateHasItsBevelOnEverySide) {
  auto* Panel = Put<TCustomPanel>(Form, 10, 10, 50, 50);
  Panel->SetTabStop(true);
  const TFrameRing Raised[] = {{clBtnHighlight, cl3DDkShadow}, {cl3DLight, clBtnShadow}};
  const TFrameRing FaceRing{clBtnFace, clBtnFace};
  for (int W : {75, 58}) {
    SCOPED_TRACE(std::to_string(W) + " wide");
    Ok->SetBounds(20, 70, W, 25);
    Ok->SetDefault(true);
    Panel->SetFocus();
    Settle();
    const TRect All{0, 0, W, 25};
    auto Plain = Look(*Cancel);
    std::vector<std::string> Wrong = FrameMismatches(*Plain, {0, 0, 75, 25}, {Raised[0], Raised[1], FaceRing});
    EXPECT_TRUE(Wrong.empty()) << "plain\n" << FirstMismatches(Wrong);
    auto Default = Look(*Ok);
    Wrong = FrameMismatches(*Default, All, {{clBlack, clBlack}, Raised[0], Raised[1], FaceRing});
    EXPECT_TRUE(Wrong.empty()) << "default\n" << FirstMismatches(Wrong);
    Press(Middle(Ok));
    auto Down = Look(*Ok);
    Release();
    Wrong = FrameMismatches(*Down, All, {{clBlack, clBlack}, {clBtnShadow, clBtnShadow}, FaceRing});
    EXPECT_TRUE(Wrong.empty()) << "pressed\n" << FirstMismatches(Wrong);
  }
}

TEST_F(ButtonTest, PressedLookIsBlackThenGreyAndTheCaptionMovesDownRight) {
  Ok->SetFocus();
  Settle();
  auto Up = Look(*Ok);
  Press(Middle(Ok));
  auto Down = Look(*Ok);
  Release();
  EXPECT_EQ(Down->GetPixel(0, 0), Black);
  EXPECT_EQ(Down->GetPixel(1, 1), Shadow);
  EXPECT_EQ(Down->GetPixel(73, 23), Shadow);
  EXPECT_EQ(Down->GetPixel(2, 2), Face);
  const TRect Inside{6, 6, 69, 19};
  const TRect A = InkBox(*Up, Face, Inside), B = InkBox(*Down, Face, Inside);
  ASSERT_FALSE(A.IsEmpty());
  EXPECT_EQ(B, A.Offset(1, 1));
}

}  // namespace

// Focus marks belong to the active window: of two windows with a focused button each, only the
// active one's shows the dotted rectangle, as activation moves between them and away to another
// program and back.
TEST_F(ButtonTest, OnlyTheActiveWindowShowsItsFocusRectangle) {
  TForm* Other = MakeForm(300, 200);
  Other->SetLeft(400);
  auto* Elsewhere = Put<TButton>(Other, 20, 150, 75, 25);
  Elsewhere->SetCaption("Elsewhere");
  Ok->SetFocus();
  Elsewhere->SetFocus();
  Settle();
  const TRect FocusRow{4, 4, 71, 5};
  // What the screen shows of each button (its window's painted surface), not a fresh paint.
  auto Dots = [&](TButton& B) {
    TForm* F = B.GetParentForm();
    const auto Shown = F->PaintedSurface();
    const TPoint O = B.SurfaceOrigin();
    int N = 0;
    for (int X = FocusRow.Left; X < FocusRow.Right; ++X) N += Shown->GetPixel(O.X + X, O.Y + FocusRow.Top) == Black;
    return N;
  };
  struct TStep {
    const char* What;
    std::function<void()> Do;
    bool OkDotted, ElsewhereDotted;
  } Steps[] = {
      {"the other window active", [] {}, false, true},
      {"back to the first", [&] { Display->UserActivates(Form->Handle()); }, true, false},
      {"another program", [&] { Display->OtherProgramActivates(); }, false, false},
      {"the other window again", [&] { Display->UserActivates(Other->Handle()); }, false, true},
  };
  for (const TStep& S : Steps) {
    S.Do();
    Settle();
    EXPECT_EQ(Dots(*Ok) > 0, S.OkDotted) << S.What;
    EXPECT_EQ(Dots(*Elsewhere) > 0, S.ElsewhereDotted) << S.What;
  }
}
