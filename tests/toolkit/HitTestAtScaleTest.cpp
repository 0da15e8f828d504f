// The mouse on a high-density screen: a device pixel goes to the logical pixel whose device cell
// holds it, with the rounding painting uses, so a click lands on what is drawn under it: on a
// button's last device pixel it presses the button, one device pixel outside it does not.
#include <gtest/gtest.h>

#include <string>

#include "WidgetsFixture.h"
#include "toolkit/widgets/Button.h"

namespace {

class HitTestAtScale : public WidgetTest, public ::testing::WithParamInterface<double> {};

TEST_P(HitTestAtScale, AClickPressesAButtonOnEveryDevicePixelItPaintsAndOnNoneBeside) {
  const double F = GetParam();
  Display->SetScaleFactor(F);
  const TDeviceScale Scale{F};
  TForm* Form = MakeForm(300, 200);
  // Odd places and sizes, so that edges fall inside device pixels at every factor.
  auto* Button = Put<TButton>(Form, 37, 23, 75, 25);
  int Clicks = 0;
  Button->OnClick = [&](TObject*) { ++Clicks; };
  Settle();
  // The button's device pixels on the screen, and what the window shows there.
  const TPoint TopLeft = At(Button, 0, 0);
  const TRect Device = Scale.Rect(Bounds(TopLeft.X, TopLeft.Y, Button->Width(), Button->Height()));
  const TBitmap& Shown = *Display->Picture(Form->Handle());
  const TPoint Surface = Form->SurfaceScreenOrigin();
  const TPoint SurfaceDevice = Scale.Point(Surface);
  auto ShownAt = [&](int X, int Y) { return Shown.GetPixel(X - SurfaceDevice.X, Y - SurfaceDevice.Y); };
  // The button's frame is drawn on its outermost device pixels: white at the top-left, black at
  // the bottom-right; the form's face just outside.
  EXPECT_EQ(ShownAt(Device.Left, Device.Top + 5), ColorToRGB(clBtnHighlight)) << F;
  EXPECT_EQ(ShownAt(Device.Right - 1, Device.Top + 5), ColorToRGB(cl3DDkShadow)) << F;
  EXPECT_EQ(ShownAt(Device.Left - 1, Device.Top + 5), ColorToRGB(clBtnFace)) << F;
  struct TCase {
    const char* Where;
    TPoint Device;
    bool Presses;
  } Cases[] = {
      {"first device pixel", {Device.Left, Device.Top}, true},
      {"last device pixel", {Device.Right - 1, Device.Bottom - 1}, true},
      {"last column, middle", {Device.Right - 1, (Device.Top + Device.Bottom) / 2}, true},
      {"one device pixel left", {Device.Left - 1, Device.Top + 3}, false},
      {"one device pixel right", {Device.Right, Device.Top + 3}, false},
      {"one device pixel above", {Device.Left + 3, Device.Top - 1}, false},
      {"one device pixel below", {Device.Left + 3, Device.Bottom}, false},
  };
  for (const TCase& C : Cases) {
    Clicks = 0;
    Display->MoveMouseToDevicePixel(C.Device.X, C.Device.Y);
    Display->Press();
    Display->Release();
    Settle();
    EXPECT_EQ(Clicks, C.Presses ? 1 : 0) << C.Where << " at factor " << F;
  }
}

INSTANTIATE_TEST_SUITE_P(Factors, HitTestAtScale, ::testing::Values(1.0, 1.25, 1.5, 2.0, 3.0),
                         [](const ::testing::TestParamInfo<double>& Info) {
                           return "f" + std::to_string(int(Info.param * 100));
                         });

}  // namespace
