// The loop, messages, timers, mouse tracking, activation and layout of the controls layer.
#include <gtest/gtest.h>

#include "HeadlessFixture.h"
#include "toolkit/controls/CustomPanel.h"
#include "toolkit/controls/GraphicControl.h"
#include "toolkit/core/Exceptions.h"
#include "toolkit/widgets/MessageBoxes.h"

namespace {

using Log = std::vector<std::string>;

// A control that writes down the messages it is given.
class TProbeControl : public TGraphicControl {
 public:
  T_CLASS(TProbeControl, TGraphicControl)
  TProbeControl(TComponent* Owner, Log* L, std::string Label) : TGraphicControl(Owner), FLog(L), FLabel(std::move(Label)) {}
  void WndProc(TMessage& M) override {
    // The entry is written before the inherited handler runs. That handler passes the notice on to
    // the parent, so a child's entry comes before its parent's, as in a:leave, panel:leave,
    // main:leave.
    if (M.Msg == CM_MOUSEENTER) FLog->push_back(FLabel + ":enter");
    if (M.Msg == CM_MOUSELEAVE) FLog->push_back(FLabel + ":leave");
    TGraphicControl::WndProc(M);
  }
  // Not owned. Several probes write into one log, which is what lets a test compare the order of
  // events across controls.
  Log* FLog;
  std::string FLabel;
};

class TProbePanel : public TCustomPanel {
 public:
  T_CLASS(TProbePanel, TCustomPanel)
  TProbePanel(TComponent* Owner, Log* L, std::string Label) : TCustomPanel(Owner), FLog(L), FLabel(std::move(Label)) {}
  void WndProc(TMessage& M) override {
    if (M.Msg == CM_MOUSEENTER) FLog->push_back(FLabel + ":enter");
    if (M.Msg == CM_MOUSELEAVE) FLog->push_back(FLabel + ":leave");
    // The number is the WM_ACTIVATE state: 0 for inactive, 1 for activated by code, 2 for
    // activated by a click.
    if (M.Msg == WM_ACTIVATE) FLog->push_back(FLabel + ":activate" + std::to_string(M.WParam));
    TCustomPanel::WndProc(M);
  }
  Log* FLog;
  std::string FLabel;
};

class TProbeForm : public TForm {
 public:
  T_CLASS(TProbeForm, TForm)
  TProbeForm(TComponent* Owner, Log* L, std::string Label) : TForm(Owner), FLog(L), FLabel(std::move(Label)) {}
  void WndProc(TMessage& M) override {
    if (M.Msg == WM_ACTIVATE) FLog->push_back(FLabel + ":activate" + std::to_string(M.WParam));
    if (M.Msg == CM_MOUSEENTER) FLog->push_back(FLabel + ":enter");
    if (M.Msg == CM_MOUSELEAVE) FLog->push_back(FLabel + ":leave");
    // WM_USER carries the test's own payload in WParam. It is logged before the throw, so a
    // failing message still leaves its entry; 1 throws and skips the inherited call, other values
    // are only recorded.
    if (M.Msg == WM_USER) {
      FLog->push_back(FLabel + ":user" + std::to_string(M.WParam));
      if (M.WParam == 1) throw Exception("Handler failed");
    }
    TForm::WndProc(M);
  }
  Log* FLog;
  std::string FLabel;
};

class LoopTest : public HeadlessTest {};

TEST_F(LoopTest, SentRunsAtOncePostedRunsLaterIdleRunsWhenQueueEmpty) {
  Log L;
  auto* F = App->CreateForm<TProbeForm>(&L, "f");
  App->OnIdle = [&](TObject*, bool&) {
    L.push_back("idle");
    App->OnIdle = nullptr;  // removes itself: runs once
  };
  // This message waits in the queue until Settle, while the one sent below runs inside its own
  // call. That is why user3 is logged before user2.
  App->PostMessage(F->Handle(), WM_USER, 2, 0);
  L.push_back("posted");
  App->SendMessage(F->Handle(), WM_USER, 3, 0);
  L.push_back("sent");
  Settle();
  // A second pass gives the loop another chance to go idle; the log must still hold a single
  // "idle".
  Settle();
  EXPECT_EQ(L, (Log{"posted", "f:user3", "sent", "f:user2", "idle"}));
}

TEST_F(LoopTest, TimerTicksAfterItsPeriodAndRearmingRestartsIt) {
  std::vector<int64_t> Ticks;
  // A bare window with a handler and no form, enough to receive WM_TIMER. It is released by hand
  // at the end of the test.
  HWND H = App->AllocateHWnd([&](TMessage& M) {
    if (M.Msg == WM_TIMER) Ticks.push_back(App->Now());
  });
  const int64_t T0 = App->Now();
  ASSERT_TRUE(App->SetTimer(H, 1, 100));
  // 99 and then 1 brackets the period exactly: nothing one unit early, one tick on time.
  App->RunFor(99);
  EXPECT_TRUE(Ticks.empty());
  App->RunFor(1);
  ASSERT_EQ(Ticks.size(), 1u);
  EXPECT_EQ(Ticks[0], T0 + 100);
  App->RunFor(50);
  // Re-armed at T0 + 150, so the next tick falls at T0 + 250. Had the old period gone on, it would
  // have come at T0 + 200.
  ASSERT_TRUE(App->SetTimer(H, 1, 100));  // re-armed half-way: the period starts afresh
  App->RunFor(99);
  EXPECT_EQ(Ticks.size(), 1u);
  App->RunFor(1);
  ASSERT_EQ(Ticks.size(), 2u);
  EXPECT_EQ(Ticks[1], T0 + 250);
  App->KillTimer(H, 1);
  App->RunFor(1000);
  EXPECT_EQ(Ticks.size(), 2u);
  // With a limit of 0 no further timer can be had, and SetTimer reports that by returning false,
  // so callers need to check its result.
  App->SetTimerLimit(0);
  EXPECT_FALSE(App->SetTimer(H, 2, 100));
  App->DeallocateHWnd(H);
}

TEST_F(LoopTest, AnExceptionInAHandlerIsShownAndTheLoopGoesOn) {
  Log L;
  auto* F = App->CreateForm<TProbeForm>(&L, "f");
  App->PostMessage(F->Handle(), WM_USER, 1, 0);
  // Queued behind the message that throws; its entry in the log proves that the loop survived the
  // exception.
  App->PostMessage(F->Handle(), WM_USER, 2, 0);
  Settle();
  ASSERT_EQ(ScriptedBoxes().Shown().size(), 1u);
  // The exception was raised without a full stop; the report adds one.
  EXPECT_EQ(ScriptedBoxes().Shown()[0].Text, "Handler failed.");
  EXPECT_EQ(ScriptedBoxes().Shown()[0].Caption, "Test");
  EXPECT_EQ(ScriptedBoxes().Shown()[0].Flags, MB_OK | MB_ICONERROR);
  EXPECT_EQ(L, (Log{"f:user1", "f:user2"}));
}

// An application that nobody gave message boxes still reports an escaping exception: its text
// goes to standard error, and a question gets Cancel, the answer that changes nothing.
TEST_F(LoopTest, WithoutMessageBoxesTheTextGoesToStandardErrorAndTheAnswerIsCancel) {
  App->SetMessageBoxService(nullptr);
  Log L;
  auto* F = App->CreateForm<TProbeForm>(&L, "f");
  ::testing::internal::CaptureStderr();
  App->PostMessage(F->Handle(), WM_USER, 1, 0);
  Settle();
  // The box offers only Yes and No, yet the answer is IDCANCEL. A caller therefore has to test for
  // IDYES, not for anything other than IDNO.
  const int Answer = App->MessageBox("Replace the driver?", "Setup", MB_YESNO);
  const std::string Written = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(Written, "Test: Handler failed.\nSetup: Replace the driver?\n");
  EXPECT_EQ(Answer, IDCANCEL);
  EXPECT_EQ(L, (Log{"f:user1"}));
}

TEST_F(LoopTest, MessagesToADestroyedWindowAreDropped) {
  Log L;
  auto* F = new TProbeForm(App.get(), &L, "f");
  // The handle is copied while the form exists, because the test goes on using it after the
  // delete.
  HWND H = F->Handle();
  App->PostMessage(H, WM_USER, 2, 0);
  delete F;
  Settle();
  // For a dead handle sending gives 0 and posting gives false; neither raises an exception.
  EXPECT_EQ(App->SendMessage(H, WM_USER, 2, 0), 0);
  EXPECT_FALSE(App->PostMessage(H, WM_USER, 2, 0));
  EXPECT_TRUE(L.empty());
}

TEST_F(LoopTest, ModalBoxKeepsTimersRunningUntilItsScriptedAnswer) {
  int Ticks = 0;
  HWND H = App->AllocateHWnd([&](TMessage& M) {
    if (M.Msg == WM_TIMER) ++Ticks;
  });
  App->SetTimer(H, 1, 100);
  // The box answers IDRETRY after 350 units of the application's clock. The 100-unit timer fires
  // at 100, 200 and 300 in that time, hence three ticks.
  ScriptedBoxes().Script(IDRETRY, 350);
  int64_t T0 = App->Now();
  EXPECT_EQ(App->MessageBox("Try again?", "Question", MB_RETRYCANCEL), IDRETRY);
  EXPECT_EQ(App->Now(), T0 + 350);
  EXPECT_EQ(Ticks, 3);
  App->DeallocateHWnd(H);
}

// Fixture with a form holding a panel, which holds two controls side by side. Positions are given
// in the panel's client area, so the tests do not depend on the form's frame.
class MouseTest : public HeadlessTest {
 protected:
  void SetUp() override {
    Main = App->CreateForm<TProbeForm>(&L, "main");
    Main->SetBounds(0, 0, 400, 300);
    Panel = new TProbePanel(Main, &L, "panel");
    Panel->SetBounds(10, 10, 200, 100);
    Panel->SetParent(Main);
    A = new TProbeControl(Main, &L, "a");
    A->SetBounds(0, 0, 50, 50);
    A->SetParent(Panel);
    B = new TProbeControl(Main, &L, "b");
    // B begins where A ends. In panel coordinates (10, 10) is over A, (60, 10) is over B and (150,
    // 80) is bare panel.
    B->SetBounds(50, 0, 50, 50);
    B->SetParent(Panel);
    Main->Show();
    Settle();
  }
  // Screen position of a point in the panel's client area.
  TPoint InPanel(int X, int Y) { return Panel->ClientToScreen({X, Y}); }
  // This overload hides the base class's two-integer MoveTo, so the call has to be qualified to
  // find it.
  void MoveTo(TPoint P) { HeadlessTest::MoveTo(P.X, P.Y); }

