// The BMP reader: palette, true-colour and bit-field files in both row orders decode exactly;
// files that are cut short or contradict themselves are refused with a reason, never read
// past their end.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/core/Exceptions.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/BmpImage.h"
#include "toolkit/graphics/Picture.h"

namespace {

// A BMP file as a writer would lay it out, with every field open to a lie.
struct TBmpSpec {
  int Width = 4;
  int Height = 3;  // negative: rows top-down
  int BitCount = 24;
  uint32_t HeaderSize = 40;
  uint32_t Compression = 0;
  std::vector<uint32_t> Masks;          // written after a 40-byte header, or inside a larger one
  std::vector<uint8_t> Palette;         // B, G, R, 0 per entry
  int ColorsUsed = -1;                  // -1: the palette's entry count
  // The colour (for palette files: the index) of a pixel, rows counted from the top.
  std::function<uint32_t(int X, int Y)> Pixel = [](int X, int Y) { return uint32_t(X * 40 + Y * 5) | (uint32_t(Y * 60) << 8) | (uint32_t(200 - X) << 16); };
  int64_t FileSizeField = -1;           // -1: the real size
  int64_t OffsetField = -1;             // -1: right after the palette
};

void Put32(std::vector<uint8_t>& B, size_t At, uint32_t V) {
  for (int I = 0; I < 4; ++I) B[At + I] = uint8_t(V >> (8 * I));
}
void Put16(std::vector<uint8_t>& B, size_t At, uint16_t V) { B[At] = uint8_t(V); B[At + 1] = uint8_t(V >> 8); }

std::vector<uint8_t> MakeBmp(const TBmpSpec& S) {
  const int H = S.Height < 0 ? -S.Height : S.Height;
  const size_t Stride = ((size_t(S.Width) * S.BitCount + 31) / 32) * 4;
  const bool MasksOutside = !S.Masks.empty() && S.HeaderSize < 40 + 4 * S.Masks.size();
  const size_t PaletteAt = 14 + S.HeaderSize + (MasksOutside ? 4 * S.Masks.size() : 0);
  const size_t PixelsAt = PaletteAt + S.Palette.size();
  std::vector<uint8_t> B(PixelsAt + Stride * H, 0);
  B[0] = 'B';
  B[1] = 'M';
  Put32(B, 2, uint32_t(S.FileSizeField >= 0 ? S.FileSizeField : B.size()));
  Put32(B, 10, uint32_t(S.OffsetField >= 0 ? S.OffsetField : PixelsAt));
  Put32(B, 14, S.HeaderSize);
  Put32(B, 18, uint32_t(S.Width));
  Put32(B, 22, uint32_t(S.Height));
  Put16(B, 26, 1);
  Put16(B, 28, uint16_t(S.BitCount));
  Put32(B, 30, S.Compression);
  Put32(B, 34, uint32_t(Stride * H));
  Put32(B, 46, uint32_t(S.ColorsUsed >= 0 ? S.ColorsUsed : S.Palette.size() / 4));
  for (size_t I = 0; I < S.Masks.size(); ++I) Put32(B, (MasksOutside ? 14 + S.HeaderSize : 54) + 4 * I, S.Masks[I]);
  std::copy(S.Palette.begin(), S.Palette.end(), B.begin() + PaletteAt);
  for (int Row = 0; Row < H; ++Row) {
    const int Y = S.Height < 0 ? Row : H - 1 - Row;  // the picture row stored at this file row
    uint8_t* P = B.data() + PixelsAt + Stride * Row;
    for (int X = 0; X < S.Width; ++X) {
      const uint32_t V = S.Pixel(X, Y);
      switch (S.BitCount) {
        case 1: P[X / 8] |= uint8_t((V & 1) << (7 - X % 8)); break;
        case 4: P[X / 2] |= uint8_t((V & 15) << (X % 2 ? 0 : 4)); break;
        case 8: P[X] = uint8_t(V); break;
        case 16: Put16(B, PixelsAt + Stride * Row + 2 * X, uint16_t(V)); break;
        case 24: P[3 * X] = uint8_t(V); P[3 * X + 1] = uint8_t(V >> 8); P[3 * X + 2] = uint8_t(V >> 16); break;
        case 32: Put32(B, PixelsAt + Stride * Row + 4 * X, V | 0xAB000000u); break;  // junk in the fourth byte
      }
    }
  }
  return B;
}

std::vector<uint8_t> GreyPalette(int Count) {
  std::vector<uint8_t> P;
  for (int I = 0; I < Count; ++I) P.insert(P.end(), {uint8_t(I), uint8_t(I), uint8_t(I), 0});
  return P;
}

// The pixel's bytes as they sit in the bitmap: B | G << 8 | R << 16.
uint32_t Stored(const TBitmap& B, int X, int Y) { return B.Pixels()[size_t(Y) * B.Width() + X]; }

TEST(BmpReader, GreyPaletteEightBitFileKeepsItsPaletteAndDecodesExactly) {
  // Like the board's 112 x 48 grey mask: 256 grey entries.
  TBmpSpec S;
  S.Width = 112;
  S.Height = 48;
  S.BitCount = 8;
  S.Palette = GreyPalette(256);
  S.Pixel = [](int X, int Y) { return uint32_t((X * 2 + Y * 5) & 0xFF); };
  const auto Bytes = MakeBmp(S);
  TBitmap B;
  ASSERT_FALSE(B.PaletteModified());
  B.LoadFromBytes(Bytes.data(), Bytes.size());
  ASSERT_EQ(B.Width(), 112);
  ASSERT_EQ(B.Height(), 48);
  EXPECT_EQ(B.PixelFormat(), pf8bit);
  EXPECT_TRUE(B.PaletteModified());
  ASSERT_NE(B.Palette(), nullptr);
  ASSERT_EQ(B.Palette()->Entries.size(), 256u);
  for (int I = 0; I < 256; ++I) ASSERT_EQ(B.Palette()->Entries[I], RGB(uint8_t(I), uint8_t(I), uint8_t(I)));
  for (int Y = 0; Y < 48; ++Y)
    for (int X = 0; X < 112; ++X) {
      const uint32_t G = uint32_t((X * 2 + Y * 5) & 0xFF);
      ASSERT_EQ(Stored(B, X, Y), G | (G << 8) | (G << 16)) << X << "," << Y;
    }
}

TEST(BmpReader, PaletteFilesOfEveryDepthMapIndicesThroughTheirPalette) {
  for (int Bits : {1, 4, 8}) {
    SCOPED_TRACE(testing::Message() << Bits << " bits");
    TBmpSpec S;
    S.Width = 13;  // odd widths exercise the packing and the row padding
    S.Height = -5;
    S.BitCount = Bits;
    const int Count = 1 << Bits;
    for (int I = 0; I < Count; ++I) S.Palette.insert(S.Palette.end(), {uint8_t(I * 3), uint8_t(255 - I), uint8_t(I * 7), 0});
    S.Pixel = [Count](int X, int Y) { return uint32_t((X + Y * 3) % Count); };
    const auto Bytes = MakeBmp(S);
    TBitmap B;
    B.LoadFromBytes(Bytes.data(), Bytes.size());
    ASSERT_EQ(B.Width(), 13);
    ASSERT_EQ(B.Height(), 5);
    for (int Y = 0; Y < 5; ++Y)
      for (int X = 0; X < 13; ++X) {
        const int I = (X + Y * 3) % Count;
        ASSERT_EQ(B.GetPixel(X, Y), RGB(uint8_t(I * 7), uint8_t(255 - I), uint8_t(I * 3))) << X << "," << Y;
      }
  }
}

TEST(BmpReader, TrueColourFilesInBothRowOrdersAndHeaderSizes) {
  struct TCase {
    const char* Name;
    int Bits;
    int Height;
    uint32_t HeaderSize;
    TPixelFormat Format;
  };
  const TCase Cases[] = {
      {"24 bottom-up", 24, 7, 40, pf24bit},   {"24 top-down", 24, -7, 40, pf24bit},
      {"32 bottom-up", 32, 7, 40, pf32bit},   {"32 top-down", 32, -7, 40, pf32bit},
      {"24 V4 header", 24, 7, 108, pf24bit},  {"32 V5 header", 32, -7, 124, pf32bit},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    TBmpSpec S;
    S.Width = 5;  // 15 bytes a 24-bit row: one byte of padding
    S.Height = C.Height;
    S.BitCount = C.Bits;
    S.HeaderSize = C.HeaderSize;
    const auto Bytes = MakeBmp(S);
    TBitmap B;
    B.LoadFromBytes(Bytes.data(), Bytes.size());
    ASSERT_EQ(B.Width(), 5);
    ASSERT_EQ(B.Height(), 7);
    EXPECT_EQ(B.PixelFormat(), C.Format);
    EXPECT_EQ(B.Palette(), nullptr);
    EXPECT_FALSE(B.PaletteModified());
    for (int Y = 0; Y < 7; ++Y)
      for (int X = 0; X < 5; ++X) ASSERT_EQ(Stored(B, X, Y), S.Pixel(X, Y) & 0xFFFFFF) << X << "," << Y;
  }
}

TEST(BmpReader, BitFieldMasksAreHonoured) {
  // 16-bit 5-6-5 with masks after a 40-byte header; 32-bit with the channels swapped round.
  TBmpSpec S16;
  S16.BitCount = 16;
  S16.Compression = 3;
  S16.Masks = {0xF800, 0x07E0, 0x001F};
  S16.Pixel = [](int X, int Y) { return uint32_t((31 << 11) * (X == 0) | (63 << 5) * (Y == 0) | (X == 2 ? 16 : 0)); };
  auto Bytes = MakeBmp(S16);
  TBitmap B;
  B.LoadFromBytes(Bytes.data(), Bytes.size());
  EXPECT_EQ(B.PixelFormat(), pf16bit);
  EXPECT_EQ(B.GetPixel(0, 1), RGB(255, 0, 0));
  EXPECT_EQ(B.GetPixel(1, 0), RGB(0, 255, 0));
  EXPECT_EQ(B.GetPixel(2, 1), RGB(0, 0, 132));  // 16 of 31, widened by repeating its bits
  EXPECT_EQ(B.GetPixel(0, 0), RGB(255, 255, 0));

  TBmpSpec S32;
  S32.BitCount = 32;
  S32.Compression = 3;
  S32.HeaderSize = 108;  // masks inside the header
  S32.Masks = {0x000000FF, 0x0000FF00, 0x00FF0000};
  S32.Pixel = [](int X, int Y) { return uint32_t(X * 50) | (uint32_t(Y * 70) << 8) | (7u << 16); };
  Bytes = MakeBmp(S32);
  B.LoadFromBytes(Bytes.data(), Bytes.size());
  EXPECT_EQ(B.GetPixel(3, 2), RGB(150, 140, 7));
}

TEST(BmpReader, TruncatedAndLyingFilesAreRefusedWithAReason) {
  TBmpSpec Good;
  Good.Width = 8;
  Good.Height = 4;
  Good.BitCount = 8;
  Good.Palette = GreyPalette(256);
  const auto GoodBytes = MakeBmp(Good);
  struct TCase {
    const char* Name;
    std::function<std::vector<uint8_t>()> Make;
    const char* Reason;  // part of the message
  };
  auto With = [&](std::function<void(TBmpSpec&)> Change) {
    return [=] { TBmpSpec S = Good; Change(S); return MakeBmp(S); };
  };
  auto Patch = [&](size_t At, uint32_t Value) { return [=] { auto B = GoodBytes; Put32(B, At, Value); return B; }; };
  auto Cut = [&](size_t Keep) { return [=] { return std::vector<uint8_t>(GoodBytes.begin(), GoodBytes.begin() + Keep); }; };
  const TCase Cases[] = {
      {"only the signature", Cut(2), "too short"},
      {"cut inside the info header", Cut(30), "truncated"},
      {"cut inside the palette", Cut(14 + 40 + 500), "truncated"},
      {"cut inside the pixels", Cut(GoodBytes.size() - 9), "truncated"},
      {"file shorter than its header says", With([](TBmpSpec& S) { S.FileSizeField = 100000; }), "truncated"},
      {"pixel offset past the end", With([](TBmpSpec& S) { S.OffsetField = 5000; }), "offset"},
      {"pixel offset into the headers", With([](TBmpSpec& S) { S.OffsetField = 20; }), "offset"},
      {"pixel offset leaves too few bytes", With([](TBmpSpec& S) { S.OffsetField = 14 + 40 + 1024 + 16; }), "truncated"},
      {"palette count too large", With([](TBmpSpec& S) { S.ColorsUsed = 100000; }), "palette"},
      {"palette over the pixels", With([](TBmpSpec& S) { S.Palette = GreyPalette(16); S.ColorsUsed = 256; }), "palette"},
      {"zero width", With([](TBmpSpec& S) { S.Width = 0; }), "width"},
      {"zero height", With([](TBmpSpec& S) { S.Height = 0; }), "height"},
      {"run-length compressed", With([](TBmpSpec& S) { S.Compression = 1; }), "compressed"},
      {"odd pixel depth", With([](TBmpSpec& S) { S.BitCount = 7; }), "depth"},
      {"core header", With([](TBmpSpec& S) { S.HeaderSize = 12; }), "not supported"},
      {"header larger than the file", Patch(14, 100000), "header"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    const auto Bytes = C.Make();
    TBitmap B(2, 2);
    B.SetPixel(1, 1, clRed);
    try {
      B.LoadFromBytes(Bytes.data(), Bytes.size());
      ADD_FAILURE() << "accepted";
    } catch (const EInvalidGraphic& E) {
      EXPECT_EQ(E.Message().rfind("BMP: ", 0), 0u) << E.Message();
      EXPECT_NE(E.Message().find(C.Reason), std::string::npos) << E.Message();
    }
    // A refused file leaves the bitmap as it was.
    EXPECT_EQ(B.Width(), 2);
    EXPECT_EQ(B.GetPixel(1, 1), clRed);
  }
}

TEST(BmpReader, HugeDimensionsAreRefusedBeforeAllocating) {
  // Headers only: a reader that allocated first would need gigabytes.
  const std::pair<int32_t, int32_t> Sizes[] = {{100000, 1}, {1, -100000}, {16000, 16000}, {int32_t(0x80000000), 1}, {1, int32_t(0x80000000)}};
  for (auto [W, H] : Sizes) {
    SCOPED_TRACE(testing::Message() << W << " x " << H);
    TBmpSpec S;
    S.Width = 1;
    S.Height = 1;
    auto Bytes = MakeBmp(S);
    Put32(Bytes, 18, uint32_t(W));
    Put32(Bytes, 22, uint32_t(H));
    TBitmap B;
    EXPECT_THROW(B.LoadFromBytes(Bytes.data(), Bytes.size()), EInvalidGraphic);
  }
}

TEST(BmpReader, EveryTruncationOfAValidFileIsRefused) {
  // Cut at every length: each must give a clean refusal, as the header's file size tells (the
  // sanitizer build checks that no byte past the end is read).
  TBmpSpec S;
  S.Width = 3;
  S.Height = 2;
  S.BitCount = 4;
  S.Palette = GreyPalette(16);
  const auto Bytes = MakeBmp(S);
  for (size_t N = 0; N < Bytes.size(); ++N) {
    std::vector<uint8_t> Part(Bytes.begin(), Bytes.begin() + N);
    TBitmap B;
    EXPECT_THROW(B.LoadFromBytes(Part.data(), Part.size()), EInvalidGraphic) << N << " bytes";
  }
}

}  // namespace
