// What the desktop starts: another program taking the keyboard and giving it back, a window
// that reaches the screen late, and a message box opened from idle-time work, which must be
// painted and answer like any other.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "HeadlessFixture.h"
#include "toolkit/controls/MessageLog.h"
#include "toolkit/widgets/Button.h"
#include "toolkit/widgets/MessageBoxForm.h"
#include "toolkit/widgets/MessageBoxes.h"

namespace {

// A headless screen where a window can be held back as not mapped yet: what is presented to it
// would be lost, as on a real screen before the window manager maps it.
class TLateMapDisplay : public THeadlessDisplay {
 public:
  using THeadlessDisplay::THeadlessDisplay;
  bool CanPresent(HWND Handle) const override { return !Held.count(Handle); }
  std::set<HWND> Held;
};

class DesktopEventsTest : public HeadlessTest {
 protected:
  TForm* MakeForm(const char* Name, int Left) {
    auto* F = App->CreateForm<TForm>();
    F->SetName(Name);
    F->SetBounds(Left, 100, 300, 200);
    return F;
  }
  // The activation notices each form hears, in order.
  void Watch(TForm* F) {
    F->OnActivate = [this, F](TObject*) { Heard.push_back(F->Name() + " OnActivate"); };
    F->OnDeactivate = [this, F](TObject*) { Heard.push_back(F->Name() + " OnDeactivate"); };
  }
  std::vector<std::string> Heard;
};

TEST_F(DesktopEventsTest, AnotherProgramTakesTheKeyboardAndGivesItBack) {
  TForm* Main = MakeForm("Main", 50);
  TForm* Tool = MakeForm("Tool", 400);
  Main->Show();
  Tool->Show();
  Settle();
  ASSERT_EQ(App->ActiveForm(), Tool);
  Watch(Main);
  Watch(Tool);
  App->OnDeactivate = [this](TObject*) { Heard.push_back("application OnDeactivate"); };
  App->OnActivate = [this](TObject*) { Heard.push_back("application OnActivate"); };
  TMessageLog Log;
  Log.Filter = {WM_ACTIVATE};
  App->SetLog(&Log);

  Display->OtherProgramActivates();
  Settle();
  EXPECT_EQ(App->ActiveForm(), nullptr);
  EXPECT_FALSE(App->Active());
  EXPECT_FALSE(Tool->Active());
  ASSERT_EQ(Log.Entries().size(), 1u);
  EXPECT_EQ(Log.Entries().front().ReceiverName, "Tool");
  EXPECT_EQ(Log.Entries().front().WParam & 0xFFFF, uint32_t(WA_INACTIVE));
  EXPECT_EQ(Heard, (std::vector<std::string>{"Tool OnDeactivate", "application OnDeactivate"}));
  Heard.clear();
  Log.Clear();

  // The window manager gives the keyboard back to the window the user picks.
  Display->UserActivates(Main->Handle());
  Settle();
  EXPECT_TRUE(App->Active());
  EXPECT_EQ(App->ActiveForm(), Main);
  ASSERT_EQ(Log.Entries().size(), 1u) << "only the window coming back hears of it";
  EXPECT_EQ(Log.Entries().front().ReceiverName, "Main");
  EXPECT_EQ(Log.Entries().front().WParam & 0xFFFF, uint32_t(WA_ACTIVE));
  EXPECT_EQ(Heard, (std::vector<std::string>{"application OnActivate", "Main OnActivate"}));
  App->SetLog(nullptr);
}

TEST_F(DesktopEventsTest, LosingTheKeyboardTwiceTellsTheApplicationOnce) {
  TForm* Main = MakeForm("Main", 50);
  Main->Show();
  Settle();
  int Deactivations = 0;
  App->OnDeactivate = [&](TObject*) { ++Deactivations; };
  Display->OtherProgramActivates();
  Display->OtherProgramActivates();
  Settle();
  EXPECT_EQ(Deactivations, 1);
  // Coming back to the window that had the keyboard activates it again.
  Display->UserActivates(Main->Handle());
  Settle();
  EXPECT_EQ(App->ActiveForm(), Main);
}

TEST_F(DesktopEventsTest, TheDesktopActivatingAWindowBehindAModalBoxActivatesTheBox) {
  TForm* Main = MakeForm("Main", 50);
  Main->Show();
  Settle();
  auto* Box = new TMessageForm(App.get(), "Replace the driver?", "Setup", MB_OKCANCEL);
  TForm* ActiveDuringBox = nullptr;
  Display->OtherProgramActivates();
  Display->UserActivates(Main->Handle());
  auto Probe = App->AllocateHWnd([&](TMessage& M) {
    if (M.Msg != WM_TIMER) return;
    ActiveDuringBox = App->ActiveForm();
    Box->SetModalResult(mrOk);
  });
  App->SetTimer(Probe, 1, 50);
  EXPECT_EQ(Box->Execute(), mrOk);
  App->DeallocateHWnd(Probe);
  EXPECT_EQ(ActiveDuringBox, Box);
  delete Box;
}

// The idle handler's work (a deferred set-up, say) that opens a message box.
class IdleBoxTest : public ::testing::Test {
 protected:
  IdleBoxTest() {
    auto D = std::make_unique<THeadlessDisplay>(1024, 768);
    Display = D.get();
    App = std::make_unique<TApplication>(std::move(D));
    // The real boxes, which wait for the user as on a real screen.
    UseMessageBoxes(*App);
  }
  TForm* MakeForm(const char* Name, int Left) {
    auto* F = App->CreateForm<TForm>();
    F->SetName(Name);
    F->SetBounds(Left, 100, 300, 200);
    return F;
  }
  // Opens an OK box from the idle handler once, and runs Probe from a timer while it is up.
  void OpenBoxFromIdle(std::function<void(TMessageForm* Box)> Probe) {
    App->OnIdle = [this](TObject*, bool&) {
      App->OnIdle = nullptr;
      Answer = App->MessageBox("Not enough timers available", "Setup", MB_OK | MB_ICONERROR);
    };
    HWND H = App->AllocateHWnd([this, Probe](TMessage& M) {
      if (M.Msg != WM_TIMER || Probed) return;
      Probed = true;
      TMessageForm* Box = VisibleBox();
      ASSERT_NE(Box, nullptr) << "no box is up";
      Probe(Box);
    });
    App->SetTimer(H, 1, 200);
    Timers.push_back(H);
    // A box that nothing answers would hold the test for ever: a guard ends it.
    HWND Guard = App->AllocateHWnd([this](TMessage& M) {
      if (M.Msg != WM_TIMER) return;
      if (TMessageForm* Box = VisibleBox()) {
        TimedOut = true;
        Box->SetModalResult(mrCancel);
      }
    });
    App->SetTimer(Guard, 1, 10000);
    Timers.push_back(Guard);
  }
  static TMessageForm* VisibleBox() {
    for (int I = 0; I < Screen->FormCount(); ++I)
      if (auto* B = dynamic_cast<TMessageForm*>(Screen->Forms(I)); B && B->Visible()) return B;
    return nullptr;
  }
  void TearDown() override {
    for (HWND H : Timers) App->DeallocateHWnd(H);
  }
  static TButton* OkButton(TMessageForm* Box) {
    for (int I = 0; I < Box->ControlCount(); ++I)
      if (auto* B = dynamic_cast<TButton*>(Box->Controls(I))) return B;
    return nullptr;
  }
  THeadlessDisplay* Display = nullptr;
  std::unique_ptr<TApplication> App;
  int Answer = 0;
  bool Probed = false;
  bool TimedOut = false;
  std::vector<HWND> Timers;
};

TEST_F(IdleBoxTest, ABoxOpenedFromIdleWorkIsPaintedTracksTheMouseAndAnswersAClick) {
  TForm* Main = MakeForm("Main", 50);
  Main->Show();
  bool Painted = false, Tracked = false, Clicked = false;
  OpenBoxFromIdle([&](TMessageForm* Box) {
    for (const auto& [Handle, Rect] : Display->Presented()) Painted |= Handle == Box->Handle();
    TButton* Ok = OkButton(Box);
    ASSERT_NE(Ok, nullptr);
    const TPoint Centre = Ok->ClientToScreen({Ok->Width() / 2, Ok->Height() / 2});
    Display->MoveMouse(Centre.X, Centre.Y);
    // The mouse is tracked inside the box's own loop before the click lands.
    auto Check = App->AllocateHWnd([&](TMessage& M) {
      if (M.Msg != WM_TIMER || Clicked) return;
      Clicked = true;
      TMessageForm* Still = VisibleBox();
      TButton* Button = Still ? OkButton(Still) : nullptr;
      if (!Button) return;
      Tracked = App->MouseControl() == Button;
      const TPoint Corner = Button->ClientToScreen({2, 2});
      Display->Click(Corner.X, Corner.Y);
    });
    App->SetTimer(Check, 2, 50);
    Timers.push_back(Check);
  });
  App->RunFor(20000);
  EXPECT_TRUE(Probed);
  EXPECT_FALSE(TimedOut);
  EXPECT_TRUE(Painted) << "the box was never painted";
  EXPECT_TRUE(Tracked) << "the mouse was not tracked inside the box";
  EXPECT_EQ(Answer, IDOK) << "the click did not answer the box";
}

TEST_F(IdleBoxTest, WindowsDamagedWhileTheBoxIsUpArePaintedBehindIt) {
  TForm* Main = MakeForm("Main", 50);
  Main->Show();
  bool MainPainted = false, Checked = false;
  OpenBoxFromIdle([&](TMessageForm* Box) {
    Display->ClearPresented();
    Main->Invalidate();
    auto Check = App->AllocateHWnd([&, Box](TMessage& M) {
      if (M.Msg != WM_TIMER || Checked) return;
      Checked = true;
      for (const auto& [Handle, Rect] : Display->Presented()) MainPainted |= Handle == Main->Handle();
      Box->SetModalResult(mrOk);
    });
    App->SetTimer(Check, 2, 50);
    Timers.push_back(Check);
  });
  App->RunFor(20000);
  EXPECT_FALSE(TimedOut);
  EXPECT_TRUE(MainPainted);
}

class LateMapTest : public ::testing::Test {
 protected:
  LateMapTest() {
    auto D = std::make_unique<TLateMapDisplay>(1024, 768);
    Display = D.get();
    App = std::make_unique<TApplication>(std::move(D));
    UseScriptedMessageBoxes(*App);
  }
  TLateMapDisplay* Display = nullptr;
  std::unique_ptr<TApplication> App;
};

TEST_F(LateMapTest, TheIdleHandlerWaitsUntilTheMainWindowsFirstFrameIsOnTheScreen) {
  TForm* Main = App->CreateForm<TForm>();
  Main->SetBounds(50, 50, 400, 300);
  int Runs = 0;
  bool FrameWasShown = false;
  App->OnIdle = [&](TObject*, bool&) {
    ++Runs;
    FrameWasShown = Main->FrameShown();
  };
  Display->Held.insert(Main->Handle());
  Main->Show();
  App->ProcessMessages();
  App->RunFor(500);
  EXPECT_EQ(Runs, 0) << "idle work ran before the window could show anything";
  Display->Held.clear();
  App->ProcessMessages();
  EXPECT_GE(Runs, 1);
  EXPECT_TRUE(FrameWasShown);
}

}  // namespace
