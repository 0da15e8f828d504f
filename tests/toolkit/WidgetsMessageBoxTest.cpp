// Message boxes: the buttons of each type, the default button, answers by Enter, Escape, Tab,
// mouse and close box, the box modal over every other form and on top of them, nested boxes,
// the layout of icon and wrapped text.
#include <gtest/gtest.h>

#include <functional>

#include "WidgetsFixture.h"
#include "toolkit/graphics/FontEngine.h"
#include "toolkit/graphics/PngWriter.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/Label.h"
#include "toolkit/widgets/MessageBoxForm.h"
#include "toolkit/widgets/MessageBoxes.h"

namespace {

// Builds message boxes directly or opens them through ShowMessageBox and App->MessageBox, then
// compares their layout, looks and answers with what is expected. Input for a box run by Run is
// queued on Display first, because Execute does not return until the box has an answer. Boxes
// opened by the calls take their answers from ScriptedBoxes, each an ID with a delay on the loop's
// clock. Whatever must happen while such a box is up is handed to During, whose timers fire inside
// the modal loop. The timers' windows collect in FTimers and go in TearDown.
class MessageBoxTest : public WidgetTest {
 protected:
  void TearDown() override {
    for (HWND H : FTimers) App->DeallocateHWnd(H);
  }

  // Runs Body once, Ms milliseconds of the loop's clock from now (boxes keep timers running).
  HWND During(int64_t Ms, std::function<void()> Body) {
    auto Fired = std::make_shared<bool>(false);
    HWND H = App->AllocateHWnd([Fired, Body](TMessage& M) {
      // The timer keeps firing, so later ticks are dropped. The flag is set before Body runs
      // because Body may open a box whose own loop delivers this timer again, and the body would
      // then re-enter itself.
      if (M.Msg != WM_TIMER || *Fired) return;
      *Fired = true;
      Body();
    });
    App->SetTimer(H, 1, uint32_t(Ms));
    FTimers.push_back(H);
    return H;
  }

  // Runs the real dialog modally, answered by input queued beforehand; a guard ends a box that
  // would otherwise wait for ever.
  int Run(TMessageForm* Box) {
    bool TimedOut = false;
    // The flag tells the guard's mrCancel from a box that was really answered with Cancel.
    During(60000, [&] {
      TimedOut = true;
      Box->SetModalResult(mrCancel);
    });
    const int Answer = Box->Execute();
    EXPECT_FALSE(TimedOut) << "the box did not answer";
    return Answer;
  }

  // The front of the Z order is the topmost form; the result is null when that form is not a
  // message box, so a box lying under another form is not found.
  static TMessageForm* TopBox() {
    return Screen->ZOrder().empty() ? nullptr : dynamic_cast<TMessageForm*>(Screen->ZOrder().front());
  }
  static int BoxesOnScreen() {
    int N = 0;
    for (int I = 0; I < Screen->FormCount(); ++I) N += Screen->Forms(I)->Is<TMessageForm>();
    return N;
  }

