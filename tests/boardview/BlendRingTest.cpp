// The highlight ring blend: the values a user sees on the three looks of each ring kind, what a
// ring leaves alone, and BlendRing held bit for bit to the plain extended-precision version
// (RingLiteral.h) over many sizes, backgrounds and strengths.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "boardview/BlendRing.h"
#include "boardview/RingProfile.h"
#include "tests/boardview/BoardLooks.h"
#include "tests/boardview/RingLiteral.h"
#include "toolkit/core/Exceptions.h"

namespace {

struct TBytes {
  uint8_t B, G, R, X;
};

using TBitmapPtr = std::unique_ptr<TBitmap>;

TBitmapPtr Uniform(int Width, int Height, TBytes Bytes) {
  auto Bitmap = std::make_unique<TBitmap>(Width, Height);
  for (int Row = 0; Row < Height; ++Row)
    for (int Col = 0; Col < Width; ++Col) std::memcpy(Bitmap->ScanLine(Row) + 4 * Col, &Bytes, 4);
  return Bitmap;
}

// Every byte random, the fourth included: the ring must carry it through.
TBitmapPtr Noise(int Width, int Height, std::mt19937& Random) {
  auto Bitmap = std::make_unique<TBitmap>(Width, Height);
  for (int Row = 0; Row < Height; ++Row) {
    uint8_t* Line = Bitmap->ScanLine(Row);
    for (int I = 0; I < Width * 4; ++I) Line[I] = uint8_t(Random());
  }
  return Bitmap;
}

TBitmapPtr Copy(const TBitmap& Source) {
  auto Bitmap = std::make_unique<TBitmap>(Source.Width(), Source.Height());
  for (int Row = 0; Row < Source.Height(); ++Row)
    std::memcpy(Bitmap->ScanLine(Row), Source.ScanLine(Row), size_t(Source.Width()) * 4);
  return Bitmap;
}

TBytes At(const TBitmap& Bitmap, int Col, int Row) {
  TBytes Bytes;
  std::memcpy(&Bytes, Bitmap.ScanLine(Row) + 4 * Col, 4);
  return Bytes;
}

std::string Show(TBytes B) {
  return "(" + std::to_string(B.B) + ", " + std::to_string(B.G) + ", " + std::to_string(B.R) + ", " +
         std::to_string(B.X) + ")";
}

testing::AssertionResult SameBytes(const TBitmap& Expected, const TBitmap& Actual) {
  if (Expected.Width() != Actual.Width() || Expected.Height() != Actual.Height())
    return testing::AssertionFailure() << "sizes differ";
  for (int Row = 0; Row < Expected.Height(); ++Row)
    if (std::memcmp(Expected.ScanLine(Row), Actual.ScanLine(Row), size_t(Expected.Width()) * 4) != 0)
      for (int Col = 0; Col < Expected.Width(); ++Col) {
        TBytes E = At(Expected, Col, Row), A = At(Actual, Col, Row);
        if (std::memcmp(&E, &A, 4) != 0)
          return testing::AssertionFailure() << "first difference at column " << Col << ", row " << Row
                                             << ": expected " << Show(E) << ", got " << Show(A);
      }
  return testing::AssertionSuccess();
}

// Holds BlendRing, plain and through a shared profile, to the literal blend on one background.
void ExpectSameAsLiteral(const TBitmap& Background, int MaxX, int MaxY, const TRingProfile& Profile,
                         const TLook& Look) {
  SCOPED_TRACE(std::string(Look.Name) + " ring " + std::to_string(MaxX + 1) + " x " + std::to_string(MaxY + 1) +
               " on " + std::to_string(Background.Width()) + " x " + std::to_string(Background.Height()));
  TBitmapPtr Expected = Copy(Background), Plain = Copy(Background), Shared = Copy(Background);
  LiteralBlendRing(Expected.get(), MaxX, MaxY, Look.Strength, Look.Color, Look.WhiteCore);
  BlendRing(Plain.get(), MaxX, MaxY, Look.Strength, Look.Color, Look.WhiteCore);
  BlendRing(Shared.get(), Profile, Look.Strength, Look.Color, Look.WhiteCore);
  EXPECT_TRUE(SameBytes(*Expected, *Plain));
  EXPECT_TRUE(SameBytes(*Expected, *Shared));
}

}  // namespace

