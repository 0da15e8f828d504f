// The shared band buffer is handed out once at a time and keeps to its size.
#include <gtest/gtest.h>

#include "toolkit/controls/PaintBands.h"

namespace {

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
