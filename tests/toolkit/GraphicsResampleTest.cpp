// Pictures on a high-density screen: resampled with a filter (bilinear growing, area average
// shrinking), transparent colours kept out of their neighbours, drawn the same whole or in bands,
// and made again when the picture changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Resample.h"

namespace {

uint32_t Grey(int V) { return uint32_t(V) | uint32_t(V) << 8 | uint32_t(V) << 16; }
int BlueOf(uint32_t P) { return int(P & 0xFF); }

TEST(Resample, AUniformPictureStaysUniformAtEverySize) {
  const std::vector<uint32_t> Src(7 * 5, 0x00336699);
  for (TSize Size : {TSize{14, 10}, TSize{9, 6}, TSize{3, 2}, TSize{7, 5}, TSize{20, 3}}) {
    std::vector<uint32_t> Dst(size_t(Size.cx) * Size.cy);
    ResamplePixels(Src.data(), 7, 5, 7, Dst.data(), Size.cx, Size.cy);
    for (uint32_t P : Dst) ASSERT_EQ(P, 0x00336699u) << Size.cx << "x" << Size.cy;
  }
}

TEST(Resample, GrowingBlendsNeighboursLinearlyAndKeepsTheEnds) {
  const std::vector<uint32_t> Src{Grey(0), Grey(200)};
  std::vector<uint32_t> Dst(4);
  ResamplePixels(Src.data(), 2, 1, 2, Dst.data(), 4, 1);
  // Output middles at source positions -0.25, 0.25, 0.75, 1.25: the ends clamp.
  EXPECT_EQ(BlueOf(Dst[0]), 0);
  EXPECT_EQ(BlueOf(Dst[1]), 50);
  EXPECT_EQ(BlueOf(Dst[2]), 150);
  EXPECT_EQ(BlueOf(Dst[3]), 200);
}

// Bilinear at pixel middles, worked out in doubles: output pixel D of a side lies at source
// position (D + 0.5) * Src / Dst - 0.5, clamped to the side.
int BilinearBlue(const std::vector<uint32_t>& Src, int SW, int SH, int DW, int DH, int X, int Y) {
  auto Tap = [](int D, int S, int Dn, int& I, double& F) {
    const double P = std::clamp((D + 0.5) * S / Dn - 0.5, 0.0, double(S - 1));
    I = int(P);
    F = P - I;
  };
  int IX, IY;
  double FX, FY;
  Tap(X, SW, DW, IX, FX);
  Tap(Y, SH, DH, IY, FY);
  auto At = [&](int SX, int SY) { return double(BlueOf(Src[size_t(std::min(SY, SH - 1)) * SW + std::min(SX, SW - 1)])); };
  const double V = (1 - FY) * ((1 - FX) * At(IX, IY) + FX * At(IX + 1, IY)) +
                   FY * ((1 - FX) * At(IX, IY + 1) + FX * At(IX + 1, IY + 1));
  return int(V + 0.5);
}

TEST(Resample, TwiceTheSizeIsExactlyBilinearWholeAndInParts) {
  // Doubling has its own path: every pixel against the definition, the whole picture and parts of
  // it (bands, a column strip, one pixel), at sizes down to one pixel.
  for (TSize Size : {TSize{1, 1}, TSize{2, 3}, TSize{7, 5}, TSize{16, 9}}) {
    const int SW = Size.cx, SH = Size.cy, DW = 2 * SW, DH = 2 * SH;
    std::vector<uint32_t> Src(size_t(SW) * SH);
    for (size_t I = 0; I < Src.size(); ++I) Src[I] = uint32_t((I * 97 + 31) % 256) * 0x010101u;
    std::vector<uint32_t> Whole(size_t(DW) * DH);
    ResamplePixels(Src.data(), SW, SH, SW, Whole.data(), DW, DH);
    for (int Y = 0; Y < DH; ++Y)
      for (int X = 0; X < DW; ++X) {
        ASSERT_EQ(Whole[size_t(Y) * DW + X], Grey(BilinearBlue(Src, SW, SH, DW, DH, X, Y)))
            << SW << "x" << SH << " at " << X << "," << Y;
      }
    for (TRect Part : {TRect{0, 1, DW, 2}, TRect{1, 0, DW - 1, DH}, TRect{DW / 2, DH / 2, DW / 2 + 1, DH / 2 + 1},
                       TRect{DW - 1, DH - 3, DW, DH}}) {
      Part = Part.Intersect({0, 0, DW, DH});
      if (Part.IsEmpty()) continue;
      std::vector<uint32_t> Out(size_t(Part.Width()) * Part.Height());
      ResampleArea(Src.data(), SW, SH, SW, DW, DH, Part, Out.data(), Part.Width());
      for (int Y = Part.Top; Y < Part.Bottom; ++Y)
        for (int X = Part.Left; X < Part.Right; ++X)
          ASSERT_EQ(Out[size_t(Y - Part.Top) * Part.Width() + X - Part.Left], Whole[size_t(Y) * DW + X])
              << SW << "x" << SH << " at " << X << "," << Y;
    }
  }
}

TEST(Resample, PicturesOfManySizesInTurnEachKeepTheirEnds) {
  // Sides are remembered between calls; one picture's sides must not give way to another's
  // half-way through. Growing keeps the corner pixels exactly.
  for (TSize From : {TSize{3, 11}, TSize{7, 9}, TSize{3, 4}, TSize{5, 11}, TSize{7, 4}, TSize{3, 9}}) {
    std::vector<uint32_t> Src(size_t(From.cx) * From.cy);
    for (size_t I = 0; I < Src.size(); ++I) Src[I] = Grey(int(I * 5 % 251));
    const int DW = From.cx + 2, DH = From.cy + 2;
    std::vector<uint32_t> Dst(size_t(DW) * DH);
    ResamplePixels(Src.data(), From.cx, From.cy, From.cx, Dst.data(), DW, DH);
    EXPECT_EQ(Dst.front(), Src.front()) << From.cx << "x" << From.cy;
    EXPECT_EQ(Dst[size_t(DW) - 1], Src[size_t(From.cx) - 1]) << From.cx << "x" << From.cy;
    EXPECT_EQ(Dst.back(), Src.back()) << From.cx << "x" << From.cy;
  }
}

TEST(Resample, ShrinkingAveragesTheAreaEachPixelCovers) {
  // A one-pixel checker halved is even grey, not a pattern picked at every other pixel.
  std::vector<uint32_t> Src(8 * 8);
  for (int Y = 0; Y < 8; ++Y)
    for (int X = 0; X < 8; ++X) Src[size_t(Y) * 8 + X] = ((X + Y) & 1) ? Grey(200) : Grey(0);
  std::vector<uint32_t> Dst(4 * 4);
  ResamplePixels(Src.data(), 8, 8, 8, Dst.data(), 4, 4);
  for (uint32_t P : Dst) EXPECT_EQ(BlueOf(P), 100);
  // By two thirds: every output pixel lies between the two greys, none at either end.
  std::vector<uint32_t> Third(5 * 5);
  ResamplePixels(Src.data(), 8, 8, 8, Third.data(), 5, 5);
  for (uint32_t P : Third) EXPECT_TRUE(BlueOf(P) > 40 && BlueOf(P) < 160) << BlueOf(P);
}

TEST(Resample, TheTransparentColourStaysOutOfItsNeighbours) {
  const uint32_t Key = 0x00FF00FF, Red = 0x00FF0000;
  std::vector<uint32_t> Src(4 * 4);
  for (int Y = 0; Y < 4; ++Y)
    for (int X = 0; X < 4; ++X) Src[size_t(Y) * 4 + X] = X < 2 ? Key : Red;
  for (TSize Size : {TSize{8, 8}, TSize{6, 6}, TSize{3, 3}}) {
    std::vector<uint32_t> Dst(size_t(Size.cx) * Size.cy);
    std::vector<bool> Opaque;
    ResamplePixels(Src.data(), 4, 4, 4, Dst.data(), Size.cx, Size.cy, &Key, &Opaque);
    ASSERT_EQ(Opaque.size(), Dst.size());
    for (int Y = 0; Y < Size.cy; ++Y)
      for (int X = 0; X < Size.cx; ++X) {
        const size_t I = size_t(Y) * Size.cx + X;
        // Whatever is shown is pure red; what is mostly transparent is left out.
        if (Opaque[I]) {
          EXPECT_EQ(Dst[I], Red) << Size.cx << " at " << X << "," << Y;
        }
        if (2 * (X + 1) <= Size.cx) {
          EXPECT_FALSE(Opaque[I]) << Size.cx << " at " << X << "," << Y;
        }
        if (2 * X >= Size.cx) {
          EXPECT_TRUE(Opaque[I]) << Size.cx << " at " << X << "," << Y;
        }
      }
  }
}

// A picture with detail everywhere.
void Photo(TBitmap& B) {
  B.SetSize(23, 17);
  for (int Y = 0; Y < 17; ++Y)
    for (int X = 0; X < 23; ++X) B.SetPixel(X, Y, RGB(uint8_t(X * 11), uint8_t(Y * 13), uint8_t((X * Y) % 251)));
}

TEST(PictureAtScale, DrawnWholeOrInBandsItIsTheSamePicture) {
  for (double F : {1.25, 1.5, 2.0, 3.0}) {
    const TDeviceScale Scale{F};
    TBitmap P;
    Photo(P);
    TBitmap Whole(Scale.Edge(30), Scale.Edge(24));
    TCanvas W(&Whole);
    W.SetScale(Scale);
    W.StretchDraw({3, 2, 26, 19}, &P);
    // Interpolated: a growing picture has pixels between its neighbours' values.
    const TRect D = Scale.Rect({3, 2, 26, 19});
    std::vector<bool> Seen(256, false);
    for (int X = D.Left; X < D.Right; ++X) Seen[GetRValue(Whole.GetPixel(X, D.Top + 3))] = true;
    EXPECT_GT(std::count(Seen.begin(), Seen.end(), true), 23) << F;
    TBitmap Joined(Whole.Width(), Whole.Height());
    for (int Top = 0, Rows = 2; Top < 24; Top += Rows, Rows = Rows % 5 + 1) {
      const int Bottom = std::min(24, Top + Rows);
      TBitmap Band(Whole.Width(), Scale.Edge(Bottom) - Scale.Edge(Top));
      TCanvas C(&Band);
      C.SetScale(Scale, {0, Top});
      C.SetOrigin({0, -Top});
      C.StretchDraw({3, 2, 26, 19}, &P);
      for (int Y = 0; Y < Band.Height(); ++Y)
        for (int X = 0; X < Band.Width(); ++X) Joined.SetPixel(X, Scale.Edge(Top) + Y, Band.GetPixel(X, Y));
    }
    for (int Y = 0; Y < Whole.Height(); ++Y)
      for (int X = 0; X < Whole.Width(); ++X)
        ASSERT_EQ(Joined.GetPixel(X, Y), Whole.GetPixel(X, Y)) << F << " at " << X << "," << Y;
  }
}

TEST(PictureAtScale, AChangedPictureIsResampledAgain) {
  const TDeviceScale Scale{2.0};
  TBitmap P;
  Photo(P);
  TBitmap Target(60, 40);
  TCanvas C(&Target);
  C.SetScale(Scale);
  C.StretchDraw({0, 0, 23, 17}, &P);
  const TColor Before = Target.GetPixel(20, 20);
  P.Canvas().Brush().Color = clWhite;
  P.Canvas().FillRect({0, 0, 23, 17});
  C.StretchDraw({0, 0, 23, 17}, &P);
  EXPECT_NE(Target.GetPixel(20, 20), Before);
  EXPECT_EQ(Target.GetPixel(20, 20), clWhite);
}

}  // namespace