struct TValueCase {
  const char* Scenario;
  float Strength;
  bool WhiteCore;
  TBytes Background;
  int Column;
  TBytes Expected;
};

// A 65 x 65 blue ring, middle row: column 0 is the left edge (x = -1), column 4 the ring's
// centre line (x = -0.875), column 8 the inner disc (x = -0.75).
TEST(BlendRing, BlueRingAcrossTheMiddleRowShowsTheExpectedBytes) {
  const TBytes Black{0, 0, 0, 0}, Grey253{253, 253, 253, 0}, Marked{0, 0, 0, 0x5A};
  const TValueCase Cases[] = {
      {"idle, centre line: 0.25 x 255 = 63.75", 0.25f, false, Black, 4, {64, 0, 0, 0}},
      {"idle, profile 0.25 outside the centre line", 0.25f, false, Black, 1, {16, 0, 0, 0}},
      {"idle, profile 0.25 inside the centre line", 0.25f, false, Black, 7, {16, 0, 0, 0}},
      {"idle, inner disc: 0.04 x 255 = 10.2", 0.25f, false, Black, 8, {10, 0, 0, 0}},
      {"idle, left edge untouched", 0.25f, false, Black, 0, {0, 0, 0, 0}},
      {"hot, centre line", 0.5f, false, Black, 4, {128, 0, 0, 0}},
      {"hot, inner disc", 0.5f, false, Black, 8, {20, 0, 0, 0}},
      {"hot-active, white core on the centre line", 1.0f, true, Black, 4, {255, 255, 255, 0}},
      {"hot-active, white fading: 127.5 ties to 128", 1.0f, true, Black, 3, {255, 128, 128, 0}},
      {"hot-active, pure colour where the doubled profile is 1", 1.0f, true, Black, 2, {255, 0, 0, 0}},
      {"hot-active, outer band", 1.0f, true, Black, 1, {128, 0, 0, 0}},
      {"hot-active, inner disc: 40.8", 1.0f, true, Black, 8, {41, 0, 0, 0}},
      {"hot over 253: green and red 126.5 tie to 126, blue (253 + 255) / 2 = 254", 0.5f, false, Grey253, 4, {254, 126, 126, 0}},
      {"hot-active, white core clears the fourth byte", 1.0f, true, Marked, 4, {255, 255, 255, 0}},
      {"hot-active, the fourth byte kept outside the white core", 1.0f, true, Marked, 2, {255, 0, 0, 0x5A}},
      {"idle, the fourth byte kept", 0.25f, false, Marked, 4, {64, 0, 0, 0x5A}},
  };
  for (const TValueCase& Case : Cases) {
    SCOPED_TRACE(Case.Scenario);
    TBitmapPtr Bitmap = Uniform(65, 65, Case.Background);
    BlendRing(Bitmap.get(), 64, 64, Case.Strength, RingBlue, Case.WhiteCore);
    EXPECT_EQ(Show(At(*Bitmap, Case.Column, 32)), Show(Case.Expected));
  }
}

TEST(BlendRing, TheWholeInnerDiscOfABlueRingIsOneTint) {
  const struct {
    float Strength;
    bool WhiteCore;
    uint8_t Blue;
  } Cases[] = {{0.25f, false, 10}, {0.5f, false, 20}, {1.0f, true, 41}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE("strength " + std::to_string(Case.Strength));
    TBitmapPtr Bitmap = Uniform(65, 65, {0, 0, 0, 0});
    BlendRing(Bitmap.get(), 64, 64, Case.Strength, RingBlue, Case.WhiteCore);
    int Checked = 0;
    // Radius 24 pixels of 32 is 0.75, safely inside the disc's 0.77.
    for (int Row = 0; Row < 65; ++Row)
      for (int Col = 0; Col < 65; ++Col)
        if ((Col - 32) * (Col - 32) + (Row - 32) * (Row - 32) <= 24 * 24) {
          ASSERT_EQ(Show(At(*Bitmap, Col, Row)), Show({Case.Blue, 0, 0, 0})) << "column " << Col << ", row " << Row;
          ++Checked;
        }
    EXPECT_GT(Checked, 1700);
  }
}

