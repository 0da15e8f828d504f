// The desktop changes the screen's scale factor while the program runs (the user moves the
// display settings' slider): every window on the screen is painted again whole, and nothing of
// the model changes: bounds, the pinned popup, its menu entry's check mark, the ring's look, the
// active window.
#include <gtest/gtest.h>

#include <map>

#include "WalkSession.h"
#include "toolkit/widgets/Menus.h"

namespace {

TEST(DesktopScaleTest, EveryWindowIsPaintedAgainAndTheModelStaysAsItWas) {
  TWalkSession S;
  TBoardHighlight* Ring = S.Main->BoardImage1->First();
  ASSERT_NE(Ring, nullptr);
  S.Main->BoardImage1->Perform(WM_STARTTOUR, 0, 0);
  S.Settle();
  TPopupForm* Popup = Ring->Popup();
  ASSERT_TRUE(Ring->Pinned() && Popup && Popup->Visible());
  ASSERT_TRUE(Ring->FindMenuEntry()->Checked());
  const TForm* Active = S.App->ActiveForm();
  const TBitmap* Look = &Ring->CurrentLook();
  std::map<HWND, TRect> Bounds;
  for (int I = 0; I < Screen->FormCount(); ++I) Bounds[Screen->Forms(I)->Handle()] = Screen->Forms(I)->BoundsRect();

  for (double Factor : {2.0, 1.5, 1.0}) {
    SCOPED_TRACE(Factor);
    S.Display->ClearPresented();
    S.Display->DesktopSetsScale(Factor);
    S.Settle();
    EXPECT_EQ(S.App->Display().ScaleFactor(), Factor);
    for (int I = 0; I < Screen->FormCount(); ++I) {
      TForm* F = Screen->Forms(I);
      EXPECT_EQ(F->BoundsRect(), Bounds[F->Handle()]) << F->Name();
      if (!F->Visible()) continue;
      TRect Painted;
      for (const auto& [Handle, Area] : S.Display->Presented())
        if (Handle == F->Handle()) Painted = Painted.Union(Area);
      // Presented in device pixels: all of the surface's at the new factor.
      EXPECT_EQ(Painted, TDeviceScale{Factor}.Rect(F->SurfaceRect())) << F->Name() << " is not painted again whole";
    }
    EXPECT_TRUE(Ring->Pinned());
    EXPECT_TRUE(Popup->Visible());
    EXPECT_TRUE(Ring->FindMenuEntry()->Checked());
    EXPECT_EQ(S.App->ActiveForm(), Active);
    EXPECT_EQ(&Ring->CurrentLook(), Look);
    EXPECT_EQ(S.Main->WindowState(), wsMaximized);
  }
}

}  // namespace
