// Vector artwork: edges on whole units stay sharp at every multiple of the unit square, curves
// are smoothed without darkening their colour, shapes lie over one another in order, and the
// SVG describes the same shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "toolkit/graphics/VectorArtwork.h"

namespace {

std::vector<uint32_t> DrawAt(const TVectorArtwork& Art, int Size) {
  std::vector<uint32_t> Pixels(size_t(Size) * size_t(Size), 0xDEADBEEF);
  Art.Draw(Size, Pixels.data());
  return Pixels;
}

TEST(VectorArtwork, EdgesOnWholeUnitsFallOnPixelEdgesAtEveryMultiple) {
  const TVectorArtwork Art(16, {{2, 3, 10, 12, 0, 0, 0xFF112233, 0xFF112233}});
  for (int Size : {16, 32, 48, 256}) {
    const std::vector<uint32_t> P = DrawAt(Art, Size);
    const int Scale = Size / 16;
    for (int Y = 0; Y < Size; ++Y)
      for (int X = 0; X < Size; ++X) {
        const bool Inside = X >= 2 * Scale && X < 10 * Scale && Y >= 3 * Scale && Y < 12 * Scale;
        ASSERT_EQ(P[size_t(Y) * Size + X], Inside ? 0xFF112233u : 0u) << Size << ": " << X << "," << Y;
      }
  }
}

TEST(VectorArtwork, ACircleIsSmoothedInItsOwnColourAndLaterShapesLieOnTop) {
  const TVectorArtwork Art(16, {{0, 0, 16, 16, 8, 0, 0xFF0000FF, 0xFF0000FF},    // a blue disc
                                {6, 6, 10, 10, 0, 0, 0x80FF0000, 0x80FF0000}});  // half-clear red over it
  const std::vector<uint32_t> P = DrawAt(Art, 32);
  int Smoothed = 0;
  for (uint32_t Pixel : P) {
    const uint32_t Alpha = Pixel >> 24;
    if (Alpha > 0 && Alpha < 0xFF) {
      ++Smoothed;
      // Straight alpha: the edge is less opaque, not darker.
      EXPECT_EQ(Pixel & 0xFFFFFF, 0x0000FFu);
    }
  }
  EXPECT_GT(Smoothed, 16);
  EXPECT_EQ(P[0], 0u);
  EXPECT_EQ(P[size_t(4) * 32 + 16], 0xFF0000FFu);
  // Red at half over blue: an even mix, opaque.
  EXPECT_EQ(P[size_t(16) * 32 + 16], 0xFF80007Fu);
}

TEST(VectorArtwork, RowsDrawnInBandsAreThePictureDrawnWhole) {
  const TVectorArtwork Art(16, {{0, 0, 16, 16, 8, 0, 0xFF0000FF, 0xFF00FF00},  // a shaded disc
                                {3, 2.5, 12.3, 9, 1.5, 1, 0xC0FF8000, 0xC0FF8000}});
  for (int Size : {24, 256}) {
    const std::vector<uint32_t> Whole = DrawAt(Art, Size);
    for (int Band : {1, 7, 16}) {
      std::vector<uint32_t> Rows(size_t(Band) * size_t(Size));
      for (int Row = 0; Row < Size; Row += Band) {
        const int N = std::min(Band, Size - Row);
        Art.DrawRows(Size, Row, N, Rows.data());
        for (size_t I = 0; I < size_t(N) * size_t(Size); ++I)
          ASSERT_EQ(Rows[I], Whole[size_t(Row) * size_t(Size) + I]) << Size << ", band " << Band << ", row " << Row;
      }
    }
  }
}

TEST(VectorArtwork, TheSvgHasTheSameShapes) {
  const TVectorArtwork Art(16, {{1, 2, 15, 14, 2, 0, 0xFF43A047, 0xFF2E7D32},
                                {2, 3, 11, 12, 4.5, 1.5, 0x802196F3, 0x802196F3}});
  const std::string Svg = Art.Svg();
  EXPECT_NE(Svg.find("viewBox=\"0 0 16 16\""), std::string::npos) << Svg;
  // The gradient runs from the box's top to its bottom.
  EXPECT_NE(Svg.find("gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"2\" x2=\"0\" y2=\"14\""), std::string::npos) << Svg;
  EXPECT_NE(Svg.find("<stop offset=\"0\" stop-color=\"#43a047\"/>"), std::string::npos) << Svg;
  EXPECT_NE(Svg.find("<rect x=\"1\" y=\"2\" width=\"14\" height=\"12\" rx=\"2\" fill=\"url(#g0)\"/>"), std::string::npos)
      << Svg;
  // An outline's path runs half a stroke inside the box, as Draw puts the band inside it.
  EXPECT_NE(Svg.find("<rect x=\"2.75\" y=\"3.75\" width=\"7.5\" height=\"7.5\" rx=\"3.75\" fill=\"none\" "
                     "stroke=\"#2196f3\" stroke-width=\"1.5\" stroke-opacity=\"0.501961\"/>"),
            std::string::npos)
      << Svg;
}

}  // namespace