TEST(BlendRing, CornersAndTheTopAndLeftEdgesKeepTheBackground) {
  std::mt19937 Random(4410);
  const TBitmapPtr Background = Noise(65, 65, Random);
  for (const TLook& Look : BoardLooks) {
    SCOPED_TRACE(Look.Name);
    TBitmapPtr Bitmap = Copy(*Background);
    BlendRing(Bitmap.get(), 64, 64, Look.Strength, Look.Color, Look.WhiteCore);
    for (int I = 0; I < 65; ++I) {
      EXPECT_EQ(Show(At(*Bitmap, 0, I)), Show(At(*Background, 0, I))) << "column 0, row " << I;
      EXPECT_EQ(Show(At(*Bitmap, I, 0)), Show(At(*Background, I, 0))) << "row 0, column " << I;
    }
    for (int Corner = 0; Corner < 4; ++Corner) {
      const int Col = Corner & 1 ? 64 : 0, Row = Corner & 2 ? 64 : 0;
      EXPECT_EQ(Show(At(*Bitmap, Col, Row)), Show(At(*Background, Col, Row)));
    }
    // And the ring did draw: the middle of the left band changed.
    EXPECT_NE(Show(At(*Bitmap, 4, 32)), Show(At(*Background, 4, 32)));
  }
}

TEST(BlendRing, EveryLookOfEverySmallSizeMatchesTheLiteralBlend) {
  std::mt19937 Random(1);
  for (int Height = 2; Height <= 40; ++Height)
    for (int Width = 2; Width <= 40; ++Width) {
      const TBitmapPtr Background = Noise(Width, Height, Random);
      const TRingProfile Profile(Width - 1, Height - 1);
      for (const TLook& Look : BoardLooks) ExpectSameAsLiteral(*Background, Width - 1, Height - 1, Profile, Look);
      if (HasFailure()) return;
    }
}

TEST(BlendRing, BoardSizesAndRandomSizesMatchTheLiteralBlend) {
  std::vector<std::pair<int, int>> Sizes = {{121, 73}, {97, 68}, {97, 32}, {51, 26},  {122, 84},
                                            {24, 24},  {77, 26}, {128, 33}, {200, 200}, {200, 2}};
  std::mt19937 Random(2);
  std::uniform_int_distribution<int> Side(2, 200);
  for (int I = 0; I < 30; ++I) Sizes.push_back({Side(Random), Side(Random)});
  for (auto [Width, Height] : Sizes) {
    const TBitmapPtr Background = Noise(Width, Height, Random);
    const TRingProfile Profile(Width - 1, Height - 1);
    for (const TLook& Look : BoardLooks) ExpectSameAsLiteral(*Background, Width - 1, Height - 1, Profile, Look);
    if (HasFailure()) return;
  }
}

// Sizes found by search where a shortcut in the arithmetic would show: in 201 x 3 a pixel has
// d exactly the float nearest 0.5929, which lies below 0.5929, so the pixel belongs to the inner
// disc; in 242 x 289 one pixel's x^2 + y^2, summed in double, rounds to another float than
// summed in extended precision, and that changes its profile.
TEST(BlendRing, SizesWhereRoundingIsDelicateMatchTheLiteralBlend) {
  std::mt19937 Random(7);
  for (auto [Width, Height] : {std::pair{201, 3}, {242, 289}, {289, 242}}) {
    const TBitmapPtr Background = Noise(Width, Height, Random);
    const TRingProfile Profile(Width - 1, Height - 1);
    for (const TLook& Look : BoardLooks) ExpectSameAsLiteral(*Background, Width - 1, Height - 1, Profile, Look);
  }
}

