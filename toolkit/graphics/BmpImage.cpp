/*
 * Decodes an uncompressed or bit-field BMP from memory into a TBitmap. ReadBmp works in two
 * stages: it first checks headers, masks, palette and pixel extent against the real number of
 * bytes, throwing EInvalidGraphic through Fail, and only then resizes the bitmap and converts the
 * rows. The conversion loops therefore do no bounds checks of their own and depend on everything
 * checked before them. Palette pixels go through a lookup table, bit-field pixels through a
 * TChannel per colour, and the fourth byte of each result is 0.
 */
#include "toolkit/graphics/BmpImage.h"

#include <string>

#include "toolkit/core/Exceptions.h"
#include "toolkit/graphics/Bitmap.h"

namespace {

// It never returns, so code after a check may rely on the condition, and switch cases ending in it
// need no break.
[[noreturn]] void Fail(const std::string& Reason) { throw EInvalidGraphic("BMP: " + Reason); }

// Values are put together byte by byte because fields may lie at any alignment; the result does
// not depend on the host's byte order.
uint32_t U32(const uint8_t* P) { return uint32_t(P[0]) | (uint32_t(P[1]) << 8) | (uint32_t(P[2]) << 16) | (uint32_t(P[3]) << 24); }
uint16_t U16(const uint8_t* P) { return uint16_t(P[0] | (P[1] << 8)); }

constexpr uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_JPEG = 4, BI_PNG = 5,
                   BI_ALPHABITFIELDS = 6;
constexpr size_t FileHeaderSize = 14;
constexpr uint32_t InfoHeaderSize = 40;

// One colour channel of a bit-field pixel: where it sits and how to widen it to eight bits.
struct TChannel {
  uint32_t Mask = 0;
  int Shift = 0;
  int Bits = 0;
  uint8_t Get(uint32_t Pixel) const {
    // A colour without a mask reads as 0.
    if (Bits == 0) return 0;
    uint32_t V = (Pixel & Mask) >> Shift;
    if (Bits >= 8) return uint8_t(V >> (Bits - 8));
    // Replicate the value's bits downwards so that full intensity becomes 255.
    uint32_t R = 0;
    int Filled = 0;
    // A 5-bit 31 becomes 1023 after two rounds (10 bits) and 255 after dropping the lowest two; 16
    // becomes 528 and then 132.
    for (; Filled < 8; Filled += Bits) R = (R << Bits) | V;
    return uint8_t(R >> (Filled - 8));
  }
};

// Finds the run of set bits: 0x07E0 gives Shift 5 and Bits 6. An empty mask is accepted and leaves
// Bits at 0.
TChannel MakeChannel(uint32_t Mask, const char* Name) {
  TChannel C;
  C.Mask = Mask;
  if (!Mask) return C;
  while (!((Mask >> C.Shift) & 1)) ++C.Shift;
  while (C.Shift + C.Bits < 32 && ((Mask >> (C.Shift + C.Bits)) & 1)) ++C.Bits;
  // Anything left above the first run makes the two sides differ: 0x0F0F has a first run of four
  // bits, and 0x0F0F is not 0x0F. The 32-bit case stands apart because shifting a 32-bit value by
  // 32 is undefined.
  if ((Mask >> C.Shift) != ((C.Bits == 32) ? 0xFFFFFFFFu : ((1u << C.Bits) - 1)))
    Fail(std::string("the ") + Name + " bit mask is not one run of bits");
  return C;
}

}  // namespace

bool IsBmpSignature(const uint8_t* Data, size_t Size) { return Data && Size >= 2 && Data[0] == 'B' && Data[1] == 'M'; }

