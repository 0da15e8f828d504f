// A popup menu on a headless display: given a window with a control that writes down the
// buttons reaching it and a menu of First and Second opened over it, while the menu is up its
// window holds the capture as a menu's; keys and releases choose, a press of any button outside
// closes it and reaches nothing, and each case that cancels the menu loop closes it.
#include <gtest/gtest.h>

#include <sstream>

#include "HeadlessFixture.h"
#include "toolkit/controls/GraphicControl.h"
#include "toolkit/widgets/DropDownMenu.h"
#include "toolkit/widgets/Menus.h"
#include "toolkit/widgets/PopupMenu.h"

namespace {

using Log = std::vector<std::string>;

// A control that writes down the presses and releases that reach it.
class TButtonProbe : public TGraphicControl {
 public:
  T_CLASS(TButtonProbe, TGraphicControl)
  TButtonProbe(TComponent* Owner, Log* L) : TGraphicControl(Owner), FLog(L) {}
  // Only presses and releases are logged, and without the button's number, so moves and wheel
  // turns leave the log unchanged. The input still goes on to the base class afterwards.
  void MouseInput(TMouseInput& In) override {
    if (In.Action == maPress) FLog->push_back("probe:down");
    if (In.Action == maRelease) FLog->push_back("probe:up");
    TGraphicControl::MouseInput(In);
  }

 private:
  // Borrowed from the fixture, which also writes the menu's choices to it, so one list shows the
  // order of both.
  Log* FLog;
};

// The members are public, and Display is re-exported, because the cancel cases below are lambdas
// outside the class that reach them through a fixture reference.
class PopupMenuTest : public HeadlessTest {
 public:
  using HeadlessTest::Display;