// The exact integer blend rests on facts about a = p x Strength (tiny, or a multiple of
// 2^-33); strengths far from the board's probe them, near zero and at the switch points.
TEST(BlendRing, AnyStrengthFromZeroToOneMatchesTheLiteralBlend) {
  std::vector<float> Strengths = {0.0f, -0.0f, 1.0f, std::nextafter(1.0f, 0.0f), 0x1p-10f, 0x1p-10f / 0.16f,
                                  std::nextafter(0x1p-10f / 0.16f, 0.0f), 0x1p-40f, 1e-30f,
                                  std::numeric_limits<float>::denorm_min(), 0.3f, 0.16f, 0.999f};
  std::mt19937 Random(3);
  std::uniform_real_distribution<float> Exponent(-40.0f, 0.0f), Linear(0.0f, 1.0f);
  for (int I = 0; I < 24; ++I) Strengths.push_back(std::exp2(Exponent(Random)));
  for (int I = 0; I < 8; ++I) Strengths.push_back(Linear(Random));
  const TColor Colors[] = {RingBlue, RingYellow, 0x00FFFFFF, 0x00818283};
  const TRingProfile Profile(96, 67);
  const TBitmapPtr Background = Noise(97, 68, Random);
  for (float Strength : Strengths)
    for (TColor Color : Colors)
      for (bool WhiteCore : {false, true}) {
        const TLook Look{"probe", Color, Strength, WhiteCore};
        SCOPED_TRACE("strength " + std::to_string(Strength) + " (" + std::to_string(std::log2(Strength)) + " in powers of 2)");
        ExpectSameAsLiteral(*Background, 96, 67, Profile, Look);
        if (HasFailure()) return;
      }
}

// k is 1 - a rounded to float, not 1 - a itself; with most strengths that never shows, but
// here (found by search) it moves blends of blue 79 and green 237 just below a half.
TEST(BlendRing, TheRoundingOfOneMinusAShowsWhereItMatters) {
  const float Strength = 0x1.fc4f54p-7f;
  TBitmapPtr Bitmap = Uniform(65, 65, {79, 237, 0, 0});
  TBitmapPtr Expected = Copy(*Bitmap);
  BlendRing(Bitmap.get(), 64, 64, Strength, RingRed, false);
  LiteralBlendRing(Expected.get(), 64, 64, Strength, RingRed, false);
  EXPECT_EQ(Show(At(*Bitmap, 23, 8)), Show({78, 235, 2, 0}));
  EXPECT_TRUE(SameBytes(*Expected, *Bitmap));
}

// Outside 0 .. 1 the blend leaves 0 .. 255; the low 8 bits are kept, as the arithmetic says.
TEST(BlendRing, StrengthsBeyondOneOrBelowZeroKeepTheLowEightBits) {
  std::mt19937 Random(4);
  const TRingProfile Profile(50, 25);
  const TBitmapPtr Background = Noise(51, 26, Random);
  for (float Strength : {1.5f, 2.0f, 3.75f, 1000.0f, -0.25f, -1.0f, -7.5f})
    for (bool WhiteCore : {false, true}) {
      SCOPED_TRACE("strength " + std::to_string(Strength));
      ExpectSameAsLiteral(*Background, 50, 25, Profile, {"beyond", RingYellow, Strength, WhiteCore});
    }
  // One worked value: hot-active strength 2 at the blue ring's centre line over black. The
  // white core gives p = 0, so only the band next to it shows the wrap: at column 2 the
  // doubled profile is 1, a = 2, k = -1, blue = 2 x 255 = 510, stored as 510 - 512 + 256 = 254.
  TBitmapPtr Bitmap = Uniform(65, 65, {0, 0, 0, 0});
  BlendRing(Bitmap.get(), 64, 64, 2.0f, RingBlue, true);
  EXPECT_EQ(Show(At(*Bitmap, 2, 32)), Show({254, 0, 0, 0}));
}

