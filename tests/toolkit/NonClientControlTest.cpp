// A control in a form's menu band, on a headless display: given a form whose menu shows a probe
// control in its bar, when the form paints, the mouse presses or turns the wheel over the band, or
// a key comes, then the probe is painted, pressed and offered the key through the same paths as
// any control, while the form's children, scrolling and mouse notices stay as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessFixture.h"
#include "toolkit/controls/ButtonBase.h"
#include "toolkit/controls/FormMenu.h"
#include "toolkit/controls/GraphicControl.h"
#include "toolkit/controls/Metrics.h"

namespace {

using Log = std::vector<std::string>;

// Paints itself in one colour and writes down the mouse input and keys that reach it.
class TBandProbe : public TGraphicControl {
 public:
  T_CLASS(TBandProbe, TGraphicControl)
  TBandProbe(TComponent* Owner, Log* L) : TGraphicControl(Owner), FLog(L) {}
  void MouseInput(TMouseInput& In) override {
    static const char* Actions[] = {"press", "release", "move", "wheel"};
    if (In.Action == maWheel) return;  // left to the form, as the menu's bar leaves it
    FLog->push_back(std::string("band:") + Actions[In.Action] + " " + std::to_string(In.Local.X) + "," +
                    std::to_string(In.Local.Y));
    In.Handled = true;
  }
  void KeyInput(TKeyInput& In) override {
    if (!In.Down) return;
    FLog->push_back("band:key " + std::to_string(In.Key));
    In.Handled = In.Key == KeepKey;
  }
  TColor Face = clRed;
  uint32_t KeepKey = 0;

 protected:
  void Paint() override {
    Canvas().Brush().Color = Face;
    Canvas().Brush().Style = bsSolid;
    Canvas().FillRect(ClientRect());
  }

 private:
  Log* FLog;
};

// A menu whose bar is the probe.
class TProbeMenu : public TFormMenu {
 public:
  T_CLASS(TProbeMenu, TFormMenu)
  TProbeMenu(TComponent* Owner, Log* L) : TFormMenu(Owner), Band(new TBandProbe(this, L)) { Band->SetName("Band1"); }
  TGraphicControl* BarControl() const override { return Band; }
  TBandProbe* Band;
};

// A button that Enter clicks, for the dialog keys.
class TLoggedButton : public TButtonBase {
 public:
  T_CLASS(TLoggedButton, TButtonBase)
  TLoggedButton(TComponent* Owner, Log* L) : TButtonBase(Owner), FLog(L) {}
  void Click() override { FLog->push_back("button:click"); }

 private:
  Log* FLog;
};

class NonClientControlTest : public HeadlessTest {
 protected:
  void SetUp() override {
    Form = App->CreateForm<TForm>();
    Form->SetBounds(100, 80, 300, 200);
    Child = new TBandProbe(Form, &ChildLog);
    Child->SetName("Child1");
    Child->SetBounds(10, 10, 50, 50);
    Child->SetParent(Form);
    Form->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int X, int Y) {
      L.push_back("form:press " + std::to_string(X) + "," + std::to_string(Y));
    };
    ChildrenBefore = Form->ControlCount();
    ClientBefore = {Form->ClientWidth(), Form->ClientHeight()};
    Menu = new TProbeMenu(Form, &L);
    Form->SetMenu(Menu);
    Form->Show();
    Settle();
    L.clear();
  }
  TPoint OnSurface(int X, int Y) const {
    const TPoint O = Form->SurfaceScreenOrigin();
    return {O.X + X, O.Y + Y};
  }
  void Press(TPoint P) {
    Display->MoveMouse(P.X, P.Y);
    Display->Press();
    Display->Release();
    Settle();
  }
  // Places a child far below the client area, so that the form scrolls.
  void MakeScrollable() {
    auto* Far = new TBandProbe(Form, &ChildLog);
    Far->SetBounds(10, 600, 20, 20);
    Far->SetParent(Form);
    // Nothing visible changed, so nothing paints: the bars are worked out here.
    Form->UpdateScrollBars();
    Settle();
    ASSERT_TRUE(Form->VertScrollBarShown());
  }

  Log L, ChildLog;
  TForm* Form = nullptr;
  TBandProbe* Child = nullptr;
  TProbeMenu* Menu = nullptr;
  int ChildrenBefore = 0;
  TPoint ClientBefore;
};

TEST_F(NonClientControlTest, TheBandControlSpansTheBandAndIsNoneOfTheFormsChildren) {
  TBandProbe* Band = Menu->Band;
  EXPECT_EQ(Band->BoundsRect(), (TRect{0, 0, Form->ClientWidth(), Metrics::MenuBar}));
  EXPECT_EQ(Band->Parent(), nullptr);
  EXPECT_EQ(Band->NonClientForm(), Form);
  EXPECT_EQ(Band->GetParentForm(), Form);
  EXPECT_TRUE(Band->Showing());
  EXPECT_EQ(Form->ControlCount(), ChildrenBefore);
  EXPECT_EQ(Form->FindComponent("Band1"), nullptr);
  // The window keeps its outer size: the client area gives the band its room.
  EXPECT_EQ(Form->ClientWidth(), ClientBefore.X);
  EXPECT_EQ(Form->ClientHeight(), ClientBefore.Y - Metrics::MenuBar);
  EXPECT_EQ(Form->ClientOnSurface(), (TPoint{0, Metrics::MenuBar}));

  Form->SetClientSize(400, 150);
  Settle();
  EXPECT_EQ(Band->BoundsRect(), (TRect{0, 0, 400, Metrics::MenuBar}));
  EXPECT_EQ(Form->Height(), 150 + 2 * Form->FrameWidth() + Form->CaptionHeight() + Metrics::MenuBar);
}