  std::vector<HWND> FTimers;
};

// One kind of box and what it should show. Captions and Answers run in parallel, in button order,
// and Default indexes both.
struct TBoxType {
  uint32_t Flags;
  std::vector<std::string> Captions;
  std::vector<int> Answers;
  int Default;  // index of the button that has the focus
  int Escape;   // what Escape answers; 0: Escape does nothing
};

// MB_DEFBUTTON2 moves Default to index 1. The Yes/No rows have Escape 0, as neither button answers
// IDCANCEL, while the lone OK button also answers Escape.
const TBoxType BoxTypes[] = {
    {MB_OK, {"OK"}, {IDOK}, 0, IDOK},
    {MB_OKCANCEL, {"OK", "Cancel"}, {IDOK, IDCANCEL}, 0, IDCANCEL},
    {MB_OKCANCEL | MB_DEFBUTTON2, {"OK", "Cancel"}, {IDOK, IDCANCEL}, 1, IDCANCEL},
    {MB_YESNO, {"&Yes", "&No"}, {IDYES, IDNO}, 0, 0},
    {MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, {"&Yes", "&No"}, {IDYES, IDNO}, 1, 0},
    {MB_RETRYCANCEL | MB_ICONWARNING, {"&Retry", "Cancel"}, {IDRETRY, IDCANCEL}, 0, IDCANCEL},
};

TEST_F(MessageBoxTest, EachTypeHasItsButtonsCentredAlongTheBottom) {
  for (const TBoxType& T : BoxTypes) {
    auto* Box = new TMessageForm(App.get(), "Replace the driver?", "Setup", T.Flags);
    EXPECT_EQ(Box->BorderStyle(), bsDialog);
    EXPECT_EQ(Box->FormStyle(), fsStayOnTop);
    EXPECT_EQ(Box->Caption(), "Setup");
    // Fatal on a mismatch, since the loop below indexes Captions and Answers by button number.
    ASSERT_EQ(Box->ButtonCount(), (int)T.Captions.size()) << T.Flags;
    for (int I = 0; I < Box->ButtonCount(); ++I) {
      EXPECT_EQ(Box->Buttons(I)->Caption(), T.Captions[I]);
      EXPECT_EQ(Box->Buttons(I)->ModalResult(), T.Answers[I]);
      EXPECT_EQ(Box->Buttons(I)->Top(), Box->Buttons(0)->Top());
    }
    EXPECT_EQ(Box->DefaultChoice(), Box->Buttons(T.Default)) << T.Flags;
    const int LeftRoom = Box->Buttons(0)->Left();
    const int RightRoom = Box->ClientWidth() - Box->Buttons(Box->ButtonCount() - 1)->BoundsRect().Right;
    // One pixel of difference is allowed because an odd amount of spare width cannot be halved:
    // 101 pixels split into 50 and 51.
    EXPECT_LE(std::abs(LeftRoom - RightRoom), 1) << T.Flags;
    EXPECT_GT(Box->Buttons(0)->Top(), Box->TextLabel()->BoundsRect().Bottom);
    delete Box;
  }
}

TEST_F(MessageBoxTest, EscapeAnswersCancelWhereThereIsOneAndEnterTheDefaultButton) {
  for (const TBoxType& T : BoxTypes) {
    auto* Box = new TMessageForm(App.get(), "Text", "Caption", T.Flags);
    // Both keys wait in the queue. Where Escape answers, it ends the box first; in a Yes/No box it
    // does nothing and the Enter behind it decides, giving IDYES for Default 0 and IDNO for
    // Default 1.
    Display->Key(VK_ESCAPE, 0, "\x1b");
    Display->Key(VK_RETURN, 0, "\r");
    EXPECT_EQ(Run(Box), T.Escape ? T.Escape : T.Answers[T.Default]) << T.Flags;
    delete Box;
    Settle();
  }
}

TEST_F(MessageBoxTest, TabMovesTheFocusAndEnterAnswersWithTheFocusedButton) {
  auto* Box = new TMessageForm(App.get(), "Text", "Caption", MB_YESNO);
  // The focus starts on Yes, so IDNO can only come out if the Tab really moved it.
  Display->Key(VK_TAB);
  Display->Key(VK_RETURN, 0, "\r");
  EXPECT_EQ(Run(Box), IDNO);
  delete Box;
}

TEST_F(MessageBoxTest, ClickingAButtonAnswersWithIt) {
  auto* Box = new TMessageForm(App.get(), "Try again?", "Caption", MB_RETRYCANCEL);
  // The point is taken before Execute, so the box and its buttons must already have their final
  // places once constructed.
  const TPoint P = Middle(Box->Buttons(1));
  Display->Click(P.X, P.Y);
  EXPECT_EQ(Run(Box), IDCANCEL);
  delete Box;
}

TEST_F(MessageBoxTest, TheCloseBoxIsCancelAndDoesNothingInAYesNoBox) {
  // With No as the default, the expected IDNO differs both from a close request taken as Cancel
  // and from one taken as the first button.
  auto* Box = new TMessageForm(App.get(), "Text", "Caption", MB_YESNO | MB_DEFBUTTON2);
  Display->RequestClose(Box->Handle());
  Display->Key(VK_RETURN, 0, "\r");
  EXPECT_EQ(Run(Box), IDNO);
  delete Box;
  Box = new TMessageForm(App.get(), "Text", "Caption", MB_OKCANCEL);
  Display->RequestClose(Box->Handle());
  EXPECT_EQ(Run(Box), IDCANCEL);
  delete Box;
}

TEST_F(MessageBoxTest, TheRealBoxIsUpModalAndTopmostUntilTheScriptedAnswer) {
  TForm* Main = MakeForm(600, 400);
  auto* Tool = new TForm(App.get());
  // A second stay-on-top form competes for the front; TopBox returns null below if it lies above
  // the box.
  Tool->SetFormStyle(fsStayOnTop);
  Tool->SetBounds(50, 50, 200, 100);
  Tool->Show();
  Settle();
  // The answer comes at 300 ms, which leaves the box up for the checks at 100 ms.
  ScriptedBoxes().Script(IDNO, 300);
  bool Checked = false;
  During(100, [&] {
    // Set before the assertions, since a failing ASSERT leaves only this lambda; Checked thus says
    // that the timer ran, not that the checks passed.
    Checked = true;
    TMessageForm* Box = TopBox();
    ASSERT_NE(Box, nullptr);
    EXPECT_EQ(Box->Caption(), "Setup");
    EXPECT_EQ(Box->TextLabel()->Caption(), "Remove the old driver?");
    ASSERT_EQ(Box->ButtonCount(), 2);
    EXPECT_EQ(App->ModalForms().back(), Box);
    EXPECT_EQ(App->ActiveForm(), Box);
    EXPECT_TRUE(Box->Buttons(0)->Focused());
    // Centred on the main form.
    const TRect M = Main->BoundsRect(), B = Box->BoundsRect();
    // The sum of two opposite edges is twice the centre, which avoids rounding. A form from 0 to
    // 600 and a box from 199 to 400 give 600 and 599, the one pixel allowed.
    EXPECT_LE(std::abs((M.Left + M.Right) - (B.Left + B.Right)), 1);
    EXPECT_LE(std::abs((M.Top + M.Bottom) - (B.Top + B.Bottom)), 1);
  });
  const int64_t T0 = App->Now();
  EXPECT_EQ(ShowMessageBox("Remove the old driver?", "Setup", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(App->Now(), T0 + 300);
  EXPECT_TRUE(Checked);
  ASSERT_EQ(ScriptedBoxes().Shown().size(), 1u);
  EXPECT_EQ(ScriptedBoxes().Shown()[0].Flags, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(BoxesOnScreen(), 0);
  EXPECT_TRUE(App->ModalForms().empty());
}

TEST_F(MessageBoxTest, OtherFormsGetNoInputWhileABoxIsUp) {
  TForm* Main = MakeForm(600, 400);
  auto* Button = Put<TButton>(Main, 10, 10, 75, 25);
  Button->SetDefault(true);
  int Clicks = 0;
  Button->OnClick = [&](TObject*) { ++Clicks; };
  Settle();
  ScriptedBoxes().Script(IDOK, 500);
  During(100, [&] {
    // If the box covered the button, the click would land on the box and prove nothing about
    // blocked input.
    ASSERT_FALSE(TopBox()->BoundsRect().Contains(Middle(Button)));
    Display->Click(Middle(Button).X, Middle(Button).Y);
    Display->Key(VK_RETURN, 0, "\r");  // reaches the box, not the main form's default button
  });
  // The Enter sent at 100 ms may end the box before the script does at 500; both mean OK, so the
  // answer is the same.
  EXPECT_EQ(App->MessageBox("Busy", "Setup", MB_OK), IDOK);
  EXPECT_EQ(Clicks, 0);
  EXPECT_EQ(App->ActiveForm(), Main);
  // The same click now counts, so the button does work, and a total of 1 shows that the earlier
  // click was dropped rather than delayed.
  Click(Middle(Button));
  EXPECT_EQ(Clicks, 1);
}

TEST_F(MessageBoxTest, ABoxOpenedFromATimerWhileAnotherIsUpWorks) {
  MakeForm(600, 400);
  // Scripts are used up in the order the boxes open, so the outer box's answer has to be queued
  // first.
  ScriptedBoxes().Script(IDYES, 500);  // the outer box
  ScriptedBoxes().Script(IDNO, 100);   // the inner one
  int Inner = 0;
  size_t Depth = 0;
  TMessageForm* Outer = nullptr;
  During(100, [&] {
    Outer = TopBox();
    // Blocks inside the timer's handler until the inner box is answered at 200 ms, 100 after it
    // opened.
    Inner = App->MessageBox("Second question?", "Setup", MB_YESNO);
  });
  // At 150 ms both boxes are up: the inner one opened at 100 and closes at 200, the outer one
  // stays until 500.
  During(150, [&] {
    SavePng(*CaptureScreen(), OutputPath("nested-message-boxes.png"));
    Depth = App->ModalForms().size();
    EXPECT_NE(TopBox(), Outer);
    EXPECT_EQ(TopBox()->TextLabel()->Caption(), "Second question?");
  });
  const int64_t T0 = App->Now();
  EXPECT_EQ(App->MessageBox("First question?", "Setup", MB_YESNO), IDYES);
  EXPECT_EQ(Inner, IDNO);
  EXPECT_EQ(Depth, 2u);
  EXPECT_EQ(App->Now(), T0 + 500);
  EXPECT_EQ(BoxesOnScreen(), 0);
  EXPECT_TRUE(App->ModalForms().empty());
}

TEST_F(MessageBoxTest, LongTextWrapsToTwoThirdsOfTheScreenAndAmpersandsShow) {
  std::string Long;
  for (int I = 0; I < 40; ++I) Long += "The driver could not be loaded. ";
  auto* Box = new TMessageForm(App.get(), Long, "Setup", MB_OK | MB_ICONERROR);
  TLabel* L = Box->TextLabel();
  // The screen is 1024 wide, so the limit is 682 pixels. The lower bound of 400 rules out a
  // needlessly narrow column, and 3 * 13 asks for at least three lines of 13 pixels.
  EXPECT_LE(L->Width(), 1024 * 2 / 3);
  EXPECT_GT(L->Width(), 400);
  EXPECT_GE(L->Height(), 3 * 13);
  EXPECT_TRUE(Screen->WorkAreaRect().Contains({Box->Left(), Box->Top()}));
  EXPECT_LE(Box->BoundsRect().Right, 1024);
  delete Box;
  Box = new TMessageForm(App.get(), "Save & exit", "Setup", MB_OK);
  TFont Default;
  // Measured with the ampersand as an ordinary character; a label that took it for a mnemonic mark
  // would come out narrower.
  EXPECT_EQ(Box->TextLabel()->Width(), TextExtent(Default, "Save & exit").cx);
  EXPECT_EQ(Box->TextLabel()->Height(), 13);
  EXPECT_TRUE(Box->IconRect().IsEmpty());
  delete Box;
}

TEST_F(MessageBoxTest, IconsAreDrawnInTheirColoursBesideTheText) {
  struct TCase {
    uint32_t Icon;
    TColor Main;   // the colour most of the icon has
    TColor Mark;   // the colour of its sign
  };
  const TCase Cases[] = {
      {MB_ICONWARNING, RGB(255, 255, 0), Black},
      {MB_ICONERROR, RGB(255, 0, 0), White},
      {MB_ICONQUESTION, White, RGB(0, 0, 255)},
      {MB_ICONINFORMATION, White, RGB(0, 0, 255)},
  };
  for (const TCase& Case : Cases) {
    auto* Box = new TMessageForm(App.get(), "Text", "Setup", MB_OK | Case.Icon);
    // Shown without Execute, so no modal loop runs and no answer is needed.
    Box->Show();
    Settle();
    const TRect I = Box->IconRect();
    ASSERT_EQ(I.Width(), 32);
    EXPECT_GT(Box->TextLabel()->Left(), I.Right);
    auto Shot = CaptureForm(*Box, false);
    // The icon has 32 x 32 = 1024 pixels, so about a quarter must be in the main colour, while the
    // thin sign needs only a few.
    EXPECT_GT(CountPixels(*Shot, Case.Main, I), 250) << Case.Icon;
    EXPECT_GT(CountPixels(*Shot, Case.Mark, I), 15) << Case.Icon;
    SavePng(*CaptureForm(*Box, true), OutputPath("message-box-" + std::to_string(Case.Icon) + ".png"));
    delete Box;
  }
}

}  // namespace
