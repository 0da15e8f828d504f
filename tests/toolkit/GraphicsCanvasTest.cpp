// Bitmaps and canvases: pixel layout, block transfers, fills, frames and pen strokes land exactly
// where they should, with origin and clipping.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "toolkit/core/Exceptions.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"

namespace {

// Every pixel different: the value encodes its coordinates, so a misplaced copy shows.
void FillPattern(TBitmap& B, int Salt = 0) {
  for (int Y = 0; Y < B.Height(); ++Y)
    for (int X = 0; X < B.Width(); ++X) B.SetPixel(X, Y, RGB(uint8_t(X * 7 + Salt), uint8_t(Y * 11), uint8_t(X + Y * 3 + 1)));
}

std::vector<TColor> Snapshot(const TBitmap& B) {
  std::vector<TColor> S;
  for (int Y = 0; Y < B.Height(); ++Y)
    for (int X = 0; X < B.Width(); ++X) S.push_back(B.GetPixel(X, Y));
  return S;
}

TColor At(const std::vector<TColor>& S, int W, int X, int Y) { return S[size_t(Y) * W + X]; }

TEST(Bitmap, ScanLineHoldsBlueGreenRedThenZeroPerPixel) {
  TBitmap B(3, 2);
  B.SetPixel(1, 1, RGB(0x12, 0x34, 0x56));
  B.SetPixel(2, 0, clBtnFace);  // system colours resolve when stored
  const uint8_t* Row1 = B.ScanLine(1);
  EXPECT_EQ(Row1[4], 0x56);
  EXPECT_EQ(Row1[5], 0x34);
  EXPECT_EQ(Row1[6], 0x12);
  EXPECT_EQ(Row1[7], 0x00);
  const uint8_t* Row0 = B.ScanLine(0);
  EXPECT_EQ(Row0[8], 200);
  EXPECT_EQ(Row0[9], 208);
  EXPECT_EQ(Row0[10], 212);
  // Rows follow each other without padding.
  EXPECT_EQ(B.ScanLine(1) - B.ScanLine(0), 3 * 4);
  EXPECT_THROW(B.ScanLine(2), EInvalidGraphic);
  EXPECT_THROW(B.ScanLine(-1), EInvalidGraphic);
}

TEST(Bitmap, SetSizeKeepsPixelsInsideAndBlackensNewOnes) {
  TBitmap B(4, 3);
  FillPattern(B);
  const auto Before = Snapshot(B);
  B.SetSize(6, 2);
  for (int Y = 0; Y < 2; ++Y)
    for (int X = 0; X < 6; ++X) EXPECT_EQ(B.GetPixel(X, Y), X < 4 ? At(Before, 4, X, Y) : clBlack) << X << "," << Y;
}

struct TBlitCase {
  const char* Name;
  TPoint DestOrigin;
  TRect DestClip;  // canvas coordinates; empty = none
  int X, Y, W, H, XSrc, YSrc;
};

// Copies between two bitmaps, checked pixel by pixel against a direct computation of where
// each pixel must come from.
TEST(BitBlt, CopiesExactlyWithOriginAndClipping) {
  const TBlitCase Cases[] = {
      {"plain", {0, 0}, {}, 2, 3, 5, 4, 1, 1},
      {"source partly outside", {0, 0}, {}, 0, 0, 8, 8, 6, 5},
      {"source left of zero", {0, 0}, {}, 3, 3, 6, 6, -2, -3},
      {"destination partly outside", {0, 0}, {}, 8, 9, 6, 6, 0, 0},
      {"with origin", {3, 2}, {}, 1, 1, 4, 4, 2, 2},
      {"with clip", {0, 0}, {2, 2, 6, 5}, 0, 0, 10, 10, 0, 0},
      {"origin and clip", {2, 1}, {0, 0, 3, 3}, -1, -1, 6, 6, 4, 4},
      {"nothing", {0, 0}, {}, 0, 0, 0, 5, 0, 0},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    TBitmap Src(10, 8), Dst(12, 11);
    FillPattern(Src, 1);
    FillPattern(Dst, 100);
    const auto SrcPx = Snapshot(Src), DstPx = Snapshot(Dst);
    Dst.Canvas().SetOrigin(C.DestOrigin);
    if (!C.DestClip.IsEmpty()) Dst.Canvas().IntersectClip(C.DestClip);
    BitBlt(Dst.Canvas(), C.X, C.Y, C.W, C.H, Src.Canvas(), C.XSrc, C.YSrc);
    for (int Y = 0; Y < Dst.Height(); ++Y)
      for (int X = 0; X < Dst.Width(); ++X) {
        // Canvas coordinates of this destination pixel, and the source pixel it maps to.
        const int CX = X - C.DestOrigin.X, CY = Y - C.DestOrigin.Y;
        const int SX = CX - C.X + C.XSrc, SY = CY - C.Y + C.YSrc;
        const bool InBlock = CX >= C.X && CX < C.X + C.W && CY >= C.Y && CY < C.Y + C.H;
        const bool InClip = C.DestClip.IsEmpty() || C.DestClip.Contains({CX, CY});
        const bool InSource = SX >= 0 && SY >= 0 && SX < Src.Width() && SY < Src.Height();
        const TColor Want = InBlock && InClip && InSource ? At(SrcPx, 10, SX, SY) : At(DstPx, 12, X, Y);
        ASSERT_EQ(Dst.GetPixel(X, Y), Want) << "at " << X << "," << Y;
      }
  }
}

// Within one bitmap the copy must behave as if the source were read whole first, in every
// direction of overlap.
TEST(BitBlt, OverlappingCopyWithinOneBitmapReadsTheOriginalPixels) {
  const TPoint Shifts[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {3, 2}, {-2, -3}, {2, -1}, {-3, 1}};
  for (TPoint D : Shifts) {
    SCOPED_TRACE(testing::Message() << "shift " << D.X << "," << D.Y);
    TBitmap B(16, 12);
    FillPattern(B);
    const auto Before = Snapshot(B);
    const int X0 = 4, Y0 = 3, W = 8, H = 6;
    BitBlt(B.Canvas(), X0 + D.X, Y0 + D.Y, W, H, B.Canvas(), X0, Y0);
    for (int Y = 0; Y < 12; ++Y)
      for (int X = 0; X < 16; ++X) {
        const bool Inside = X >= X0 + D.X && X < X0 + D.X + W && Y >= Y0 + D.Y && Y < Y0 + D.Y + H;
        const TColor Want = Inside ? At(Before, 16, X - D.X, Y - D.Y) : At(Before, 16, X, Y);
        ASSERT_EQ(B.GetPixel(X, Y), Want) << "at " << X << "," << Y;
      }
  }
}

TEST(Canvas, CopyRectStretchesWithNearestPixels) {
  TBitmap Src(4, 2), Dst(8, 6);
  FillPattern(Src);
  Dst.Canvas().Brush().Color = clWhite;
  Dst.Canvas().FillRect({0, 0, 8, 6});
  Dst.Canvas().CopyRect({0, 1, 8, 5}, Src.Canvas(), {0, 0, 4, 2});
  for (int Y = 0; Y < 6; ++Y)
    for (int X = 0; X < 8; ++X) {
      const TColor Want = (Y >= 1 && Y < 5) ? Src.GetPixel(X / 2, (Y - 1) / 2) : clWhite;
      EXPECT_EQ(Dst.GetPixel(X, Y), Want) << X << "," << Y;
    }
}

// Which pixels a drawing call changed, as a picture of '#' and '.', for readable failures.
std::vector<std::string> Mask(const TBitmap& B, TColor Ink) {
  std::vector<std::string> Rows;
  for (int Y = 0; Y < B.Height(); ++Y) {
    std::string R;
    for (int X = 0; X < B.Width(); ++X) R += B.GetPixel(X, Y) == Ink ? '#' : '.';
    Rows.push_back(R);
  }
  return Rows;
}

std::vector<std::string> Expected(int W, int H, const std::function<bool(int, int)>& Inked) {
  std::vector<std::string> Rows;
  for (int Y = 0; Y < H; ++Y) {
    std::string R;
    for (int X = 0; X < W; ++X) R += Inked(X, Y) ? '#' : '.';
    Rows.push_back(R);
  }
  return Rows;
}

TEST(Canvas, FillRectAndFrameRectRespectOriginAndClip) {
  TBitmap B(12, 10);
  TCanvas& C = B.Canvas();
  C.SetOrigin({2, 1});
  C.IntersectClip({-1, 0, 7, 6});  // target columns 1..8, rows 1..6
  C.Brush().Color = clRed;
  C.FillRect({-5, 2, 3, 20});      // target 0..4 x 3..20, clipped
  EXPECT_EQ(Mask(B, clRed), Expected(12, 10, [](int X, int Y) { return X >= 1 && X < 5 && Y >= 3 && Y < 7; }));

  TBitmap F(10, 8);
  F.Canvas().Brush().Color = clBlue;
  F.Canvas().FrameRect({1, 2, 7, 6});
  EXPECT_EQ(Mask(F, clBlue), Expected(10, 8, [](int X, int Y) {
              const bool InX = X >= 1 && X < 7, InY = Y >= 2 && Y < 6;
              return InX && InY && (X == 1 || X == 6 || Y == 2 || Y == 5);
            }));
  // A clear brush fills nothing; FrameRect draws all the same.
  TBitmap G(4, 4);
  G.Canvas().Brush() = {clLime, bsClear};
  G.Canvas().FillRect({0, 0, 4, 4});
  EXPECT_EQ(G.GetPixel(1, 1), clBlack);
}

TEST(Canvas, ASavedStateComesBackWholeAtTheEndOfItsScope) {
  TBitmap B(10, 10);
  TCanvas& C = B.Canvas();
  C.Pen() = {clRed, 1, psSolid};
  C.Brush() = {clLime, bsSolid};
  C.Font().SetName("Tahoma");
  C.Font().SetColor(clBlue);
  {
    TCanvasSave Saved(C);
    C.SetOrigin({5, 5});
    C.IntersectClip({0, 0, 2, 2});
    C.Pen() = {clWhite, 3, psDash};
    C.Brush() = {clBlack, bsClear};
    C.Font().SetName("Verdana");
    C.Font().SetColor(clYellow);
    C.Font().SetStyle({fsBold});
    EXPECT_EQ(C.ClipRect(), (TRect{0, 0, 2, 2}));
    {
      TCanvasSave Inner(C);  // nested scopes unwind in order
      C.SetOrigin({1, 1});
    }
    EXPECT_EQ(C.Origin(), (TPoint{5, 5}));
  }
  EXPECT_EQ(C.Origin(), (TPoint{0, 0}));
  EXPECT_EQ(C.ClipRect(), (TRect{0, 0, 10, 10}));
  EXPECT_EQ(C.Pen().Color, clRed);
  EXPECT_EQ(C.Pen().Width, 1);
  EXPECT_EQ(C.Pen().Style, psSolid);
  EXPECT_EQ(C.Brush().Color, clLime);
  EXPECT_EQ(C.Brush().Style, bsSolid);
  EXPECT_EQ(C.Font().Name(), "Tahoma");
  EXPECT_EQ(C.Font().Color(), clBlue);
  EXPECT_FALSE(C.Font().Bold());
  // What is drawn afterwards uses the brought-back brush, unclipped.
  C.FillRect({0, 0, 10, 10});
  EXPECT_EQ(B.GetPixel(9, 9), clLime);
}

// A masked copy writes the source's pixels where the mask is set and nowhere else, at the
// canvas's origin and inside its clip.
TEST(Canvas, AMaskedCopyWritesOnlyTheMaskedPixelsInsideTheClip) {
  TBitmap Source(4, 3);
  for (int Y = 0; Y < 3; ++Y)
    for (int X = 0; X < 4; ++X) Source.SetPixel(X, Y, RGB(uint8_t(10 * X), uint8_t(10 * Y), 200));
  const std::vector<bool> Mask = {1, 0, 0, 1,  //
                                     0, 1, 1, 0,  //
                                     1, 1, 1, 1};
  TBitmap Target(10, 10);
  TCanvas& C = Target.Canvas();
  C.Brush() = {clWhite, bsSolid};
  C.FillRect({0, 0, 10, 10});
  C.SetOrigin({3, 2});
  C.IntersectClip({0, 0, 3, 10});  // the source's last column lies outside
  MaskedCopy(C, 1, 1, Source, Mask);
  for (int Y = 0; Y < 10; ++Y)
    for (int X = 0; X < 10; ++X) {
      const int SX = X - 4, SY = Y - 3;  // origin plus the copy's place
      const bool Inside = SX >= 0 && SX < 4 && SY >= 0 && SY < 3 && X - 3 < 3;
      const TColor Expected = Inside && Mask[size_t(SY) * 4 + SX] ? Source.GetPixel(SX, SY) : clWhite;
      EXPECT_EQ(Target.GetPixel(X, Y), Expected) << X << "," << Y;
    }
  // A mask of the wrong size copies nothing rather than read past its end.
  TBitmap Untouched(10, 10);
  Untouched.Canvas().Brush() = {clWhite, bsSolid};
  Untouched.Canvas().FillRect({0, 0, 10, 10});
  MaskedCopy(Untouched.Canvas(), 0, 0, Source, std::vector<bool>(5, true));
  EXPECT_EQ(Untouched.GetPixel(0, 0), clWhite);
}

// The dash patterns counted along one figure: the outline of a rectangle is walked clockwise
// from its top-left corner, the last point of each side left for the next.
std::vector<TPoint> RectanglePath(int X1, int Y1, int X2, int Y2) {
  std::vector<TPoint> P;
  for (int X = X1; X < X2 - 1; ++X) P.push_back({X, Y1});
  for (int Y = Y1; Y < Y2 - 1; ++Y) P.push_back({X2 - 1, Y});
  for (int X = X2 - 1; X > X1; --X) P.push_back({X, Y2 - 1});
  for (int Y = Y2 - 1; Y > Y1; --Y) P.push_back({X1, Y});
  return P;
}

TEST(Canvas, DashedRectangleFollowsItsPatternRoundTheOutline) {
  struct TCase {
    TPenStyle Style;
    std::vector<bool> Pattern;  // one period, from its start
  };
  auto Run = [](int On, int Off) { std::vector<bool> P(On, true); P.insert(P.end(), Off, false); return P; };
  std::vector<bool> DashDot = Run(9, 6);
  auto Dot = Run(3, 6);
  DashDot.insert(DashDot.end(), Dot.begin(), Dot.end());
  const TCase Cases[] = {{psSolid, {true}}, {psDash, Run(18, 6)}, {psDot, Run(3, 3)}, {psDashDot, DashDot}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(testing::Message() << "style " << Case.Style);
    TBitmap B(40, 30);
    TCanvas& C = B.Canvas();
    C.Brush() = {clYellow, bsSolid};
    C.Pen() = {clRed, 1, Case.Style};
    C.Rectangle(3, 4, 33, 24);
    auto Want = Expected(40, 30, [](int, int) { return false; });
    const auto Path = RectanglePath(3, 4, 33, 24);
    for (size_t I = 0; I < Path.size(); ++I)
      if (Case.Pattern[I % Case.Pattern.size()]) Want[Path[I].Y][Path[I].X] = '#';
    EXPECT_EQ(Mask(B, clRed), Want);
    // The inside is the brush's, the gaps of the outline are not painted.
    EXPECT_EQ(B.GetPixel(4, 5), clYellow);
    EXPECT_EQ(B.GetPixel(31, 22), clYellow);
    if (Case.Style != psSolid) {
      for (size_t I = 0; I < Path.size(); ++I) {
        if (!Case.Pattern[I % Case.Pattern.size()]) {
          EXPECT_EQ(B.GetPixel(Path[I].X, Path[I].Y), clBlack);
        }
      }
    }
  }
}

TEST(Canvas, RectangleWithClearPenFillsOnePixelLess) {
  TBitmap B(10, 10);
  B.Canvas().Pen().Style = psClear;
  B.Canvas().Brush().Color = clLime;
  B.Canvas().Rectangle(2, 2, 7, 6);
  EXPECT_EQ(Mask(B, clLime), Expected(10, 10, [](int X, int Y) { return X >= 2 && X < 6 && Y >= 2 && Y < 5; }));
}

TEST(Canvas, LineToLeavesOutItsLastPointAndRestartsDashes) {
  TBitmap B(30, 3);
  TCanvas& C = B.Canvas();
  C.Pen() = {clWhite, 1, psDot};
  C.MoveTo(0, 1);
  C.LineTo(4, 1);   // dots at 0..2, 3 is a gap, 4 is left out
  C.LineTo(10, 1);  // starts its pattern anew: 4..6 on, 7..9 off
  std::string Row;
  for (int X = 0; X < 12; ++X) Row += B.GetPixel(X, 1) == clWhite ? '#' : '.';
  EXPECT_EQ(Row, "###.###.....");
}

TEST(Bitmap, DrawStretchesAndATransparentBitmapLeavesItsKeyColourOut) {
  TBitmap Src(2, 2);
  Src.SetPixel(0, 0, clRed);
  Src.SetPixel(1, 0, clLime);
  Src.SetPixel(0, 1, clBlue);   // bottom-left: the transparent colour
  Src.SetPixel(1, 1, clWhite);
  TBitmap Dst(6, 6);
  Dst.Canvas().StretchDraw({0, 0, 4, 4}, &Src);
  EXPECT_EQ(Dst.GetPixel(1, 1), clRed);
  EXPECT_EQ(Dst.GetPixel(3, 0), clLime);
  EXPECT_EQ(Dst.GetPixel(0, 3), clBlue);
  EXPECT_EQ(Dst.GetPixel(2, 2), clWhite);
  EXPECT_EQ(Dst.GetPixel(4, 4), clBlack);

  TBitmap Under(2, 2);
  Under.Canvas().Brush().Color = clGray;
  Under.Canvas().FillRect({0, 0, 2, 2});
  Src.SetTransparent(true);
  EXPECT_EQ(Src.TransparentColor(), clBlue);
  Under.Canvas().Draw(0, 0, &Src);
  EXPECT_EQ(Under.GetPixel(0, 1), clGray);
  EXPECT_EQ(Under.GetPixel(0, 0), clRed);
  EXPECT_EQ(Under.GetPixel(1, 1), clWhite);
}

}  // namespace