  Log L;
  TProbeForm* Main = nullptr;
  TProbePanel* Panel = nullptr;
  TProbeControl* A = nullptr;
  TProbeControl* B = nullptr;
};

TEST_F(MouseTest, MovingBetweenSiblingsLeavesTheFirstThenEntersTheSecond) {
  MoveTo(InPanel(10, 10));
  // Showing the form and the first move have already logged entries; clearing leaves only those of
  // the move under test.
  L.clear();
  MoveTo(InPanel(60, 10));
  // Each notice also reaches the parents, as a control passes its own notices on.
  EXPECT_EQ(L, (Log{"a:leave", "panel:leave", "main:leave", "b:enter", "panel:enter", "main:enter"}));
  EXPECT_EQ(App->MouseControl(), B);
}

TEST_F(MouseTest, LeavingAChildForItsParentReachesTheParent) {
  MoveTo(InPanel(10, 10));
  L.clear();
  MoveTo(InPanel(150, 80));
  // The panel logs a leave, passed up from A, and then an enter of its own, although the mouse
  // never left its bounds. A leave notice alone does not mean the mouse has gone outside a parent.
  EXPECT_EQ(L, (Log{"a:leave", "panel:leave", "main:leave", "panel:enter", "main:enter"}));
}

TEST_F(MouseTest, MovingBetweenFormsLeavesOneAndEntersTheOther) {
  auto* Other = new TProbeForm(App.get(), &L, "other");
  Other->SetBounds(500, 0, 200, 200);
  Other->Show();
  MoveTo(InPanel(10, 10));
  L.clear();
  // Main spans 0 to 400 across and Other 500 to 700, so this point is over Other only. A form has
  // no parent here to pass the notice to, hence the single enter.
  MoveTo({550, 100});
  EXPECT_EQ(L, (Log{"a:leave", "panel:leave", "main:leave", "other:enter"}));
}

TEST_F(MouseTest, PressAndReleaseOverOneControlIsAClickAndNoClickElsewhere) {
  int Clicks = 0;
  A->OnClick = [&](TObject*) { ++Clicks; };
  TPoint P = InPanel(10, 10);
  ClickAt(P.X, P.Y);
  EXPECT_EQ(Clicks, 1);
  Display->MoveMouse(P.X, P.Y);
  Display->Press();
  TPoint Q = InPanel(60, 10);
  // Pressed over A and released over B: the count stays at 1, so the press alone is not enough for
  // a click.
  Display->MoveMouse(Q.X, Q.Y);
  Display->Release();
  Settle();
  EXPECT_EQ(Clicks, 1);
}

TEST_F(MouseTest, NoTrackingNoticesWhileAnotherControlHoldsTheCapture) {
  TPoint P = InPanel(10, 10);
  MoveTo(P);
  Display->Press();
  Settle();
  L.clear();
  MoveTo(InPanel(60, 10));
  // The control holding the capture hears that the mouse left it; the new one hears nothing
  // until the mouse next moves onto another control.
  EXPECT_EQ(L, (Log{"a:leave", "panel:leave", "main:leave"}));
  // Releasing without moving produces no enter for B, so the log keeps its three entries.
  Display->Release();
  Settle();
  EXPECT_EQ(L.size(), 3u);
}

class ActivationTest : public HeadlessTest {};

TEST_F(ActivationTest, ActivatingDeliversInactiveToTheOldThenActiveToTheNewDuringTheCall) {
  Log L;
  auto* Main = App->CreateForm<TProbeForm>(&L, "main");
  auto* Popup = new TProbeForm(App.get(), &L, "popup");
  Main->Show();
  // The log is read with no Settle in between, here and below, so the notices must arrive during
  // the call itself.
  EXPECT_EQ(L, (Log{"main:activate1"}));
  L.clear();
  Popup->Show();
  EXPECT_EQ(L, (Log{"main:activate0", "popup:activate1"}));
  L.clear();
  // Hiding the active form hands activation back to the main form, which hears of it after the
  // popup.
  Popup->Hide();
  EXPECT_EQ(L, (Log{"popup:activate0", "main:activate1"}));
  EXPECT_EQ(App->ActiveForm(), Main);
  L.clear();
  App->ActivateForm(Popup);  // a hidden form can still be made active by code
  App->ActivateForm(Main, WA_CLICKACTIVE);
  EXPECT_EQ(L, (Log{"main:activate0", "popup:activate1", "popup:activate0", "main:activate2"}));
}

TEST_F(ActivationTest, ClickingAnInactiveFormActivatesItBeforeTheClick) {
  Log L;
  auto* Main = App->CreateForm<TProbeForm>(&L, "main");
  Main->SetBounds(0, 0, 300, 300);
  auto* Tool = new TProbeForm(App.get(), &L, "tool");
  Tool->SetBounds(400, 0, 200, 200);
  Tool->SetFormStyle(fsStayOnTop);
  Main->Show();
  Tool->Show();
  Settle();
  L.clear();
  // The point lies inside Main and outside Tool. Only the first two entries are compared, since
  // the click may be followed by mouse notices.
  ClickAt(100, 100);
  EXPECT_EQ(L[0], "tool:activate0");
  EXPECT_EQ(L[1], "main:activate2");
  EXPECT_EQ(App->ActiveForm(), Main);
  // The stay-on-top form stays above the main form.
  EXPECT_EQ(Screen->ZOrder().front(), Tool);
}

TEST_F(ActivationTest, FormClosedFromItsOwnHandlerHidesAndMainFormCloseTerminates) {
  Log L;
  auto* Main = App->CreateForm<TProbeForm>(&L, "main");
  auto* Other = new TProbeForm(App.get(), &L, "other");
  Main->Show();
  Other->Show();
  // The handler receives caHide as the preset action and leaves it alone, so this form is hidden
  // and the application keeps running. Closing the main form ends it.
  Other->OnClose = [&](TObject*, TCloseAction& A) { EXPECT_EQ(A, caHide); };
  Display->RequestClose(Other->Handle());
  Settle();
  EXPECT_FALSE(Other->Visible());
  EXPECT_FALSE(App->Terminated());
  Display->RequestClose(Main->Handle());
  Settle();
  EXPECT_TRUE(App->Terminated());
}

TEST_F(ActivationTest, ACloseHandlerThatFreesItsFormIsSafe) {
  Log L;
  App->CreateForm<TProbeForm>(&L, "main")->Show();
  auto* Other = new TProbeForm(App.get(), &L, "other");
  Other->Show();
  // The weak reference becomes null when the form is destroyed, so the check never touches the
  // freed pointer. It is read after Settle, so the test does not require the form to be gone as
  // soon as Close returns.
  TWeakRef<TForm> Ref(Other);
  Other->OnClose = [&](TObject*, TCloseAction& A) { A = caFree; };
  Other->Close();
  Settle();
  EXPECT_EQ(Ref.Get(), nullptr);
}

class LayoutTest : public HeadlessTest {};

TEST_F(LayoutTest, OuterSizeIsClientSizePlusFixedMetrics) {
  auto* F = new TForm(App.get());
  EXPECT_EQ(F->Width(), 320);
  EXPECT_EQ(F->Height(), 240);
  F->SetBorderStyle(bsSizeToolWin);
  F->SetClientSize(186, 118);
  // The tool window frame adds 8 to the width (186 + 8) and 23 to the height (118 + 23).
  EXPECT_EQ(F->Width(), 194);
  EXPECT_EQ(F->Height(), 141);
  // Changing the border keeps the client area and lets the outer size change: the height goes from
  // 141 to 145.
  F->SetBorderStyle(bsSizeable);
  EXPECT_EQ(F->ClientWidth(), 186);
  EXPECT_EQ(F->Height(), 118 + 8 + 19);
}

TEST_F(LayoutTest, FitMovesChildrenTogetherAndSizesTheClientToTheirBox) {
  auto* F = new TForm(App.get());
  auto* Memo = new TCustomPanel(F);
  Memo->SetBounds(8, 8, 305, 89);
  Memo->SetParent(F);
  auto* Button = new TCustomPanel(F);
  Button->SetBounds(165, 105, 73, 25);
  Button->SetParent(F);
  // Turning auto-size on fits the form at once; turning it off again leaves the fitted layout in
  // place. The children's box runs from (8, 8) to (313, 130), so both move by -8, -8 and the
  // client becomes 305 by 122.
  F->SetAutoSize(true);
  F->SetAutoSize(false);
  EXPECT_EQ(Memo->BoundsRect(), Bounds(0, 0, 305, 89));
  EXPECT_EQ(Button->BoundsRect(), Bounds(157, 97, 73, 25));
  EXPECT_EQ(F->ClientWidth(), 305);
  EXPECT_EQ(F->ClientHeight(), 122);
}

TEST_F(LayoutTest, AnchorsFollowTheParentsClientArea) {
  auto* F = new TForm(App.get());
  F->SetClientSize(305, 138);
  auto Make = [&](TRect R, TAnchors A) {
    auto* C = new TCustomPanel(F);
    C->SetBounds(R.Left, R.Top, R.Width(), R.Height());
    C->SetParent(F);
    // Anchors are set once bounds and parent are in place, and the form is resized only after all
    // three panels exist, so their distances refer to the 305 by 138 client area.
    C->SetAnchors(A);
    return C;
  };
  auto* All = Make(Bounds(0, 24, 305, 73), {akLeft, akTop, akRight, akBottom});
  auto* BottomOnly = Make(Bounds(66, 105, 173, 25), {akBottom});
  auto* RightBottom = Make(Bounds(241, 105, 58, 25), {akRight, akBottom});
  // The client grows by 85 across and 39 down. The panel anchored on all sides stretches by that
  // much (305 to 390, 73 to 112); the right and bottom one only moves (241 to 326, 105 to 144).
  F->SetClientSize(390, 177);
  EXPECT_EQ(All->BoundsRect(), Bounds(0, 24, 390, 112));
  // Neither left nor right: the centre keeps its relative place (152 * 390 / 305 = 194.4).
  EXPECT_EQ(BottomOnly->BoundsRect(), Bounds(194 - 86, 144, 173, 25));
  EXPECT_EQ(RightBottom->BoundsRect(), Bounds(326, 144, 58, 25));
}

TEST_F(LayoutTest, AlignTopStretchesAcrossTheClientArea) {
  auto* F = new TForm(App.get());
  F->SetClientSize(300, 200);
  auto* Top = new TCustomPanel(F);
  Top->SetBounds(5, 50, 40, 30);
  Top->SetParent(F);
  // Alignment replaces the left, top and width but keeps the height of 30, and the width goes on
  // following the client area on later resizes.
  Top->SetAlign(alTop);
  EXPECT_EQ(Top->BoundsRect(), Bounds(0, 0, 300, 30));
  F->SetClientSize(400, 200);
  EXPECT_EQ(Top->Width(), 400);
}

TEST_F(LayoutTest, MaximisedFormCoversTheWorkAreaWithItsFrameOutside) {
  auto* F = App->CreateForm<TForm>();
  F->SetBounds(304, 76, 928, 818);
  F->SetAlign(alClient);
  F->SetWindowState(wsMaximized);
  F->Show();
  // The work area is 1024 by 768. The 4-pixel frame hangs outside it on each side, so the client
  // area starts at x 0 and, below the 19-pixel title, at y 19.
  EXPECT_EQ(F->BoundsRect(), Rect(-4, -4, 1028, 772));
  EXPECT_EQ(F->ClientOrigin(), Point(0, 19));
  F->SetWindowState(wsNormal);
  // Because of alClient the normal state fills the work area instead of going back to the bounds
  // set at the start.
  EXPECT_EQ(F->BoundsRect(), Rect(0, 0, 1024, 768));
}

TEST_F(LayoutTest, ConstraintsKeepTheMinimumSize) {
  auto* F = new TForm(App.get());
  F->SetBounds(0, 0, 194, 141);
  // The minimum width and height come first. The zeros set no upper limit, as the 500 by 400
  // request below shows.
  F->SetConstraints({194, 141, 0, 0});
  F->SetBounds(0, 0, 100, 100);
  EXPECT_EQ(F->Width(), 194);
  EXPECT_EQ(F->Height(), 141);
  F->SetBounds(0, 0, 500, 400);
  EXPECT_EQ(F->Width(), 500);
}

}  // namespace

namespace {

class LifetimeTest : public HeadlessTest {};

// A windowed child destroyed on its own leaves its parent's lists, so the mouse tracking that
// walks them next never meets it.
TEST_F(LifetimeTest, DestroyingAWindowedChildRemovesItFromItsParent) {
  auto* F = App->CreateForm<TForm>();
  F->SetBounds(0, 0, 300, 300);
  auto* Panel = new TCustomPanel(F);
  Panel->SetBounds(10, 10, 100, 100);
  Panel->SetParent(F);
  auto* Inner = new TCustomPanel(F);
  Inner->SetParent(Panel);
  F->Show();
  // Puts the mouse within the panel's area, so the tracking is on the part of the form that is
  // about to be deleted.
  Display->MoveMouse(50, 60);
  Settle();
  delete Panel;
  EXPECT_EQ(F->ControlCount(), 0);
  Display->MoveMouse(60, 70);
  Settle();
  // The mouse is now where the panel used to be, and the search finds the form itself.
  EXPECT_EQ(App->MouseControl(), F);
}

}  // namespace
