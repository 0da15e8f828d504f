// The board while the desktop does things of its own: another program takes the keyboard (a
// pinned popup's ring shows that its popup is no longer the active window, and shows it again
// once the popup is active again); the window manager restores and maximises the main window
// (the model follows, and the board is centred again).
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
    for (int X = 0; X < Ring->Width(); ++X)
      Differing += Ring->OwnsPixel({X, Y}) && Shown->GetPixel(At.X + X, At.Y + Y) != Ring->HotBitmap().GetPixel(X, Y);
  EXPECT_EQ(Differing, 0);

  S.Display->UserActivates(Popup->Handle());
  S.Settle();
  EXPECT_EQ(S.App->ActiveForm(), Popup);
  EXPECT_TRUE(Ring->IsActive());
  EXPECT_EQ(&Ring->CurrentLook(), &Ring->HotActiveBitmap());
}

// While another program has the keyboard, hovering the board shows the popups as always but
// takes nothing from that program: no window of ours is activated, the rings show their hot
// look, and the popup that closes hands activation to no one. Once the user activates the main
// window, a hover activates the popup again.
TEST(DesktopActivationTest, HoveringWhileAnotherProgramHasTheKeyboardActivatesNothing) {
  TWalkSession S;
  S.Display->OtherProgramActivates();
  S.Settle();
  ASSERT_FALSE(S.App->Active());
  TBoardHighlight* Ring = S.Rings().front();
  auto Hover = [&] {
    const TPoint Centre = Ring->ClientToScreen({Ring->Width() / 2, Ring->Height() / 2});
    S.Display->MoveMouse(Centre.X, Centre.Y);
    S.Settle();
  };
  auto Leave = [&] {
    S.Display->MoveMouse(8, TWalkSession::ScreenHeight - 8);
    S.Settle();
  };
  const size_t Activations = S.Display->Activations().size();

  Hover();
  ASSERT_NE(Ring->Popup(), nullptr);
  TPopupForm* Popup = Ring->Popup();
  EXPECT_TRUE(Popup->Visible());
  EXPECT_TRUE(Ring->MouseIn());
  EXPECT_EQ(S.App->ActiveForm(), nullptr) << "the popup took the keyboard from the other program";
  EXPECT_FALSE(Ring->IsActive());
  EXPECT_EQ(&Ring->CurrentLook(), &Ring->HotBitmap()) << "hot, not hot-active";
  EXPECT_EQ(Screen->FocusedForm(), nullptr);
  Leave();
  EXPECT_FALSE(Popup->Visible());
  EXPECT_EQ(S.App->ActiveForm(), nullptr) << "closing the popup activated a window of ours";
  EXPECT_EQ(S.Display->Activations().size(), Activations) << "the back end was asked to activate a window";
  EXPECT_FALSE(S.App->Active());

  S.Display->UserActivates(S.Main->Handle());
  S.Settle();
  EXPECT_TRUE(S.App->Active());
  Hover();
  EXPECT_EQ(S.App->ActiveForm(), Popup) << "back in front, a hover activates the popup as before";
  EXPECT_TRUE(Ring->IsActive());
  EXPECT_EQ(&Ring->CurrentLook(), &Ring->HotActiveBitmap());
  Leave();
  EXPECT_EQ(S.App->ActiveForm(), S.Main);
}

TEST(DesktopWindowStateTest, TheModelFollowsTheWindowManagersRestoreAndMaximise) {
  TWalkSession S;
  TMainForm* Main = S.Main;
  TBoardImage* Board = Main->BoardImage1;
  ASSERT_EQ(Main->WindowState(), wsMaximized);
  const TRect WorkArea = Screen->WorkAreaRect();
  auto BoardCentred = [&] {
    return Board->Left() == (Main->Width() - Board->Width()) / 2 && Board->Top() == (Main->Height() - Board->Height()) / 2;
  };

  S.Display->WindowManagerSetsState(Main->Handle(), false);
  S.Settle();
  EXPECT_EQ(Main->WindowState(), wsNormal);
  // Restored, the window fills the work area and lies inside it: never the description's size.
  EXPECT_EQ(Main->BoundsRect(), WorkArea);
  EXPECT_TRUE(BoardCentred()) << "board at " << Board->Left() << "," << Board->Top();
  const TNativeWindow& Native = S.Display->Windows().at(Main->Handle());
  EXPECT_FALSE(Native.Maximized) << "the back end still has the window maximised";
  EXPECT_EQ(Native.Bounds, WorkArea);

  S.Display->WindowManagerSetsState(Main->Handle(), true);
  S.Settle();
  EXPECT_EQ(Main->WindowState(), wsMaximized);
  EXPECT_EQ(Main->BoundsRect(), Rect(WorkArea.Left - 4, WorkArea.Top - 4, WorkArea.Right + 4, WorkArea.Bottom + 4));
  EXPECT_TRUE(BoardCentred());
  // The rings still open their popups where the board now is.
  TBoardHighlight* Ring = S.Rings().front();
  const TPoint Centre = Ring->ClientToScreen({Ring->Width() / 2, Ring->Height() / 2});
  S.Display->MoveMouse(Centre.X, Centre.Y);
  S.Settle();
  EXPECT_TRUE(Ring->MouseIn());
  ASSERT_NE(Ring->Popup(), nullptr);
  EXPECT_TRUE(Ring->Popup()->Visible());
}

}  // namespace
