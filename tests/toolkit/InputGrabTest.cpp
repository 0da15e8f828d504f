// An input grab, on a headless display: given a form with a control that writes down what
// reaches it, while a grab holds the input the grab sees every event first and the control
// hears of nothing it keeps, not even that the mouse came over it; once the grab lets go, or
// is destroyed, input and mouse notices flow again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HeadlessFixture.h"
#include "toolkit/controls/GraphicControl.h"
#include "toolkit/controls/InputGrab.h"

namespace {

using Log = std::vector<std::string>;

class TLoggedControl : public TGraphicControl {
 public:
  T_CLASS(TLoggedControl, TGraphicControl)
  TLoggedControl(TComponent* Owner, Log* L) : TGraphicControl(Owner), FLog(L) {}
  void MouseInput(TMouseInput& In) override {
    if (In.Action == maPress) FLog->push_back("control:press");
    if (In.Action == maRelease) FLog->push_back("control:release");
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

// Keeps the kinds of event it is told to keep, and writes down every one it sees.
class TLoggedGrab : public TInputGrab {
 public:
  T_CLASS(TLoggedGrab, TInputGrab)
  TLoggedGrab(Log* L) : TInputGrab(nullptr), FLog(L) {}
  bool GrabbedInput(const TInputEvent& E) override {
    FLog->push_back("grab:" + std::to_string(int(E.Kind)));
    return E.Kind != ikButtonUp || KeepReleases;
  }
  bool KeepReleases = true;

 private:
  Log* FLog;
};

class InputGrabTest : public HeadlessTest {
 protected:
  void SetUp() override {
    Form = App->CreateForm<TForm>();
    Form->SetBounds(100, 80, 300, 200);
    Control = new TLoggedControl(Form, &L);
    Control->SetBounds(10, 10, 80, 60);
    Control->SetParent(Form);
    Form->Show();
    MoveTo(50, 50);  // somewhere outside the form
    L.clear();
  }
  TPoint OnControl() const { return Control->ClientToScreen({40, 30}); }

  Log L;
  TForm* Form = nullptr;
  TLoggedControl* Control = nullptr;
};

TEST_F(InputGrabTest, TheGrabSeesEveryEventFirstAndWhatItKeepsGoesNowhereElse) {
  TLoggedGrab Grab(&L);
  App->SetInputGrab(&Grab);
  ClickAt(OnControl().X, OnControl().Y);
  const std::string Move = "grab:" + std::to_string(int(ikMouseMove)), Down = "grab:" + std::to_string(int(ikButtonDown)),
                    Up = "grab:" + std::to_string(int(ikButtonUp));
  EXPECT_EQ(L, (Log{Move, Down, Up})) << "the control heard of the press, or that the mouse came over it";
}

TEST_F(InputGrabTest, WhatTheGrabLetsThroughTakesTheUsualWay) {
  TLoggedGrab Grab(&L);
  Grab.KeepReleases = false;
  App->SetInputGrab(&Grab);
  ClickAt(OnControl().X, OnControl().Y);
  ASSERT_FALSE(L.empty());
  EXPECT_EQ(L.back(), "control:release");
  EXPECT_EQ(std::count(L.begin(), L.end(), "control:press"), 0);
}

TEST_F(InputGrabTest, OnceTheGrabLetsGoOrGoesInputAndNoticesFlowAgain) {
  {
    TLoggedGrab Grab(&L);
    App->SetInputGrab(&Grab);
    MoveTo(OnControl().X, OnControl().Y);
    EXPECT_EQ(std::count(L.begin(), L.end(), "control:enter"), 0);
    App->SetInputGrab(nullptr);
    Settle();
    EXPECT_EQ(std::count(L.begin(), L.end(), "control:enter"), 1) << "the notice waits for the grab, then comes";
    App->SetInputGrab(&Grab);
  }
  // The grab went while it held the input: nothing holds it now.
  EXPECT_EQ(App->InputGrab(), nullptr);
  L.clear();
  ClickAt(OnControl().X, OnControl().Y);
  EXPECT_EQ(L, (Log{"control:press", "control:release"}));
}

}  // namespace
