// Painting at device resolution: a canvas takes logical (96-dpi) coordinates and draws on device
// pixels at the screen's factor. Edges round to the device grid the same way everywhere, so
// touching rectangles still touch, bands of a window join without a seam, and a one-pixel line is
// max(1, floor(factor)) device pixels thick.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/DeviceScale.h"

namespace {

const double Factors[] = {1.0, 1.125, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0, 4.0};

std::string Named(double F) { return "factor " + std::to_string(F); }

// A canvas at factor F over a bitmap large enough for Logical x Logical pixels.
struct TScaledSurface {
  TScaledSurface(double F, int LogicalW, int LogicalH)
      : Scale{F}, Surface(Scale.Edge(LogicalW), Scale.Edge(LogicalH)), Canvas(&Surface) {
    Canvas.SetScale(Scale);
  }
  TDeviceScale Scale;
  TBitmap Surface;
  TCanvas Canvas;
};

TEST(DeviceScale, DeviceCellsOfLogicalPixelsTileTheLineAndMapBack) {
  for (double F : Factors) {
    const TDeviceScale S{F};
    for (int L = -40; L < 400; ++L) {
      const int First = S.Edge(L), End = S.Edge(L + 1);
      // Every cell is floor(F) or ceil(F) device pixels, and the cells follow each other.
      ASSERT_GE(End - First, int(std::floor(F))) << Named(F) << " at " << L;
      ASSERT_LE(End - First, int(std::ceil(F))) << Named(F) << " at " << L;
      for (int D = First; D < End; ++D) ASSERT_EQ(S.LogicalOf(D), L) << Named(F) << " device " << D;
    }
    EXPECT_EQ(S.LineWidth(), std::max(1, int(std::floor(F)))) << Named(F);
  }
}

TEST(DeviceScale, FactorsAreEighthsFromOneToFour) {
  struct TCase {
    double Asked, Used;
  } Cases[] = {{0.5, 1.0}, {1.0, 1.0}, {1.25, 1.25}, {1.3, 1.25}, {1.0625, 1.125}, {1.45, 1.5},
               {2.0, 2.0}, {2.9, 2.875}, {4.0, 4.0}, {6.0, 4.0}, {std::nan(""), 1.0}};
  for (const TCase& C : Cases) EXPECT_EQ(TDeviceScale::Quantised(C.Asked), C.Used) << C.Asked;
}

TEST(DeviceScale, CoveringLogicalRectHoldsEveryDevicePixelOfTheRect) {
  for (double F : Factors) {
    const TDeviceScale S{F};
    const TRect D{3, 5, 17, 6};
    const TRect L = S.CoveringLogical(D);
    EXPECT_LE(S.Edge(L.Left), D.Left) << Named(F);
    EXPECT_GT(S.Edge(L.Left + 1), D.Left) << Named(F);
    EXPECT_GE(S.Edge(L.Right), D.Right) << Named(F);
    EXPECT_LT(S.Edge(L.Right - 1), D.Right) << Named(F);
    EXPECT_TRUE(S.CoveringLogical({}).IsEmpty());
  }
}

// Columns and rows of logical cells filled each in a colour of its own: each device pixel shows
// the colour of the cell its logical pixel lies in: nothing left out, nothing painted twice.
TEST(CanvasAtScale, TouchingRectanglesShareTheirDeviceEdgeWithoutGapOrOverlap) {
  const int Cuts[] = {0, 1, 2, 3, 5, 8, 13, 14, 21, 22, 30};  // uneven, 1-pixel cells among them
  const int N = int(std::size(Cuts)) - 1;
  auto ColourOf = [](int I, int J) { return RGB(uint8_t(20 + I * 17), uint8_t(30 + J * 19), 77); };
  auto CellOf = [&](int L) {
    int I = 0;
    while (I + 1 < N && Cuts[I + 1] <= L) ++I;
    return I;
  };
  for (double F : Factors) {
    TScaledSurface S(F, Cuts[N], Cuts[N]);
    S.Surface.Canvas().Brush().Color = clBlack;
    for (int I = 0; I < N; ++I)
      for (int J = 0; J < N; ++J) {
        S.Canvas.Brush().Color = ColourOf(I, J);
        S.Canvas.FillRect({Cuts[I], Cuts[J], Cuts[I + 1], Cuts[J + 1]});
      }
    for (int Y = 0; Y < S.Surface.Height(); ++Y)
      for (int X = 0; X < S.Surface.Width(); ++X)
        ASSERT_EQ(S.Surface.GetPixel(X, Y), ColourOf(CellOf(S.Scale.LogicalOf(X)), CellOf(S.Scale.LogicalOf(Y))))
            << Named(F) << " device pixel " << X << "," << Y;
  }
}

// The thickness of the run of Colour that starts at (X, Y) going right (or down).
int RunLength(const TBitmap& B, int X, int Y, bool Down, TColor Colour) {
  int N = 0;
  while (X < B.Width() && Y < B.Height() && B.GetPixel(X, Y) == Colour) {
    ++N;
    (Down ? Y : X) += 1;
  }
  return N;
}

TEST(CanvasAtScale, FramesAndLinesAreOneLineWidthThickAlongTheirDeviceEdges) {
  for (double F : Factors) {
    TScaledSurface S(F, 40, 40);
    const int T = S.Scale.LineWidth();
    const TRect Frame{3, 4, 20, 15};
    const TRect D = S.Scale.Rect(Frame);
    S.Canvas.Brush().Color = clRed;
    S.Canvas.FrameRect(Frame);
    const int MidX = (D.Left + D.Right) / 2, MidY = (D.Top + D.Bottom) / 2;
    EXPECT_EQ(RunLength(S.Surface, MidX, D.Top, true, clRed), T) << Named(F) << " top";
    EXPECT_EQ(RunLength(S.Surface, D.Left, MidY, false, clRed), T) << Named(F) << " left";
    EXPECT_EQ(S.Surface.GetPixel(MidX, D.Bottom - T - 1), clBlack) << Named(F) << " bottom";
    EXPECT_EQ(RunLength(S.Surface, MidX, D.Bottom - T, true, clRed), T) << Named(F) << " bottom";
    EXPECT_EQ(RunLength(S.Surface, D.Right - T, MidY, false, clRed), T) << Named(F) << " right";
    EXPECT_EQ(S.Surface.GetPixel(D.Left - 1, MidY), clBlack) << Named(F) << " outside";
    EXPECT_EQ(S.Surface.GetPixel(MidX, D.Bottom), clBlack) << Named(F) << " outside";

    // A pen line runs between the device edges of its ends, LineWidth() thick.
    S.Canvas.Pen().Color = clLime;
    S.Canvas.MoveTo(2, 30);
    S.Canvas.LineTo(30, 30);
    const int Row = S.Scale.Edge(30);
    EXPECT_EQ(RunLength(S.Surface, S.Scale.Edge(10), Row, true, clLime), T) << Named(F) << " line";
    EXPECT_EQ(RunLength(S.Surface, S.Scale.Edge(2), Row, false, clLime), S.Scale.Edge(30) - S.Scale.Edge(2))
        << Named(F) << " line leaves out its last point";
    S.Canvas.MoveTo(35, 2);
    S.Canvas.LineTo(35, 20);
    EXPECT_EQ(RunLength(S.Surface, S.Scale.Edge(35), S.Scale.Edge(10), false, clLime), T) << Named(F) << " column";
    // A two-pixel pen: floor(2F) device pixels.
    S.Canvas.Pen().Width = 2;
    S.Canvas.Pen().Color = clBlue;
    S.Canvas.MoveTo(2, 36);
    S.Canvas.LineTo(30, 36);
    EXPECT_EQ(RunLength(S.Surface, S.Scale.Edge(10), S.Scale.Edge(36), true, clBlue), S.Scale.LineWidth(2))
        << Named(F) << " wide pen";
  }
}

TEST(CanvasAtScale, RectangleOutlineHugsItsEdgesAndTheBrushFillsAllWithin) {
  for (double F : Factors) {
    TScaledSurface S(F, 30, 30);
    S.Canvas.Pen().Color = clRed;
    S.Canvas.Brush().Color = clYellow;
    S.Canvas.Rectangle(2, 3, 12, 9);
    const TRect D = S.Scale.Rect({2, 3, 12, 9});
    const int T = S.Scale.LineWidth();
    for (int Y = D.Top - 1; Y <= D.Bottom; ++Y)
      for (int X = D.Left - 1; X <= D.Right; ++X) {
        const bool Inside = X >= D.Left && X < D.Right && Y >= D.Top && Y < D.Bottom;
        const bool Outline = Inside && (X < D.Left + T || X >= D.Right - T || Y < D.Top + T || Y >= D.Bottom - T);
        ASSERT_EQ(S.Surface.GetPixel(X, Y), !Inside ? clBlack : Outline ? clRed : clYellow)
            << Named(F) << " at " << X << "," << Y;
      }
  }
}

// A scene of fills, frames, lines and single pixels.
void PaintScene(TCanvas& C) {
  C.Brush().Color = clBtnFace;
  C.FillRect({0, 0, 37, 29});
  C.Brush().Color = clNavy;
  C.FrameRect({1, 1, 36, 28});
  C.Pen().Color = clMaroon;
  C.MoveTo(3, 4);
  C.LineTo(33, 25);  // a slanted line crosses every band
  C.MoveTo(5, 2);
  C.LineTo(5, 27);
  C.Brush().Color = clTeal;
  C.Rectangle(8, 6, 20, 17);
  for (int K = 0; K < 29; K += 3) C.SetPixel(30, K, clFuchsia);
}

// A window is painted in bands of whole logical rows; each band's target holds the device rows
// between its rounded edges. Joined, the bands are the picture one whole paint gives.
TEST(CanvasAtScale, BandsOfAWindowJoinIntoTheWholePaint) {
  for (double F : Factors) {
    const TDeviceScale Scale{F};
    TScaledSurface Whole(F, 37, 29);
    PaintScene(Whole.Canvas);
    TBitmap Joined(Whole.Surface.Width(), Whole.Surface.Height());
    for (int Top = 0, BandRows = 1; Top < 29; Top += BandRows, BandRows = BandRows % 5 + 1) {
      const int Bottom = std::min(29, Top + BandRows);
      TBitmap Band(Whole.Surface.Width(), Scale.Edge(Bottom) - Scale.Edge(Top));
      TCanvas C(&Band);
      C.SetScale(Scale, {0, Top});
      C.SetOrigin({0, -Top});
      C.IntersectClip({0, Top, 37, Bottom});
      PaintScene(C);
      for (int Y = 0; Y < Band.Height(); ++Y)
        for (int X = 0; X < Band.Width(); ++X) Joined.SetPixel(X, Scale.Edge(Top) + Y, Band.GetPixel(X, Y));
    }
    for (int Y = 0; Y < Joined.Height(); ++Y)
      for (int X = 0; X < Joined.Width(); ++X)
        ASSERT_EQ(Joined.GetPixel(X, Y), Whole.Surface.GetPixel(X, Y)) << Named(F) << " at " << X << "," << Y;
  }
}

TEST(CanvasAtScale, ClipIsTheDevicePixelsOfTheLogicalRectAndReadsBackLogical) {
  for (double F : Factors) {
    TScaledSurface S(F, 40, 40);
    S.Canvas.SetOrigin({3, 2});
    S.Canvas.IntersectClip({1, 1, 11, 7});
    EXPECT_EQ(S.Canvas.DeviceClip(), S.Scale.Rect({4, 3, 14, 9})) << Named(F);
    EXPECT_EQ(S.Canvas.ClipRect(), TRect({1, 1, 11, 7})) << Named(F);
    S.Canvas.Brush().Color = clRed;
    S.Canvas.FillRect({-5, -5, 50, 50});
    const TRect D = S.Scale.Rect({4, 3, 14, 9});
    EXPECT_EQ(S.Surface.GetPixel(D.Left, D.Top), clRed) << Named(F);
    EXPECT_EQ(S.Surface.GetPixel(D.Right - 1, D.Bottom - 1), clRed) << Named(F);
    EXPECT_EQ(S.Surface.GetPixel(D.Right, D.Top), clBlack) << Named(F);
    EXPECT_EQ(S.Surface.GetPixel(D.Left, D.Top - 1), clBlack) << Named(F);
    // A device pixel goes back to the logical pixel whose cell holds it.
    EXPECT_EQ(S.Canvas.LogicalPoint({D.Left, D.Bottom - 1}), TPoint({1, 6})) << Named(F);
  }
}

TEST(CanvasAtScale, BlockTransfersMoveTheDevicePixelsOfTheLogicalRect) {
  for (double F : Factors) {
    const TDeviceScale Scale{F};
    TScaledSurface From(F, 20, 20), To(F, 20, 20);
    for (int Y = 0; Y < From.Surface.Height(); ++Y)
      for (int X = 0; X < From.Surface.Width(); ++X) From.Surface.SetPixel(X, Y, RGB(uint8_t(X * 9), uint8_t(Y * 7), 1));
    BitBlt(To.Canvas, 10, 4, 6, 5, From.Canvas, 2, 3);
    const TRect D = Scale.Rect(Bounds(10, 4, 6, 5));
    for (int Y = 0; Y < To.Surface.Height(); ++Y)
      for (int X = 0; X < To.Surface.Width(); ++X) {
        const TColor Want = D.Contains({X, Y}) ? From.Surface.GetPixel(Scale.Edge(2) + X - D.Left, Scale.Edge(3) + Y - D.Top)
                                                : clBlack;
        ASSERT_EQ(To.Surface.GetPixel(X, Y), Want) << Named(F) << " at " << X << "," << Y;
      }
    // A bitmap of device pixels copied through a mask lands at the device edge of its place.
    TBitmap Look(3, 2);
    Look.Canvas().Brush().Color = clAqua;
    Look.Canvas().FillRect({0, 0, 3, 2});
    TScaledSurface Masked(F, 20, 20);
    MaskedCopy(Masked.Canvas, 5, 7, Look, {true, false, true, true, true, false});
    const TPoint At = Scale.Point({5, 7});
    EXPECT_EQ(Masked.Surface.GetPixel(At.X, At.Y), clAqua) << Named(F);
    EXPECT_EQ(Masked.Surface.GetPixel(At.X + 1, At.Y), clBlack) << Named(F);
    EXPECT_EQ(Masked.Surface.GetPixel(At.X + 1, At.Y + 1), clAqua) << Named(F);
    EXPECT_EQ(Masked.Surface.GetPixel(At.X - 1, At.Y), clBlack) << Named(F);
  }
}

TEST(CanvasAtScale, ThinRectanglesFillAsLinesOfOneLineWidthAtEveryPlace) {
  for (double F : Factors)
    for (int X = 3; X < 7; ++X) {
      TScaledSurface S(F, 20, 20);
      S.Canvas.Brush().Color = clRed;
      S.Canvas.FillLine(Bounds(X, 2, 1, 10));   // a caret
      S.Canvas.FillLine(Bounds(8, X + 8, 10, 1));  // a rule, clear of the caret
      const TRect Caret = S.Scale.Rect(Bounds(X, 2, 1, 10)), Rule = S.Scale.Rect(Bounds(8, X + 8, 10, 1));
      EXPECT_EQ(RunLength(S.Surface, Caret.Left, Caret.Top + 2, false, clRed), S.Scale.LineWidth()) << Named(F);
      EXPECT_EQ(RunLength(S.Surface, Caret.Left, Caret.Top, true, clRed), Caret.Height()) << Named(F);
      EXPECT_EQ(RunLength(S.Surface, Rule.Left + 2, Rule.Top, true, clRed), S.Scale.LineWidth()) << Named(F);
      EXPECT_EQ(RunLength(S.Surface, Rule.Left, Rule.Top, false, clRed), Rule.Width()) << Named(F);
    }
}

}  // namespace
