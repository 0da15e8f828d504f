// The program on a high-density screen: every window painted in device pixels at the screen's
// factor, every one of them painted to the last row and column whatever its size, the bands
// joining into what one whole paint gives, and each ring's looks made by the ring renderer at
// the ring's device size from what lies beneath it there. The model's numbers stay the 96-dpi
// ones at every factor.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "WalkSession.h"
#include "boardview/BlendRing.h"
#include "toolkit/graphics/PngWriter.h"

namespace {

const double Factors[] = {1.0, 1.25, 1.5, 1.75, 2.0, 3.0};

std::string Named(double F, TSize Screen) {
  return "factor " + std::to_string(F) + " on " + std::to_string(Screen.cx) + "x" + std::to_string(Screen.cy);
}

std::unique_ptr<THeadlessDisplay> ScaledScreen(TSize Screen, double F) {
  auto D = std::make_unique<THeadlessDisplay>(Screen.cx, Screen.cy);
  D->SetScaleFactor(F);
  return D;
}

// The visible forms, the main window first.
std::vector<TForm*> ShownForms() {
  std::vector<TForm*> Forms;
  for (int I = 0; I < Screen->FormCount(); ++I)
    if (TForm* F = Screen->Forms(I); F->Visible()) Forms.push_back(F);
  return Forms;
}

// A session at factor F with the tour started, so that a popup window is up too.
struct TScaledSession {
  TScaledSession(TSize Screen, double F) : S(ScaledScreen(Screen, F)) {
    S.Main->BoardImage1->Perform(WM_STARTTOUR, 0, 0);
    S.Settle();
  }
  TWalkSession S;
};

constexpr TColor Unpainted = RGB(1, 254, 3);

TEST(ScaledWindowsTest, EveryWindowIsPaintedToItsLastDevicePixelAtEveryFactor) {
  // Screen sizes whose work areas are no multiple of the factors among them.
  for (TSize Screen : {TSize{1024, 768}, TSize{1366, 767}, TSize{1281, 803}})
    for (double F : Factors) {
      TScaledSession Session(Screen, F);
      TWalkSession& S = Session.S;
      const TDeviceScale Scale{F};
      for (TForm* Form : ShownForms()) {
        TBitmap* Shown = S.Display->Picture(Form->Handle());
        ASSERT_NE(Shown, nullptr);
        const TNativeWindow& N = S.Display->Windows().at(Form->Handle());
        EXPECT_EQ(Shown->Width(), Scale.Edge(N.ClientOnSurface.Right)) << Form->Name() << " " << Named(F, Screen);
        EXPECT_EQ(Shown->Height(), Scale.Edge(N.ClientOnSurface.Bottom)) << Form->Name() << " " << Named(F, Screen);
        // What the window shows, painted afresh over a colour no look uses.
        Shown->Canvas().Brush().Color = Unpainted;
        Shown->Canvas().FillRect({0, 0, Shown->Width(), Shown->Height()});
        Form->InvalidateSurface({0, 0, N.ClientOnSurface.Right, N.ClientOnSurface.Bottom});
        S.Settle();
        int Left = 0;
        for (int Y = 0; Y < Shown->Height(); ++Y)
          for (int X = 0; X < Shown->Width(); ++X) Left += Shown->GetPixel(X, Y) == Unpainted;
        EXPECT_EQ(Left, 0) << Form->Name() << " " << Named(F, Screen);
        // In bands it is what one whole paint gives.
        const std::unique_ptr<TBitmap> Whole = Form->PaintedSurface();
        ASSERT_EQ(Whole->Width(), Shown->Width());
        int Differ = 0;
        for (int Y = 0; Y < Shown->Height(); ++Y)
          for (int X = 0; X < Shown->Width(); ++X) Differ += Shown->GetPixel(X, Y) != Whole->GetPixel(X, Y);
        EXPECT_EQ(Differ, 0) << Form->Name() << " " << Named(F, Screen);
      }
    }
}

// What the model says of the shown windows and the board: bounds, client sizes, the board's
// place.
std::vector<TRect> ModelNumbers(TSize Screen, double F) {
  TScaledSession At(Screen, F);
  std::vector<TRect> Numbers;
  for (TForm* Form : ShownForms()) {
    Numbers.push_back(Form->BoundsRect());
    Numbers.push_back({0, 0, Form->ClientWidth(), Form->ClientHeight()});
  }
  Numbers.push_back(At.S.Main->BoardImage1->BoundsRect());
  for (TBoardHighlight* Ring : At.S.Rings()) Numbers.push_back(Ring->BoundsRect());
  return Numbers;
}

TEST(ScaledWindowsTest, TheModelKeepsItsNinetySixDpiNumbersAtEveryFactor) {
  const TSize Screen{1280, 800};
  const std::vector<TRect> One = ModelNumbers(Screen, 1.0);
  EXPECT_GT(One.size(), 6u) << "the main window, the popup, the board and its rings";
  for (double F : Factors) EXPECT_EQ(ModelNumbers(Screen, F), One) << Named(F, Screen);
}

TEST(ScaledWindowsTest, EachRingsLooksAreTheRendererAtItsDeviceSizeOverWhatLiesBeneathThere) {
  const TSize Screen{1280, 800};
  for (double F : Factors) {
    TWalkSession S(ScaledScreen(Screen, F));
    const TDeviceScale Scale{F};
    ASSERT_FALSE(S.Rings().empty());
    for (TBoardHighlight* Ring : S.Rings()) {
      ASSERT_TRUE(Ring->Prepared());
      const TPoint At = Ring->SurfaceOrigin();
      const TRect Device = Scale.Rect(Bounds(At.X, At.Y, Ring->Width(), Ring->Height()));
      ASSERT_EQ(Ring->IdleBitmap().Width(), Device.Width()) << Ring->Name() << " " << F;
      ASSERT_EQ(Ring->IdleBitmap().Height(), Device.Height()) << Ring->Name() << " " << F;
      // What lies beneath the ring now: the rings were made in painting order, and those before
      // this one still look idle.
      TBitmap Beneath(Device.Width(), Device.Height());
      Ring->Parent()->PaintBeneath(*Ring, Beneath);
      TBitmap Idle;
      Idle.Assign(Beneath);
      BlendRing(&Idle, Device.Width() - 1, Device.Height() - 1, Ring->IdleStrength(), Ring->RingColor(), false);
      int Differ = 0;
      for (int Y = 0; Y < Device.Height(); ++Y)
        for (int X = 0; X < Device.Width(); ++X) Differ += Idle.GetPixel(X, Y) != Ring->IdleBitmap().GetPixel(X, Y);
      EXPECT_EQ(Differ, 0) << Ring->Name() << " at factor " << F;
      // The screen shows the look where it is the ring's own.
      const TBitmap& Shown = *S.Display->Picture(S.Main->Handle());
      int Wrong = 0;
      for (int Y = 0; Y < Device.Height(); ++Y)
        for (int X = 0; X < Device.Width(); ++X)
          if (Idle.GetPixel(X, Y) != Beneath.GetPixel(X, Y))
            Wrong += Shown.GetPixel(Device.Left + X, Device.Top + Y) != Ring->CurrentLook().GetPixel(X, Y);
      EXPECT_LE(Wrong, 0) << Ring->Name() << " at factor " << F;
    }
  }
}

// The pointer on a device pixel of a ring's outline: the ring lights; on the device pixel just
// outside the ring's cells, the ring it left goes dark.
TEST(ScaledWindowsTest, APointerOnADevicePixelOfARingsOutlineLightsTheRing) {
  for (double F : Factors) {
    TWalkSession S(ScaledScreen({1280, 800}, F));
    const TDeviceScale Scale{F};
    int Tried = 0;
    for (TBoardHighlight* Ring : S.Rings()) {
      const TPoint Screen = Ring->ClientToScreen({0, 0});
      // Just left of the ring: on no other ring.
      bool Clear = true;
      for (TBoardHighlight* Other : S.Rings()) {
        const TPoint O = Other->ClientToScreen({0, 0});
        Clear = Clear && (Other == Ring || !Bounds(O.X, O.Y, Other->Width(), Other->Height())
                                                 .Contains({Screen.X - 1, Screen.Y + Ring->Height() / 2}));
      }
      if (!Clear) continue;
      ++Tried;
      const TRect Device = Scale.Rect(Bounds(Screen.X, Screen.Y, Ring->Width(), Ring->Height()));
      // The leftmost device pixel of the middle row that the idle look tints: the outline's.
      const TBitmap& Idle = Ring->IdleBitmap();
      TBitmap Beneath(Idle.Width(), Idle.Height());
      Ring->Parent()->PaintBeneath(*Ring, Beneath);
      const int Row = Idle.Height() / 2;
      int Column = 0;
      while (Column < Idle.Width() && Idle.GetPixel(Column, Row) == Beneath.GetPixel(Column, Row)) ++Column;
      ASSERT_LT(Column, Idle.Width() / 4) << Ring->Name() << " at factor " << F;
      S.Display->MoveMouseToDevicePixel(Device.Left + Column, Device.Top + Row);
      S.Settle();
      EXPECT_TRUE(Ring->MouseIn()) << Ring->Name() << " at factor " << F;
      // Outside, unless the ring's popup opened there and holds it.
      const TPoint Outside = Scale.LogicalOf(TPoint{Device.Left - 1, Device.Top + Row});
      const TForm* Popup = Ring->Popup();
      if (Popup && Popup->Visible() && Popup->BoundsRect().Contains(Outside)) continue;
      S.Display->MoveMouseToDevicePixel(Device.Left - 1, Device.Top + Row);
      S.Settle();
      EXPECT_FALSE(Ring->MouseIn()) << Ring->Name() << " at factor " << F;
    }
    EXPECT_GT(Tried, 3) << F;
  }
}

// Pictures to look at: each shown window at 150 % and 200 %, as the screen would show it.
TEST(ScaledWindowsTest, ScreenshotsOfEveryWindowAtOneAndAHalfAndTwo) {
  const char* Dir = std::getenv("SETUP_TEST_OUTPUT");
  const std::filesystem::path Out(Dir && *Dir ? Dir : testing::TempDir());
  for (double F : {1.5, 2.0}) {
    TScaledSession Session({1280, 800}, F);
    for (TForm* Form : ShownForms()) {
      const TBitmap* Shown = Session.S.Display->Picture(Form->Handle());
      ASSERT_NE(Shown, nullptr);
      const std::filesystem::path Path = Out / ("scaled-" + std::to_string(int(F * 100)) + "-" + Form->Name() + ".png");
      SavePng(*Shown, Path.string());
      EXPECT_TRUE(std::filesystem::exists(Path)) << Path;
    }
  }
}

}  // namespace