TEST_F(NonClientControlTest, HitTestingTheBandFindsTheBandControl) {
  EXPECT_EQ(Form->NonClientControlAt({5, 5}, false), Menu->Band);
  EXPECT_EQ(Form->NonClientControlAt({Form->ClientWidth() - 1, Metrics::MenuBar - 1}, false), Menu->Band);
  EXPECT_EQ(Form->NonClientControlAt({5, Metrics::MenuBar}, false), nullptr);
  EXPECT_EQ(Form->NonClientControlAt({Form->ClientWidth(), 5}, false), nullptr);
}

TEST_F(NonClientControlTest, APressInTheBandReachesTheBandControlThroughTheMouseDispatch) {
  Press(OnSurface(30, 7));
  EXPECT_EQ(L, (Log{"band:move 30,7", "band:press 30,7", "band:release 30,7"}));
  // A press below the band is the client area's.
  L.clear();
  Press(OnSurface(200, Metrics::MenuBar + 100));
  EXPECT_EQ(L, (Log{"form:press 200,100"}));
}

TEST_F(NonClientControlTest, TheBandPaintsWithTheFormsPaint) {
  TBitmap* S = Form->PresentedPicture();
  ASSERT_NE(S, nullptr);
  EXPECT_EQ(S->GetPixel(0, 0), clRed);
  EXPECT_EQ(S->GetPixel(Form->ClientWidth() - 1, Metrics::MenuBar - 1), clRed);
  EXPECT_NE(S->GetPixel(Form->ClientWidth() - 1, Metrics::MenuBar), clRed);
  // Invalidating the control damages the band, and the next paint draws it again.
  Menu->Band->Face = clBlue;
  Menu->Band->Invalidate();
  EXPECT_TRUE(Form->HasDamage());
  Settle();
  EXPECT_EQ(S->GetPixel(40, 9), clBlue);
  EXPECT_NE(S->GetPixel(40, Metrics::MenuBar), clBlue);
}

TEST_F(NonClientControlTest, TheBandStaysInPlaceWhileTheFormScrolls) {
  MakeScrollable();
  Form->ScrollTo({0, 100});
  Settle();
  ASSERT_EQ(Form->ScrollOffset(), (TPoint{0, 100}));
  EXPECT_EQ(Menu->Band->SurfaceOrigin(), (TPoint{0, 0}));
  EXPECT_EQ(Form->PresentedPicture()->GetPixel(5, 5), clRed);
  L.clear();
  Press(OnSurface(30, 7));
  EXPECT_EQ(L, (Log{"band:move 30,7", "band:press 30,7", "band:release 30,7"}));
}

TEST_F(NonClientControlTest, AWheelTurnOverTheBandScrollsTheForm) {
  MakeScrollable();
  const TPoint P = OnSurface(30, 7);
  Display->MoveMouse(P.X, P.Y);
  Display->Wheel(-1);
  Settle();
  EXPECT_GT(Form->ScrollOffset().Y, 0);
}

TEST_F(NonClientControlTest, MouseNoticesOverTheBandGoToTheForm) {
  MoveTo(OnSurface(30, 7).X, OnSurface(30, 7).Y);
  EXPECT_EQ(App->MouseControl(), Form);
}

TEST_F(NonClientControlTest, KeysReachTheBandControlBeforeTheWindowsDialogKeys) {
  auto* Ok = new TLoggedButton(Form, &L);
  Ok->SetBounds(100, 100, 75, 23);
  Ok->SetDefault(true);
  Ok->SetParent(Form);
  Settle();
  L.clear();
  Display->Key(VK_RETURN);
  Settle();
  EXPECT_EQ(L, (Log{"band:key " + std::to_string(VK_RETURN), "button:click"}));
  // A key the band keeps goes no further.
  L.clear();
  Menu->Band->KeepKey = VK_RETURN;
  Display->Key(VK_RETURN);
  Settle();
  EXPECT_EQ(L, (Log{"band:key " + std::to_string(VK_RETURN)}));
}

TEST_F(NonClientControlTest, TheBandControlOrTheFormMayGoFirst) {
  delete Menu->Band;
  Menu->Band = nullptr;
  EXPECT_EQ(Form->NonClientControlCount(), 0);
  // The band is still the menu's; with no control there, a press on it is the form's.
  Press(OnSurface(30, 7));
  EXPECT_EQ(L, (Log{"form:press 30," + std::to_string(7 - Metrics::MenuBar)}));

  auto* Other = App->CreateForm<TForm>();
  auto* Band = new TBandProbe(nullptr, &L);
  Other->AddNonClientControl(Band);
  EXPECT_EQ(Band->NonClientForm(), Other);
  delete Other;
  EXPECT_EQ(Band->NonClientForm(), nullptr);
  EXPECT_EQ(Band->GetParentForm(), nullptr);
  delete Band;
}

}  // namespace