TEST(BlendRing, ALargerBitmapIsTintedInItsTopLeftPartOnly) {
  std::mt19937 Random(5);
  const TBitmapPtr Background = Noise(80, 50, Random);
  const TRingProfile Profile(40, 30);
  for (const TLook& Look : BoardLooks) ExpectSameAsLiteral(*Background, 40, 30, Profile, Look);
  TBitmapPtr Bitmap = Copy(*Background);
  BlendRing(Bitmap.get(), 40, 30, 1.0f, RingRed, false);
  for (int Row = 0; Row < 50; ++Row)
    for (int Col = 0; Col < 80; ++Col)
      if (Col > 40 || Row > 30) {
        ASSERT_EQ(Show(At(*Bitmap, Col, Row)), Show(At(*Background, Col, Row)));
      }
}

TEST(BlendRing, WhatCannotBeDrawnLeavesTheBitmapUnchanged) {
  std::mt19937 Random(6);
  const TBitmapPtr Background = Noise(30, 20, Random);
  const struct {
    const char* Scenario;
    int MaxX, MaxY;
    float Strength;
  } Cases[] = {
      {"one column", 0, 19, 1.0f},
      {"one row", 29, 0, 1.0f},
      {"negative size", -5, -5, 1.0f},
      {"ring wider than the bitmap", 30, 19, 1.0f},
      {"ring taller than the bitmap", 29, 20, 1.0f},
      {"ring far larger than the bitmap", 1 << 30, 1 << 30, 1.0f},
      {"largest int", std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 1.0f},
      {"strength not a number", 29, 19, std::numeric_limits<float>::quiet_NaN()},
      {"infinite strength", 29, 19, std::numeric_limits<float>::infinity()},
      {"negative infinite strength", 29, 19, -std::numeric_limits<float>::infinity()},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Scenario);
    TBitmapPtr Bitmap = Copy(*Background);
    BlendRing(Bitmap.get(), Case.MaxX, Case.MaxY, Case.Strength, RingBlue, true);
    EXPECT_TRUE(SameBytes(*Background, *Bitmap));
    if (Case.MaxX < 1000 && Case.MaxY < 1000) {
      Bitmap = Copy(*Background);
      BlendRing(Bitmap.get(), TRingProfile(Case.MaxX, Case.MaxY), Case.Strength, RingBlue, true);
      EXPECT_TRUE(SameBytes(*Background, *Bitmap));
    }
  }
  EXPECT_NO_THROW(BlendRing(nullptr, 29, 19, 1.0f, RingBlue, true));
  EXPECT_NO_THROW(BlendRing(nullptr, TRingProfile(29, 19), 1.0f, RingBlue, true));
}

TEST(RingProfile, SizesBelowTwoByTwoHaveNoPixelInside) {
  for (auto [MaxX, MaxY] : {std::pair{0, 0}, {0, 5}, {5, 0}, {-1, 3}, {3, -1}}) {
    const TRingProfile Profile(MaxX, MaxY);
    EXPECT_TRUE(Profile.Empty()) << MaxX << " x " << MaxY;
    EXPECT_EQ(Profile.RowCount(), 0);
  }
  // 2 x 2 maps its pixels onto the corners: outside as well, but a real size.
  const TRingProfile Tiny(1, 1);
  EXPECT_TRUE(Tiny.Empty());
  EXPECT_EQ(Tiny.RowCount(), 2);
  EXPECT_FALSE(TRingProfile(2, 2).Empty());
}

TEST(RingProfile, ATooLargeRingIsRefusedWithAMessage) {
  try {
    TRingProfile Profile(100000, 100000);
    FAIL() << "a ring of 10^10 pixels was accepted";
  } catch (const EInvalidGraphic& E) {
    EXPECT_NE(E.Message().find("100001 x 100001"), std::string::npos) << E.Message();
  }
}

