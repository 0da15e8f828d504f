// A JPEG file decoded ahead on its own thread: the image later loaded from the same bytes gets the
// same picture and properties as one decoded on the spot, a broken file is refused all the same,
// and other bytes are decoded for themselves.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/toolkit/EncodeJpeg.h"
#include "toolkit/core/Exceptions.h"
#include "toolkit/graphics/JpegDecodeAhead.h"
#include "toolkit/graphics/JpegImage.h"

namespace {

std::vector<uint8_t> Gradient(int Width, int Height, int Shift, bool Progressive) {
  std::vector<uint8_t> Rgb(size_t(Width) * Height * 3);
  for (int Y = 0; Y < Height; ++Y)
    for (int X = 0; X < Width; ++X) {
      uint8_t* P = &Rgb[(size_t(Y) * Width + X) * 3];
      P[0] = uint8_t(X * 3 + Shift);
      P[1] = uint8_t(Y * 5);
      P[2] = uint8_t((X + Y) * 2 - Shift);
    }
  return EncodeJpeg(Width, Height, 3, JCS_RGB, Rgb, [&](jpeg_compress_struct& Info) {
    if (Progressive) jpeg_simple_progression(&Info);
  });
}

bool SamePixels(const TBitmap& A, const TBitmap& B) {
  if (A.Width() != B.Width() || A.Height() != B.Height()) return false;
  for (int Y = 0; Y < A.Height(); ++Y)
    if (std::memcmp(A.ScanLine(Y), B.ScanLine(Y), size_t(A.Width()) * 4) != 0) return false;
  return true;
}

TEST(JpegDecodeAhead, TheImageLoadedFromTheSameBytesGetsThePictureDecodedOnTheSpot) {
  const std::vector<uint8_t> File = Gradient(97, 61, 0, true);
  TJPEGImage OnTheSpot;
  OnTheSpot.LoadFromBytes(File.data(), File.size());
  DecodeJpegAhead(File.data(), File.size());
  TJPEGImage Ahead;
  Ahead.LoadFromBytes(File.data(), File.size());
  EXPECT_TRUE(SamePixels(*Ahead.ToBitmap(), *OnTheSpot.ToBitmap()));
  EXPECT_TRUE(Ahead.IsProgressive());
  EXPECT_EQ(Ahead.Width(), 97);
  EXPECT_EQ(Ahead.Height(), 61);
  // Taken once: loading the bytes again decodes them again, to the same picture.
  TJPEGImage Again;
  Again.LoadFromBytes(File.data(), File.size());
  EXPECT_TRUE(SamePixels(*Again.ToBitmap(), *OnTheSpot.ToBitmap()));
}

TEST(JpegDecodeAhead, OtherBytesAreDecodedForThemselves) {
  const std::vector<uint8_t> First = Gradient(40, 30, 0, false);
  const std::vector<uint8_t> Second = Gradient(40, 30, 77, false);
  DecodeJpegAhead(First.data(), First.size());
  TJPEGImage FromSecond, Expected;
  FromSecond.LoadFromBytes(Second.data(), Second.size());
  Expected.LoadFromBytes(std::vector<uint8_t>(Second).data(), Second.size());
  EXPECT_TRUE(SamePixels(*FromSecond.ToBitmap(), *Expected.ToBitmap())) << "the picture of the other bytes was taken";
  // The first is still waiting for its image.
  TJPEGImage FromFirst, FirstExpected;
  FromFirst.LoadFromBytes(First.data(), First.size());
  FirstExpected.LoadFromBytes(std::vector<uint8_t>(First).data(), First.size());
  EXPECT_TRUE(SamePixels(*FromFirst.ToBitmap(), *FirstExpected.ToBitmap()));
  EXPECT_FALSE(SamePixels(*FromFirst.ToBitmap(), *FromSecond.ToBitmap()));
}

TEST(JpegDecodeAhead, ABrokenFileDecodedAheadIsRefusedWhenLoadedAndKeepsTheOldImage) {
  const std::vector<uint8_t> Good = Gradient(32, 32, 9, false);
  std::vector<uint8_t> Truncated = Gradient(64, 48, 0, true);
  Truncated.resize(Truncated.size() / 2);
  TJPEGImage Image;
  Image.LoadFromBytes(Good.data(), Good.size());
  DecodeJpegAhead(Truncated.data(), Truncated.size());
  EXPECT_THROW(Image.LoadFromBytes(Truncated.data(), Truncated.size()), EInvalidGraphic);
  EXPECT_EQ(Image.Width(), 32);
  EXPECT_EQ(Image.Height(), 32);
}

}  // namespace
