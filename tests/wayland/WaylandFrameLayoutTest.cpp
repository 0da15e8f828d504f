// Our frame on Wayland without a compositor: what a point of the framed surface is (an edge or a
// corner to size by, the caption to move by, a caption button, the content), for a ring's popup
// (a sizeable tool window), a sizeable top-level, the same maximised and a fixed dialog; and its
// caption painted at scale 2 at the device size, not the scale-1 picture enlarged.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "toolkit/display/Display.h"
#include "toolkit/display/wayland/WaylandFrame.h"
#include "toolkit/graphics/Bitmap.h"

namespace {

using P = TWaylandFrame::TPart;

// A form of Client size at 100,100 with the frame and caption the model gives its kind.
TNativeWindow Form(int ClientW, int ClientH, int Side, int Caption, bool Sizeable, bool Tool, bool Maximized = false) {
  TNativeWindow W;
  W.Caption = "USB Downstream";
  W.Bounds = Bounds(100, 100, ClientW + 2 * Side, ClientH + 2 * Side + Caption);
  W.SurfaceOrigin = {100 + Side, 100 + Side + Caption};
  W.ClientOnSurface = Bounds(0, 0, ClientW, ClientH);
  W.Sizeable = Sizeable;
  W.ToolWindow = Tool;
  W.Maximized = Maximized;
  return W;
}

struct TPointCase {
  const char* Name;
  TNativeWindow Window;
  TPoint At;
  int Part;
};

class WaylandFramePartTest : public ::testing::TestWithParam<TPointCase> {};

TEST_P(WaylandFramePartTest, APointOfTheFrameIsThePartThere) {
  TWaylandFrame F;
  F.Update(GetParam().Window);
  EXPECT_EQ(F.PartAt(GetParam().At), GetParam().Part);
}

// A ring's popup: 186 x 118 inside, 194 x 141 outside.
const TNativeWindow Popup = Form(186, 118, 4, 15, true, true);
// A sizeable window (the help window's kind): 300 x 200 inside, 308 x 227 outside.
const TNativeWindow Sizeable = Form(300, 200, 4, 19, true, false);
const TNativeWindow Maximised = Form(300, 200, 4, 19, true, false, true);
// A fixed dialog (a message box): 3-pixel frame.
const TNativeWindow Dialog = Form(200, 100, 3, 19, false, false);

INSTANTIATE_TEST_SUITE_P(
    Points, WaylandFramePartTest,
    ::testing::Values(TPointCase{"PopupTopLeftCorner", Popup, {0, 0}, P::fpTopLeft},
                      TPointCase{"PopupBottomRightCorner", Popup, {193, 140}, P::fpBottomRight},
                      TPointCase{"PopupLeftEdge", Popup, {1, 70}, P::fpLeft},
                      TPointCase{"PopupRightEdge", Popup, {192, 70}, P::fpRight},
                      TPointCase{"PopupTopEdge", Popup, {97, 1}, P::fpTop},
                      TPointCase{"PopupBottomEdge", Popup, {97, 140}, P::fpBottom},
                      // The corners reach into the caption along the sides.
                      TPointCase{"PopupCornerAlongTheSide", Popup, {2, 12}, P::fpTopLeft},
                      TPointCase{"PopupCaption", Popup, {97, 10}, P::fpCaption},
                      TPointCase{"PopupCaptionBesideTheSide", Popup, {5, 10}, P::fpCaption},
                      TPointCase{"PopupCloseBox", Popup, {181, 10}, P::fpClose},
                      TPointCase{"PopupHasNoMaximiseBox", Popup, {165, 10}, P::fpCaption},
                      TPointCase{"PopupContent", Popup, {50, 60}, P::fpNone},
                      TPointCase{"PopupContentsFirstPixel", Popup, {4, 19}, P::fpNone},
                      TPointCase{"OutsideTheWindow", Popup, {194, 10}, P::fpNone},
                      TPointCase{"SizeableCloseBox", Sizeable, {308 - 4 - 2 - 8, 12}, P::fpClose},
                      TPointCase{"SizeableMaximiseBox", Sizeable, {308 - 4 - 2 - 16 - 2 - 8, 12}, P::fpMaximize},
                      TPointCase{"SizeableCaption", Sizeable, {150, 12}, P::fpCaption},
                      // Maximised, nothing sizes it: the top edge is the caption's, the sides nothing.
                      TPointCase{"MaximisedTopEdge", Maximised, {150, 1}, P::fpCaption},
                      TPointCase{"MaximisedSide", Maximised, {1, 100}, P::fpNone},
                      TPointCase{"MaximisedMaximiseBox", Maximised, {308 - 4 - 2 - 16 - 2 - 8, 12}, P::fpMaximize},
                      // A fixed dialog is moved by all of its caption and sized by nothing.
                      TPointCase{"DialogTopLeftCorner", Dialog, {0, 0}, P::fpCaption},
                      TPointCase{"DialogSide", Dialog, {1, 60}, P::fpNone},
                      TPointCase{"DialogHasNoMaximiseBox", Dialog, {206 - 3 - 2 - 16 - 2 - 8, 12}, P::fpCaption}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(WaylandFrameTest, TheInsetsAreTheModelsFrameAndCaption) {
  TWaylandFrame F;
  F.Update(Popup);
  EXPECT_EQ(F.Insets(), (TRect{4, 19, 4, 4}));
  EXPECT_EQ(F.Width(), 194);
  EXPECT_EQ(F.Height(), 141);
  // Maximised, only the caption stays: the sides lie beyond the screen's edges on X11.
  EXPECT_EQ(TWaylandFrame::InsetsOf(Maximised), (TRect{0, 19, 0, 0}));
  // A drop-down has no frame at all.
  TNativeWindow Menu = Popup;
  Menu.Popup = true;
  EXPECT_EQ(TWaylandFrame::InsetsOf(Menu), (TRect{}));
}

// The caption strip painted at Factor, as device pixels.
std::unique_ptr<TBitmap> CaptionAt(double Factor, const TNativeWindow& W) {
  TWaylandFrame F;
  F.Update(W);
  F.SetActive(true);
  const TRect Strip = F.Strips().front();
  auto B = std::make_unique<TBitmap>(int(Strip.Width() * Factor), int(Strip.Height() * Factor));
  F.Paint(*B, {Strip.Left, Strip.Top}, Factor);
  return B;
}

TEST(WaylandFrameTest, TheCaptionIsPaintedAtTheDeviceSizeNotEnlarged) {
  const auto OnePicture = CaptionAt(1, Sizeable), TwoPicture = CaptionAt(2, Sizeable);
  const TBitmap &One = *OnePicture, &Two = *TwoPicture;
  ASSERT_EQ(Two.Width(), 2 * One.Width());
  // The title's white ink: there at both sizes, about four times as much at 2.
  auto Ink = [](const TBitmap& B, int Right) {
    int N = 0;
    for (int Y = 0; Y < B.Height(); ++Y)
      for (int X = 0; X < Right; ++X) N += B.GetPixel(X, Y) == clWhite;
    return N;
  };
  const int InkOne = Ink(One, One.Width() / 2), InkTwo = Ink(Two, Two.Width() / 2);
  EXPECT_GT(InkOne, 40);
  EXPECT_GT(InkTwo, 2 * InkOne);
  // Not the scale-1 picture with each pixel doubled: the glyphs are rasterised at the size.
  int Differ = 0;
  for (int Y = 0; Y < Two.Height(); ++Y)
    for (int X = 0; X < Two.Width() / 2; ++X) Differ += Two.GetPixel(X, Y) != One.GetPixel(X / 2, Y / 2);
  EXPECT_GT(Differ, InkTwo / 4);
}

}  // namespace
