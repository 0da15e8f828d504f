// The mouse capture in menu mode, on a headless display: given a window with a control that
// writes down what reaches it, and a holder that takes the capture, a menu capture's holder sees
// every mouse input and every key first and what it keeps reaches nothing else, what it leaves
// takes the usual way, and the mouse notices wait until it lets go; the holder hears
// WM_CANCELMODE in each case an open menu must close; once it lets go, or goes, input and
// notices flow again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "HeadlessFixture.h"
#include "toolkit/controls/GraphicControl.h"

namespace {

using Log = std::vector<std::string>;

std::string Described(const TMouseInput& In) {
  static const char* const Buttons[] = {"left", "right", "middle"};
  switch (In.Action) {
    case maPress: return std::string("press ") + Buttons[In.Button];
    case maRelease: return std::string("release ") + Buttons[In.Button];
    case maMove: return "move";
    case maWheel: return "wheel";
  }
  return "?";
}

std::string Described(const TKeyInput& In) { return std::string("key ") + (In.Down ? "down " : "up ") + char(In.Key); }

// A control that does what controls do with the mouse, and writes down its mouse input and
// notices.
class TLoggedControl : public TGraphicControl {
 public:
  T_CLASS(TLoggedControl, TGraphicControl)
  TLoggedControl(TComponent* Owner, Log* L) : TGraphicControl(Owner), FLog(L) {}
  void MouseInput(TMouseInput& In) override {
    FLog->push_back("control:" + Described(In));
    TGraphicControl::MouseInput(In);
  }
  void WndProc(TMessage& M) override {
    if (M.Msg == CM_MOUSEENTER) FLog->push_back("control:enter");
    if (M.Msg == CM_MOUSELEAVE) FLog->push_back("control:leave");
    TGraphicControl::WndProc(M);
  }

 private:
  Log* FLog;
};

// What holds the capture in these tests: writes down every input and notice that reaches it, and
// keeps the input (or, with Keeps false, leaves it all).
class THolder : public TGraphicControl {
 public:
  T_CLASS(THolder, TGraphicControl)
  THolder(TComponent* Owner, Log* L) : TGraphicControl(Owner), FLog(L) {}
  void MouseInput(TMouseInput& In) override {
    FLog->push_back("holder:" + Described(In));
    LastLocal = In.Local;
    In.Handled = Keeps;
  }
  void KeyInput(TKeyInput& In) override {
    FLog->push_back("holder:" + Described(In));
    In.Handled = Keeps;
  }
  void WndProc(TMessage& M) override {
    if (M.Msg == WM_CANCELMODE) FLog->push_back(MouseCapture() ? "holder:cancel, holding" : "holder:cancel, let go");
    if (M.Msg == CM_MOUSEENTER) FLog->push_back("holder:enter");
    if (M.Msg == CM_MOUSELEAVE) FLog->push_back("holder:leave");
    TGraphicControl::WndProc(M);
  }
  bool Keeps = true;
  TPoint LastLocal{-1, -1};

 private:
  Log* FLog;
};

// A window that writes down the keys it is given.
class TLoggedForm : public TForm {
 public:
  T_CLASS(TLoggedForm, TForm)
  TLoggedForm(TComponent* Owner, Log* L) : TForm(Owner), FLog(L) {}
  void KeyInput(TKeyInput& In) override {
    FLog->push_back("form:" + Described(In));
    TForm::KeyInput(In);
  }

 private:
  Log* FLog;
};

class MenuCaptureTest : public HeadlessTest {
 public:
  // For the cases below, which act on the fixture from outside.
  using HeadlessTest::App;
  using HeadlessTest::Display;

  void SetUp() override {
    Form = App->CreateForm<TLoggedForm>(&L);
    Form->SetBounds(100, 80, 300, 200);
    Control = new TLoggedControl(Form, &L);
    Control->SetBounds(10, 10, 80, 60);
    Control->SetParent(Form);
    Holder = new THolder(Form, &L);
    Holder->SetBounds(200, 10, 40, 40);
    Holder->SetParent(Form);
    Other = App->CreateForm<TForm>();
    Other->SetBounds(500, 80, 200, 200);
    Other->Show();
    // A window that never takes activation, as a drop-down menu is; shown where a case needs it.
    DropDown = App->CreateForm<TForm>();
    DropDown->SetNoActivate(true);
    DropDown->SetBorderStyle(bsNone);
    DropDown->SetBounds(700, 400, 80, 60);
    Form->Show();
    MoveTo(50, 50);  // on none of the windows
    L.clear();
  }
  TPoint OnControl() const { return Control->ClientToScreen({40, 30}); }
  TPoint OnOther() const { return Other->ClientToScreen({50, 50}); }
  void Click(TPoint P) { ClickAt(P.X, P.Y); }
  void Type(uint32_t Key) {
    Display->Key(Key, 0, std::string(1, char(Key - 'A' + 'a')));
    Settle();
  }
  size_t Count(const std::string& Entry) const { return size_t(std::count(L.begin(), L.end(), Entry)); }