// Each row's run is the row's part of the ellipse: growing down to the middle row, which spans
// all but the edge columns, and empty on the top and bottom edges, where y is -1 and 1.
TEST(RingProfile, RowRunsFollowTheEllipse) {
  const TRingProfile Profile(120, 72);
  ASSERT_EQ(Profile.RowCount(), 73);
  EXPECT_EQ(Profile.Row(0).Count, 0);
  EXPECT_EQ(Profile.Row(72).Count, 0);
  EXPECT_EQ(Profile.Row(36).First, 1);
  EXPECT_EQ(Profile.Row(36).Count, 119);
  int Previous = 0;
  for (int Row = 0; Row <= 36; ++Row) {
    const TRingRow R = Profile.Row(Row);
    EXPECT_GE(R.Count, Previous) << "row " << Row;
    Previous = R.Count;
    // The band's values are the run without the disc.
    EXPECT_EQ(R.Band.size(), size_t(R.Count - R.DiscCount)) << "row " << Row;
  }
}

// On a 65 x 65 ring the middle row's columns fall on exact x: column 4 on the centre line,
// where the profile peaks at 1, column 8 in the inner disc.
TEST(RingProfile, TheMiddleRowOfA65By65RingPeaksOnTheCentreLine) {
  const TRingProfile Profile(64, 64);
  const struct {
    int Column;
    float P;
    bool Band;
  } Cases[] = {{1, 0.25f, true}, {2, 0.5f, true}, {3, 0.75f, true}, {4, 1.0f, true},
               {7, 0.25f, true}, {8, 0.16f, false}, {32, 0.16f, false}, {60, 1.0f, true}};
  for (const auto& Case : Cases) {
    const std::optional<TRingSpot> Spot = Profile.SpotAt(Case.Column, 32);
    ASSERT_TRUE(Spot.has_value()) << "column " << Case.Column;
    EXPECT_EQ(Spot->P, Case.P) << "column " << Case.Column;
    EXPECT_EQ(Spot->Band, Case.Band) << "column " << Case.Column;
  }
  EXPECT_FALSE(Profile.SpotAt(0, 32).has_value());
  EXPECT_FALSE(Profile.SpotAt(64, 32).has_value());
}

// The profile holds, for every pixel, what the plain steps give: inside or not, p, band or disc.
TEST(RingProfile, EverySpotMatchesTheLiteralSteps) {
  std::vector<std::pair<int, int>> Sizes = {{201, 3}, {242, 289}, {289, 242}, {121, 73}, {600, 540}};
  for (int Height = 2; Height <= 40; ++Height)
    for (int Width = 2; Width <= 40; ++Width) Sizes.push_back({Width, Height});
  std::mt19937 Random(8);
  std::uniform_int_distribution<int> Side(2, 400);
  for (int I = 0; I < 60; ++I) Sizes.push_back({Side(Random), Side(Random)});
  for (auto [Width, Height] : Sizes) {
    const TRingProfile Profile(Width - 1, Height - 1);
    ASSERT_EQ(Profile.RowCount(), Height);
    for (int Row = -1; Row <= Height; ++Row)
      for (int Col = -1; Col <= Width; ++Col) {
        const std::optional<TRingSpot> Spot = Profile.SpotAt(Col, Row);
        float P = 0;
        bool Band = false;
        const bool Inside = Row >= 0 && Row < Height && Col >= 0 && Col < Width &&
                            LiteralRingPoint(Col, Row, Width - 1, Height - 1, P, Band);
        ASSERT_EQ(Spot.has_value(), Inside) << Width << " x " << Height << ", column " << Col << ", row " << Row;
        if (!Inside) continue;
        ASSERT_EQ(Spot->P, P) << Width << " x " << Height << ", column " << Col << ", row " << Row;
        ASSERT_EQ(Spot->Band, Band) << Width << " x " << Height << ", column " << Col << ", row " << Row;
      }
  }
}