  // Each test starts with the menu already open over the probe and the log empty.
  void SetUp() override {
    Main = App->CreateForm<TForm>();
    Main->SetBounds(100, 80, 400, 300);
    Probe = new TButtonProbe(Main, &L);
    Probe->SetBounds(10, 10, 300, 200);
    Probe->SetParent(Main);
    Menu = new TPopupMenu(Main);
    for (const char* Name : {"First", "Second"}) {
      auto* Item = new TMenuItem(Main);
      Item->SetCaption(Name);
      Item->SetName(Name);
      // The handler logs the item's Name, so SetName above decides the text the tests compare,
      // such as "chose First".
      Item->OnClick = [this](TObject* Sender) { L.push_back(std::string("chose ") + static_cast<TMenuItem*>(Sender)->Name()); };
      Menu->Items()->Add(Item);
    }
    Other = App->CreateForm<TForm>();
    // Main spans 100 to 500 across, so a window starting at 600 does not overlap it.
    Other->SetBounds(600, 100, 200, 200);
    Other->Show();
    // Shown after Other so that Main is the active form when the menu opens; the capture test
    // expects it to stay so.
    Main->Show();
    Settle();
    OpenAt(Probe->ClientToScreen({20, 20}));
    L.clear();
  }
  // P is in screen coordinates. The pointer is moved there before the menu opens, as it would be
  // for a real click.
  void OpenAt(TPoint P) {
    Display->MoveMouse(P.X, P.Y);
    Settle();
    Menu->Popup(P.X, P.Y);
    Settle();
  }
  // The centre of an entry in screen coordinates, with Index counted from 0, so 1 is Second. The
  // rectangle comes from the menu's window, so call it while the menu is open.
  TPoint OnEntry(int Index) const {
    TDropDownMenu* W = Menu->Window();
    const TRect R = W->EntryRect(Menu->Items()->Items(Index));
    return W->ClientToScreen({(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2});
  }
  // Keys by name: Down, Up, Enter, Esc.
  void Type(const std::string& Keys) {
    std::istringstream In(Keys);
    std::string Word;
    // Any word other than Down, Up and Enter is sent as Escape.
    while (In >> Word)
      Display->Key(Word == "Down" ? VK_DOWN : Word == "Up" ? VK_UP : Word == "Enter" ? VK_RETURN : VK_ESCAPE);
    Settle();
  }

  Log L;
  TForm* Main = nullptr;
  TForm* Other = nullptr;
  TButtonProbe* Probe = nullptr;
  TPopupMenu* Menu = nullptr;
};

TEST_F(PopupMenuTest, WhileUpItsWindowHoldsTheCaptureAsAMenus) {
  ASSERT_TRUE(Menu->IsUp());
  EXPECT_EQ(App->CaptureControl(), Menu->Window());
  EXPECT_EQ(App->CaptureKind(), ckMenu);
  EXPECT_EQ(App->ActiveForm(), Main) << "the menu's window took activation";
  Type("Esc");
  EXPECT_FALSE(Menu->IsUp());
  EXPECT_EQ(App->CaptureControl(), nullptr);
}

TEST_F(PopupMenuTest, TheKeysMoveTheHighlightAndEnterChooses) {
  // Heard is the whole expected log, and Up tells whether the menu should still be open after the
  // keys.
  struct TCase {
    const char* Keys;
    Log Heard;
    bool Up;
  };
  const TCase Cases[] = {
      {"Down Enter", {"chose First"}, false},
      {"Down Down Enter", {"chose Second"}, false},
      {"Up Enter", {"chose Second"}, false},  // from no highlight, up goes to the last
      {"Down Down Down Enter", {"chose First"}, false},  // and down wraps round
      {"Enter", {}, true},  // nothing highlighted, nothing chosen
      {"Down Esc", {}, false},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Keys);
    OpenAt(Probe->ClientToScreen({20, 20}));
    L.clear();
    Type(C.Keys);
    EXPECT_EQ(L, C.Heard);
    EXPECT_EQ(Menu->IsUp(), C.Up);
    EXPECT_EQ(App->CaptureControl() == Menu->Window(), C.Up);
    // The lone Enter leaves the menu open, so it is closed here before the next case.
    Menu->CloseUp();
  }
}

TEST_F(PopupMenuTest, TheReleaseOfAnyButtonOverAnEntryChoosesIt) {
  for (int Button : {1, 2, 3}) {
    SCOPED_TRACE(Button);
    OpenAt(Probe->ClientToScreen({20, 20}));
    L.clear();
    Display->MoveMouse(OnEntry(1).X, OnEntry(1).Y);
    Settle();
    EXPECT_EQ(Menu->Window()->Hot(), Menu->Items()->Items(1)) << "the highlight follows the mouse";
    Display->Press(Button);
    Display->Release(Button);
    Settle();
    EXPECT_EQ(L, (Log{"chose Second"})) << "the probe under the menu heard a button, or nothing was chosen";
    EXPECT_FALSE(Menu->IsUp());
  }
}

TEST_F(PopupMenuTest, APressOfAnyButtonOutsideClosesItAndReachesNothing) {
  // Inside the 300 by 200 probe but away from the menu opened at 20, 20, so a press that leaked
  // through would show in the log.
  const TPoint Outside = Probe->ClientToScreen({250, 150});
  for (int Button : {1, 2, 3}) {
    SCOPED_TRACE(Button);
    OpenAt(Probe->ClientToScreen({20, 20}));
    L.clear();
    Display->MoveMouse(Outside.X, Outside.Y);
    Display->Press(Button);
    Settle();
    EXPECT_FALSE(Menu->IsUp());
    // The menu is already down, yet its window keeps the capture until the button comes up;
    // otherwise the probe would get a release without its press.
    EXPECT_EQ(App->CaptureControl(), Menu->Window()) << "the menu let go before the press's release";
    Display->Release(Button);
    Settle();
    EXPECT_EQ(App->CaptureControl(), nullptr);
    EXPECT_TRUE(L.empty());
  }
  // The next click goes through.
  ClickAt(Outside.X, Outside.Y);
  EXPECT_EQ(L, (Log{"probe:down", "probe:up"}));
}

// Four events give three log entries: the first press closes the menu and is swallowed, the press
// of button 3 is heard as down, and both releases are heard as up. The second press therefore ends
// the wait for the first release.
TEST_F(PopupMenuTest, WhileThePressThatClosedItIsHeldAnotherButtonGoesOn) {
  const TPoint Outside = Probe->ClientToScreen({250, 150});
  Display->MoveMouse(Outside.X, Outside.Y);
  Display->Press();
  Display->Press(3);
  Display->Release(3);
  Display->Release();
  Settle();
  EXPECT_FALSE(Menu->IsUp());
  EXPECT_EQ(L, (Log{"probe:down", "probe:up", "probe:up"})) << "the wait for the first release kept the rest";
}

TEST_F(PopupMenuTest, FreeingTheMenuWhileItIsUpLetsGoOfTheCapture) {
  // The handle is saved first, since the menu cannot be asked for its window once deleted.
  const HWND Window = Menu->Window()->Handle();
  delete Menu;
  Menu = nullptr;
  Settle();
  EXPECT_FALSE(Display->IsMapped(Window));
  EXPECT_EQ(App->CaptureControl(), nullptr);
  // A full click on the probe shows that input is delivered normally again.
  ClickAt(Probe->ClientToScreen({5, 5}).X, Probe->ClientToScreen({5, 5}).Y);
  EXPECT_EQ(L, (Log{"probe:down", "probe:up"}));
}

// Act is a plain function pointer, so its lambdas capture nothing and work on the fixture passed
// in. Closes is false for the events the menu must survive.
struct TCancelCase {
  const char* Name;
  void (*Act)(PopupMenuTest& T);
  bool Closes;
};

// SetUp is inherited, so the menu is up before Act runs.
class PopupMenuCancelTest : public PopupMenuTest, public ::testing::WithParamInterface<TCancelCase> {};

TEST_P(PopupMenuCancelTest, TheMenuClosesWhenItsLoopIsCancelled) {
  GetParam().Act(*this);
  Settle();
  const bool Closes = GetParam().Closes;
  EXPECT_EQ(Menu->IsUp(), !Closes);
  EXPECT_EQ(App->CaptureControl() == Menu->Window(), !Closes);
  // Closing by cancellation must neither choose an entry nor pass a button to the probe.
  EXPECT_TRUE(L.empty());
}

// Name becomes the test's suffix through the last argument, so each must be unique and made of
// letters, digits or underscores. Two rows expect the menu to stay: activation of its own window
// and a wheel turn.
INSTANTIATE_TEST_SUITE_P(
    Menus, PopupMenuCancelTest,
    ::testing::Values(
        TCancelCase{"AnotherProgramTakesTheKeyboard", [](PopupMenuTest& T) { T.Display->OtherProgramActivates(); }, true},
        TCancelCase{"TheDesktopActivatesAnotherWindow", [](PopupMenuTest& T) { T.Display->UserActivates(T.Other->Handle()); },
                    true},
        // The window it was opened over is another window than the menu's own.
        TCancelCase{"TheDesktopActivatesTheWindowBelow", [](PopupMenuTest& T) { T.Display->UserActivates(T.Main->Handle()); },
                    true},
        TCancelCase{"TheDesktopActivatesTheMenusWindow",
                    [](PopupMenuTest& T) { T.Display->UserActivates(T.Menu->Window()->Handle()); }, false},
        TCancelCase{"AWindowIsAskedToClose", [](PopupMenuTest& T) { T.Display->RequestClose(T.Other->Handle()); }, true},
        TCancelCase{"TheDisplayGoes", [](PopupMenuTest& T) { T.Display->ConnectionBreaks(); }, true},
        TCancelCase{"AnotherControlTakesTheCapture", [](PopupMenuTest& T) { T.Probe->SetMouseCapture(true); }, true},
        TCancelCase{"AWheelTurns", [](PopupMenuTest& T) { T.Display->Wheel(-1); }, false}),
    [](const ::testing::TestParamInfo<TCancelCase>& Info) { return std::string(Info.param.Name); });

}  // namespace
