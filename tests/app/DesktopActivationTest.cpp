// The board while another program has the keyboard: a pinned popup's ring shows that its popup
// is no longer the active window, and shows it again once the popup is active again.
#include <gtest/gtest.h>

#include "WalkSession.h"

namespace {

TEST(DesktopActivationTest, APinnedRingDimsWhileAnotherProgramHasTheKeyboard) {
  TWalkSession S;
  TBoardHighlight* Ring = S.Main->BoardImage1->First();
  ASSERT_NE(Ring, nullptr);
  S.Main->BoardImage1->Perform(WM_STARTTOUR, 0, 0);
  S.Settle();
  ASSERT_TRUE(Ring->Pinned());
  TPopupForm* Popup = Ring->Popup();
  ASSERT_TRUE(Popup && Popup->Visible());
  ASSERT_EQ(S.App->ActiveForm(), Popup);
  ASSERT_EQ(&Ring->CurrentLook(), &Ring->HotActiveBitmap()) << "the tour leaves the ring hot and active";

  S.Display->OtherProgramActivates();
  S.Settle();
  EXPECT_FALSE(Ring->IsActive());
  EXPECT_EQ(&Ring->CurrentLook(), &Ring->HotBitmap());
  EXPECT_TRUE(Popup->Visible()) << "a pinned popup stays while another program is used";
  // What the screen shows is the hot look, not only the ring's flags.
  const auto Shown = S.Main->PaintedSurface();
  const TPoint At = Ring->SurfaceOrigin();
  int Differing = 0;
  for (int Y = 0; Y < Ring->Height(); ++Y)
    for (int X = 0; X < Ring->Width(); ++X) Differing += Shown->GetPixel(At.X + X, At.Y + Y) != Ring->HotBitmap().GetPixel(X, Y);
  EXPECT_EQ(Differing, 0);

  S.Display->UserActivates(Popup->Handle());
  S.Settle();
  EXPECT_EQ(S.App->ActiveForm(), Popup);
  EXPECT_TRUE(Ring->IsActive());
  EXPECT_EQ(&Ring->CurrentLook(), &Ring->HotActiveBitmap());
}

}  // namespace