void ReadBmp(TBitmap& Bitmap, const uint8_t* Data, size_t Size) {
  if (!IsBmpSignature(Data, Size)) Fail("the data does not start with \"BM\"");
  // The four extra bytes are the info header's size field, read just below.
  if (Size < FileHeaderSize + 4) Fail("the file is too short for its headers (" + std::to_string(Size) + " bytes)");
  const uint32_t FileSize = U32(Data + 2);
  const uint32_t PixelOffset = U32(Data + 10);
  const uint32_t HeaderSize = U32(Data + 14);
  // A declared size of 0 is tolerated, and so are extra bytes at the end; later checks use Size,
  // not this field.
  if (FileSize != 0 && FileSize > Size)
    Fail("the file is truncated: its header says " + std::to_string(FileSize) + " bytes, there are " + std::to_string(Size));
  if (HeaderSize == 12) Fail("OS/2 1.x bitmaps (12-byte core header) are not supported");
  if (HeaderSize < InfoHeaderSize) Fail("unknown info header size " + std::to_string(HeaderSize));
  // The sum is 64-bit so that a huge HeaderSize cannot wrap round. Together with the 40-byte
  // minimum this makes all the Info fields below readable.
  if (uint64_t(FileHeaderSize) + HeaderSize > Size) Fail("the info header runs past the end of the file");
  const uint8_t* Info = Data + FileHeaderSize;

  // Both sides are read as signed 32-bit numbers but kept in 64 bits, so that negating the lowest
  // height and multiplying the sides cannot overflow.
  const int64_t Width = int32_t(U32(Info + 4));
  const int64_t RawHeight = int32_t(U32(Info + 8));
  const int BitCount = U16(Info + 14);
  const uint32_t Compression = U32(Info + 16);
  const uint32_t ColorsUsed = U32(Info + 32);

  if (Width <= 0) Fail("invalid width " + std::to_string(Width));
  if (RawHeight == 0) Fail("invalid height 0");
  // A negative height means the rows are stored top first; otherwise the bottom row comes first.
  const bool TopDown = RawHeight < 0;
  const int64_t Height = TopDown ? -RawHeight : RawHeight;
  if (Width > MaxImageSide || Height > MaxImageSide || Width * Height > MaxImagePixels)
    Fail("the image is too large (" + std::to_string(Width) + " x " + std::to_string(Height) + ")");

  switch (Compression) {
    case BI_RGB: case BI_BITFIELDS: case BI_ALPHABITFIELDS: break;
    case BI_RLE8: case BI_RLE4: Fail("run-length compressed bitmaps are not supported");
    case BI_JPEG: case BI_PNG: Fail("bitmaps holding JPEG or PNG data are not supported");
    default: Fail("unknown compression " + std::to_string(Compression));
  }
  const bool Masked = Compression != BI_RGB;
  switch (BitCount) {
    case 1: case 4: case 8: case 24:
      if (Masked) Fail("bit-field masks need 16 or 32 bits a pixel, not " + std::to_string(BitCount));
      break;
    case 16: case 32: break;
    default: Fail("unsupported pixel depth of " + std::to_string(BitCount) + " bits");
  }

  if (PixelOffset < FileHeaderSize + uint64_t(HeaderSize)) Fail("the pixel data offset " + std::to_string(PixelOffset) + " points into the headers");
  if (PixelOffset >= Size) Fail("the pixel data offset " + std::to_string(PixelOffset) + " lies past the end of the file");

  // What follows the info header: bit-field masks (when the header is the short one), then the
  // palette.
  uint64_t Pos = uint64_t(FileHeaderSize) + HeaderSize;
  uint32_t Masks[4] = {0, 0, 0, 0};
  if (Masked) {
    const int Count = Compression == BI_ALPHABITFIELDS ? 4 : 3;
    const uint8_t* From;
    // A longer header holds the masks itself, right after its first 40 bytes, and Pos is already
    // past them. With the 40-byte header they follow it, so three masks move Pos from 54 to 66.
    if (HeaderSize >= InfoHeaderSize + 4 * Count) {
      From = Info + InfoHeaderSize;
    } else {
      if (Pos + 4 * Count > Size) Fail("the bit-field masks run past the end of the file");
      From = Data + Pos;
      Pos += 4 * Count;
    }
    // A fourth mask is read only to step over it; no channel is made from it.
    for (int I = 0; I < Count; ++I) Masks[I] = U32(From + 4 * I);
  } else if (BitCount == 16) {
    // Without masks, 16-bit pixels have five bits a colour and the top bit is unused.
    Masks[0] = 0x7C00; Masks[1] = 0x03E0; Masks[2] = 0x001F;
  } else if (BitCount == 32) {
    Masks[0] = 0xFF0000; Masks[1] = 0xFF00; Masks[2] = 0xFF;
  }

  TPalette Palette;
  uint32_t Lookup[256] = {};  // entries the palette lacks stay black
  if (BitCount <= 8) {
    const uint32_t MaxColors = 1u << BitCount;
    if (ColorsUsed > MaxColors)
      Fail("the palette claims " + std::to_string(ColorsUsed) + " colours, " + std::to_string(BitCount) + "-bit pixels allow " + std::to_string(MaxColors));
    // A count of 0 means the full palette: 16 entries for 4-bit pixels, so with a 40-byte header
    // the palette ends at 54 + 64 = 118.
    const uint32_t Count = ColorsUsed ? ColorsUsed : MaxColors;
    const uint64_t End = Pos + uint64_t(Count) * 4;
    if (End > Size) Fail("the palette runs past the end of the file");
    if (End > PixelOffset) Fail("the palette runs into the pixel data");
    Palette.Entries.reserve(Count);
    for (uint32_t I = 0; I < Count; ++I) {
      const uint8_t* E = Data + Pos + 4 * I;
      // The palette keeps each entry as a TColor, while Lookup holds the same colour in the
      // bitmap's own pixel order, ready to be stored.
      Palette.Entries.push_back(RGB(E[2], E[1], E[0]));
      Lookup[I] = uint32_t(E[0]) | (uint32_t(E[1]) << 8) | (uint32_t(E[2]) << 16);
    }
  }

  // Rows are padded to whole groups of four bytes, but the last one needs only its pixels: three
  // 24-bit pixels take 9 bytes in a stride of 12.
  const uint64_t Stride = ((uint64_t(Width) * BitCount + 31) / 32) * 4;
  const uint64_t LastRow = (uint64_t(Width) * BitCount + 7) / 8;
  // The last row's padding may be missing; its pixels may not.
  if (PixelOffset + Stride * uint64_t(Height - 1) + LastRow > Size)
    Fail("the pixel data is truncated: " + std::to_string(Width) + " x " + std::to_string(Height) + " pixels need " +
         std::to_string(Stride * Height) + " bytes from offset " + std::to_string(PixelOffset) + ", the file has " + std::to_string(Size));

  TChannel R, G, B;
  if (BitCount == 16 || BitCount == 32) {
    R = MakeChannel(Masks[0], "red");
    G = MakeChannel(Masks[1], "green");
    B = MakeChannel(Masks[2], "blue");
  }
  // With these masks a pixel already has the bitmap's layout, so clearing its fourth byte replaces
  // the work per channel.
  const bool Standard32 = BitCount == 32 && Masks[0] == 0xFF0000 && Masks[1] == 0xFF00 && Masks[2] == 0xFF;

  // All checks that reject a file lie above, so a refused file leaves Bitmap untouched. Going
  // through 0 by 0 drops the old pixels, which SetSize would otherwise carry over.
  Bitmap.SetSize(0, 0);
  Bitmap.SetSize(int(Width), int(Height));
  const int W = int(Width);
  for (int64_t Row = 0; Row < Height; ++Row) {
    const uint8_t* In = Data + PixelOffset + Stride * uint64_t(Row);
    // In a bottom-up image of 10 rows, stored row 0 becomes row 9.
    const int OutRow = int(TopDown ? Row : Height - 1 - Row);
    uint32_t* Out = reinterpret_cast<uint32_t*>(Bitmap.ScanLine(OutRow));
    switch (BitCount) {
      case 1:
        // The leftmost pixel is the highest bit: X 10 is in byte 1, shifted down by 5.
        for (int X = 0; X < W; ++X) Out[X] = Lookup[(In[X >> 3] >> (7 - (X & 7))) & 1];
        break;
      case 4:
        // The even pixel of each pair sits in the upper four bits.
        for (int X = 0; X < W; ++X) Out[X] = Lookup[(In[X >> 1] >> ((X & 1) ? 0 : 4)) & 0x0F];
        break;
      case 8:
        for (int X = 0; X < W; ++X) Out[X] = Lookup[In[X]];
        break;
      case 24:
        for (int X = 0; X < W; ++X, In += 3) Out[X] = uint32_t(In[0]) | (uint32_t(In[1]) << 8) | (uint32_t(In[2]) << 16);
        break;
      case 16:
        for (int X = 0; X < W; ++X, In += 2) {
          uint32_t P = U16(In);
          Out[X] = uint32_t(B.Get(P)) | (uint32_t(G.Get(P)) << 8) | (uint32_t(R.Get(P)) << 16);
        }
        break;
      case 32:
        if (Standard32) {
          for (int X = 0; X < W; ++X, In += 4) Out[X] = U32(In) & 0xFFFFFF;
        } else {
          for (int X = 0; X < W; ++X, In += 4) {
            uint32_t P = U32(In);
            Out[X] = uint32_t(B.Get(P)) | (uint32_t(G.Get(P)) << 8) | (uint32_t(R.Get(P)) << 16);
          }
        }
        break;
    }
  }
  switch (BitCount) {
    case 1: Bitmap.SetPixelFormat(pf1bit); break;
    case 4: Bitmap.SetPixelFormat(pf4bit); break;
    case 8: Bitmap.SetPixelFormat(pf8bit); break;
    // Only the width of green tells the two apart: six bits report pf16bit, any other masks
    // pf15bit.
    case 16: Bitmap.SetPixelFormat(G.Bits == 6 ? pf16bit : pf15bit); break;
    case 24: Bitmap.SetPixelFormat(pf24bit); break;
    default: Bitmap.SetPixelFormat(pf32bit); break;
  }
  if (!Palette.Entries.empty()) Bitmap.SetPalette(std::move(Palette));
}
