// Splitting a presented area into one-colour pieces and pixels: the pieces cover the area exactly,
// every solid piece is one colour in the pixels, and a window's plain face becomes fills.
#include <gtest/gtest.h>

#include <random>

#include "toolkit/display/SolidAreas.h"
#include "toolkit/graphics/Bitmap.h"

namespace {

uint32_t& At(TBitmap& B, int X, int Y) { return reinterpret_cast<uint32_t*>(B.ScanLine(Y))[X]; }
uint32_t At(const TBitmap& B, int X, int Y) { return reinterpret_cast<const uint32_t*>(B.ScanLine(Y))[X]; }

void FillBox(TBitmap& B, const TRect& R, uint32_t Color) {
  for (int Y = R.Top; Y < R.Bottom; ++Y)
    for (int X = R.Left; X < R.Right; ++X) At(B, X, Y) = Color;
}

void Noise(TBitmap& B, const TRect& R, unsigned Seed) {
  std::mt19937 Random(Seed);
  for (int Y = R.Top; Y < R.Bottom; ++Y)
    for (int X = R.Left; X < R.Right; ++X) At(B, X, Y) = Random() & 0xFFFFFFu;
}

// Paints the pieces back from the pixels they stand for: fills with their colour, the rest
// copied. Every pixel of Area must be painted exactly once.
void ExpectRebuildsExactly(const TBitmap& Pixels, TPoint Origin, const TRect& Area) {
  const std::vector<TAreaPiece> Pieces = SplitSolidAreas(Pixels, Origin, Area);
  TBitmap Rebuilt(Pixels.Width(), Pixels.Height());
  TBitmap Count(Pixels.Width(), Pixels.Height());
  FillBox(Count, {0, 0, Count.Width(), Count.Height()}, 0);
  for (const TAreaPiece& P : Pieces) {
    ASSERT_FALSE(P.Area.IsEmpty());
    for (int Y = P.Area.Top; Y < P.Area.Bottom; ++Y)
      for (int X = P.Area.Left; X < P.Area.Right; ++X) {
        ASSERT_TRUE(Area.Contains({X, Y})) << "a piece reaches outside the area at " << X << "," << Y;
        const uint32_t Source = At(Pixels, X - Origin.X, Y - Origin.Y);
        if (P.Solid) {
          ASSERT_EQ(P.Color, Source) << "a solid piece is not one colour at " << X << "," << Y;
        }
        At(Rebuilt, X - Origin.X, Y - Origin.Y) = P.Solid ? P.Color : Source;
        ++At(Count, X - Origin.X, Y - Origin.Y);
      }
  }
  for (int Y = Area.Top; Y < Area.Bottom; ++Y)
    for (int X = Area.Left; X < Area.Right; ++X) {
      ASSERT_EQ(At(Count, X - Origin.X, Y - Origin.Y), 1u) << "pixel " << X << "," << Y << " covered that often";
      ASSERT_EQ(At(Rebuilt, X - Origin.X, Y - Origin.Y), At(Pixels, X - Origin.X, Y - Origin.Y));
    }
}

long PixelsSent(const std::vector<TAreaPiece>& Pieces) {
  long N = 0;
  for (const TAreaPiece& P : Pieces)
    if (!P.Solid) N += long(P.Area.Width()) * P.Area.Height();
  return N;
}

TEST(SolidAreasTest, APlainFaceIsOneFillAndAPictureOnItIsSentAlone) {
  // A window's face with a photograph on it, as the board's main window has.
  TBitmap B(400, 300);
  FillBox(B, {0, 0, 400, 300}, 0xFFFFFF);
  Noise(B, {50, 40, 250, 200}, 1);
  const std::vector<TAreaPiece> Pieces = SplitSolidAreas(B, {0, 0}, {0, 0, 400, 300});
  EXPECT_EQ(PixelsSent(Pieces), 200L * 160) << "only the photograph's pixels go as pixels";
  int Solid = 0;
  for (const TAreaPiece& P : Pieces) Solid += P.Solid;
  EXPECT_LE(Solid, 4) << "above, left, right and below the photograph: one fill each";
  ExpectRebuildsExactly(B, {0, 0}, {0, 0, 400, 300});
}

TEST(SolidAreasTest, ABandBelowTheSurfaceTopIsSplitInSurfaceCoordinates) {
  // A band holding rows 100..159 of the surface, columns 20..219.
  TBitmap Band(200, 60);
  FillBox(Band, {0, 0, 200, 60}, 0xC8D0D4);
  Noise(Band, {30, 10, 90, 50}, 2);
  const TPoint Origin{20, 100};
  const TRect Area{25, 105, 215, 160};
  ExpectRebuildsExactly(Band, Origin, Area);
  EXPECT_EQ(PixelsSent(SplitSolidAreas(Band, Origin, Area)), 60L * 40);
}

TEST(SolidAreasTest, ShortRunsStayWithThePixelsAndDifferentColoursAtTheEndsAreEachFilled) {
  TBitmap B(300, 20);
  FillBox(B, {0, 0, 300, 20}, 0x102030);
  FillBox(B, {200, 0, 300, 20}, 0x405060);
  Noise(B, {MinSolidRun - 1, 0, 150, 20}, 3);
  const std::vector<TAreaPiece> Pieces = SplitSolidAreas(B, {0, 0}, {0, 0, 300, 20});
  // The left run is too short to fill; the two runs on the right are different colours, and only
  // the one at the very end is filled.
  EXPECT_EQ(PixelsSent(Pieces), 200L * 20);
  ExpectRebuildsExactly(B, {0, 0}, {0, 0, 300, 20});
}

TEST(SolidAreasTest, NoiseEverywhereIsSentWhole) {
  TBitmap B(120, 90);
  Noise(B, {0, 0, 120, 90}, 4);
  EXPECT_EQ(PixelsSent(SplitSolidAreas(B, {0, 0}, {0, 0, 120, 90})), 120L * 90);
  ExpectRebuildsExactly(B, {0, 0}, {3, 7, 111, 80});
}

TEST(SolidAreasTest, RowsOfOneColourEachAndNarrowAreasAreFills) {
  TBitmap B(64, 64);
  for (int Y = 0; Y < 64; ++Y) FillBox(B, {0, Y, 64, Y + 1}, uint32_t(Y / 8) * 0x111111u);
  const std::vector<TAreaPiece> Pieces = SplitSolidAreas(B, {0, 0}, {0, 0, 64, 64});
  EXPECT_EQ(PixelsSent(Pieces), 0);
  EXPECT_EQ(Pieces.size(), 8u) << "rows of the same colour one above the other form one piece";
  ExpectRebuildsExactly(B, {0, 0}, {0, 0, 64, 64});
  ExpectRebuildsExactly(B, {0, 0}, {10, 10, 12, 30});
}

TEST(SolidAreasTest, RandomBlocksOnRandomFacesRebuildExactly) {
  std::mt19937 Random(5);
  for (int Round = 0; Round < 40; ++Round) {
    TBitmap B(160, 120);
    FillBox(B, {0, 0, 160, 120}, Random() & 0xFFFFFF);
    for (int K = 0; K < 5; ++K) {
      const int L = int(Random() % 150), T = int(Random() % 110);
      const TRect Box{L, T, L + 1 + int(Random() % 60), T + 1 + int(Random() % 40)};
      if (Random() % 2) Noise(B, Box.Intersect({0, 0, 160, 120}), Random());
      else FillBox(B, Box.Intersect({0, 0, 160, 120}), Random() & 0xFFFFFF);
    }
    const int L = int(Random() % 80), T = int(Random() % 60);
    ExpectRebuildsExactly(B, {0, 0}, {L, T, L + 1 + int(Random() % 80), T + 1 + int(Random() % 60)});
  }
}

}  // namespace