  Log L;
  TLoggedForm* Form = nullptr;
  TLoggedControl* Control = nullptr;
  THolder* Holder = nullptr;
  TForm* Other = nullptr;
  TForm* DropDown = nullptr;
};

TEST_F(MenuCaptureTest, TheHolderHearsEveryInputFirstAndWhatItKeepsReachesNothingElse) {
  App->SetCaptureControl(Holder, ckMenu);
  Click(OnControl());
  EXPECT_EQ(Holder->LastLocal, Holder->ScreenToClient(OnControl())) << "the holder's own coordinates";
  Display->Press(2);
  Display->Release(2);
  Display->Press(3);
  Display->Release(3);
  Display->Wheel(1);
  Settle();
  Type('A');
  Click(OnOther());
  EXPECT_EQ(L, (Log{"holder:move", "holder:press left", "holder:release left", "holder:press middle",
                    "holder:release middle", "holder:press right", "holder:release right", "holder:wheel",
                    "holder:key down A", "holder:key up A", "holder:move", "holder:press left",
                    "holder:release left"}))
      << "the control or the window heard of something, or the holder missed it";
  EXPECT_EQ(App->ActiveForm(), Form) << "a press the holder kept activated the window under it";
  EXPECT_EQ(App->CaptureControl(), Holder);
}

TEST_F(MenuCaptureTest, AHiddenHolderStillHearsTheMouse) {
  // An open menu's window hides when a press closes it, and still waits for that press's release.
  Holder->SetVisible(false);
  App->SetCaptureControl(Holder, ckMenu);
  Click(OnControl());
  EXPECT_EQ(L, (Log{"holder:move", "holder:press left", "holder:release left"}));
}

TEST_F(MenuCaptureTest, WhatTheHolderLeavesTakesTheUsualWay) {
  Holder->Keeps = false;
  App->SetCaptureControl(Holder, ckMenu);
  Type('A');
  MoveTo(OnControl().X, OnControl().Y);
  EXPECT_EQ(App->CaptureControl(), Holder);
  // The window under the mouse takes the press: it is activated, and takes the capture with it.
  Click(OnOther());
  EXPECT_EQ(L, (Log{"holder:key down A", "form:key down A", "holder:key up A", "form:key up A", "holder:move",
                    "control:move", "holder:move", "holder:press left", "holder:cancel, let go"}));
  EXPECT_EQ(App->ActiveForm(), Other) << "the press it left did not activate the window under it";
  EXPECT_EQ(App->CaptureControl(), nullptr);
}

TEST_F(MenuCaptureTest, AnOrdinaryCaptureTakesTheMouseButNotTheKeys) {
  App->SetCaptureControl(Holder);
  Click(OnControl());
  Type('A');
  EXPECT_EQ(L, (Log{"holder:move", "holder:press left", "holder:release left", "form:key down A", "form:key up A"}));
}

TEST_F(MenuCaptureTest, TheMouseNoticesWaitForTheMenuCaptureThenCome) {
  App->SetCaptureControl(Holder, ckMenu);
  MoveTo(OnControl().X, OnControl().Y);
  MoveTo(Holder->ClientToScreen({5, 5}).X, Holder->ClientToScreen({5, 5}).Y);
  MoveTo(OnControl().X, OnControl().Y);
  EXPECT_EQ(App->MouseControl(), nullptr) << "the mouse was tracked while the menu held it";
  EXPECT_EQ(Count("control:enter") + Count("holder:enter"), 0u);
  App->ReleaseCapture(Holder);
  Settle();
  EXPECT_EQ(App->MouseControl(), Control);
  EXPECT_EQ(Count("control:enter"), 1u) << "the notice waits for the capture, then comes";
}

TEST_F(MenuCaptureTest, OnceTheHolderLetsGoOrGoesInputAndNoticesFlowAgain) {
  struct TCase {
    const char* Name;
    void (*End)(MenuCaptureTest& T);
  };
  const TCase Cases[] = {
      {"lets go", [](MenuCaptureTest& T) { T.App->ReleaseCapture(T.Holder); }},
      {"goes", [](MenuCaptureTest& T) {
         delete T.Holder;
         T.Holder = nullptr;
       }},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    MoveTo(50, 50);
    if (!Holder) {
      Holder = new THolder(Form, &L);
      Holder->SetParent(Form);
    }
    App->SetCaptureControl(Holder, ckMenu);
    MoveTo(OnControl().X, OnControl().Y);
    L.clear();
    C.End(*this);
    EXPECT_EQ(App->CaptureControl(), nullptr);
    Settle();
    Click(OnControl());
    Type('A');
    EXPECT_EQ(L, (Log{"control:enter", "control:move", "control:press left", "control:release left", "form:key down A",
                      "form:key up A"}));
  }
}

// When the holder hears WM_CANCELMODE, and whether it still holds the capture then and after.
struct TCancelCase {
  const char* Name;
  void (*Act)(MenuCaptureTest& T);
  bool Notice;
  bool StillHeld;
};

class CancelModeTest : public MenuCaptureTest,
                       public ::testing::WithParamInterface<std::tuple<TCancelCase, TCaptureKind>> {};

TEST_P(CancelModeTest, TheHolderHearsItWhenItsModeMustEnd) {
  const auto& [C, Kind] = GetParam();
  DropDown->ShowForm();
  Settle();
  ASSERT_EQ(App->ActiveForm(), Form);
  App->SetCaptureControl(Holder, Kind);
  L.clear();
  C.Act(*this);
  Settle();
  const Log Heard = C.Notice ? Log{C.StillHeld ? "holder:cancel, holding" : "holder:cancel, let go"} : Log{};
  Log Notices;
  std::copy_if(L.begin(), L.end(), std::back_inserter(Notices), [](const std::string& E) { return E.starts_with("holder:cancel"); });
  EXPECT_EQ(Notices, Heard);
  EXPECT_EQ(App->CaptureControl() == Holder, C.StillHeld);
  EXPECT_NE(App->ActiveForm(), DropDown);
}

const TCancelCase CancelCases[] = {
    {"AnotherControlTakesTheCapture", [](MenuCaptureTest& T) { T.Control->SetMouseCapture(true); }, true, false},
    {"AnotherCallerSetsNone", [](MenuCaptureTest& T) { T.App->SetCaptureControl(nullptr); }, true, false},
    {"TheHolderLetsGo", [](MenuCaptureTest& T) { T.Holder->SetMouseCapture(false); }, false, false},
    {"TheHolderTakesItAgain", [](MenuCaptureTest& T) { T.App->SetCaptureControl(T.Holder, ckMenu); }, false, true},
    {"AnotherProgramTakesTheKeyboard", [](MenuCaptureTest& T) { T.Display->OtherProgramActivates(); }, true, true},
    {"TheDesktopActivatesAnotherOfOurWindows", [](MenuCaptureTest& T) { T.Display->UserActivates(T.Other->Handle()); },
     true, true},
    {"TheDesktopActivatesTheHoldersWindow", [](MenuCaptureTest& T) { T.Display->UserActivates(T.Form->Handle()); },
     false, true},
    {"TheDesktopActivatesAWindowThatNeverTakesActivation",
     [](MenuCaptureTest& T) { T.Display->UserActivates(T.DropDown->Handle()); }, false, true},
    {"AWindowIsAskedToClose", [](MenuCaptureTest& T) { T.Display->RequestClose(T.Other->Handle()); }, true, true},
    {"TheDisplayGoes", [](MenuCaptureTest& T) { T.Display->ConnectionBreaks(); }, true, true},
    {"InputComes",
     [](MenuCaptureTest& T) {
       T.Click(T.OnControl());
       T.Type('A');
     },
     false, true},
    {"AWindowIsExposedOrSized",
     [](MenuCaptureTest& T) {
       T.Display->Expose(T.Form->Handle(), {0, 0, 20, 20});
       T.Display->WindowManagerSetsState(T.Other->Handle(), true);
     },
     false, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, CancelModeTest,
                         ::testing::Combine(::testing::ValuesIn(CancelCases), ::testing::Values(ckMouse, ckMenu)),
                         [](const ::testing::TestParamInfo<CancelModeTest::ParamType>& Info) {
                           return std::string(std::get<0>(Info.param).Name) +
                                  (std::get<1>(Info.param) == ckMenu ? "_Menu" : "_Ordinary");
                         });

}  // namespace
