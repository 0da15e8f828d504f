// Where a band ends: never inside a control that must be painted whole, as long as the band keeps
// some rows; and the shared buffer is handed out once at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/controls/PaintBands.h"

namespace {

struct TBandCase {
  const char* What;
  int Top, Limit;
  std::vector<TRowSpan> Uncuttable;
  int Expected;
};

TEST(PaintBandsTest, ABandEndsWhereItCutsNoControlThatMustBePaintedWhole) {
  const std::vector<TBandCase> Cases = {
      {"nothing to keep whole", 0, 136, {}, 136},
      {"a control wholly inside", 0, 136, {{40, 100}}, 136},
      {"a control ending at the limit", 0, 136, {{100, 136}}, 136},
      {"a control starting at the limit", 0, 136, {{136, 200}}, 136},
      {"a control across the limit: the band ends at its top", 0, 136, {{120, 180}}, 120},
      {"two across the limit, one above the other's top", 0, 136, {{110, 140}, {125, 190}}, 110},
      {"a control across, with one ending lower above it", 10, 136, {{20, 60}, {90, 160}}, 90},
      {"ending at another's bottom cuts nothing", 0, 136, {{100, 150}, {60, 130}}, 60},
      {"a control from the band's top past the limit cannot be kept whole", 50, 186, {{50, 300}}, 186},
      {"a control from above the band past the limit", 50, 186, {{20, 300}}, 186},
      {"overlapping controls covering the band", 0, 136, {{0, 100}, {90, 190}}, 136},
      {"a band that starts lower", 300, 436, {{420, 470}}, 420},
  };
  for (const TBandCase& C : Cases) EXPECT_EQ(BandBottom(C.Top, C.Limit, C.Uncuttable), C.Expected) << C.What;
}

TEST(PaintBandsTest, TheSharedBufferIsTakenOnceAtATimeAndGrowsOnlyInWidth) {
  TBandBuffer Buffer;
  TBitmap* Band = Buffer.Take(1920);
  ASSERT_NE(Band, nullptr);
  EXPECT_EQ(Band->Width(), 1920);
  EXPECT_EQ(Band->Height(), TBandBuffer::Pixels / 1920);
  EXPECT_EQ(Buffer.Take(100), nullptr) << "a paint inside a paint gets its own";
  Buffer.Give();
  Band = Buffer.Take(300);
  ASSERT_NE(Band, nullptr);
  EXPECT_EQ(Band->Width(), 1920) << "a narrower band uses the wide buffer";
  Buffer.Give();
  Band = Buffer.Take(4000);
  ASSERT_NE(Band, nullptr);
  EXPECT_EQ(Band->Width(), 4000);
  EXPECT_EQ(Band->Height(), TBandBuffer::Pixels / 4000);
}

}  // namespace
