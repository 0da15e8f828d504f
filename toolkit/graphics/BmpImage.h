// The BMP reader. Reads uncompressed Windows bitmaps: an info header of 40 bytes or one of its
// larger successors (V4, V5), 1, 4 and 8 bits a pixel with a palette, 16 and 32 bits with or
// without bit-field masks, 24 bits; rows bottom-up (positive height) or top-down (negative).
// The bytes are untrusted: every size, offset and count is checked against the real byte count
// before it is used, and a file that is cut short or contradicts itself is refused with
// EInvalidGraphic("BMP: <reason>").
#pragma once
#include <cstddef>
#include <cstdint>

class TBitmap;

// Replaces Bitmap's image, size, pixel format and palette by the file's. Bitmap should be a
// fresh one: on failure it may be left half set (TBitmap::LoadFromBytes decodes aside).
void ReadBmp(TBitmap& Bitmap, const uint8_t* Data, size_t Size);

// Does Data start like a BMP file ("BM")?
bool IsBmpSignature(const uint8_t* Data, size_t Size);

// The largest image any reader accepts, in either direction and in all: bigger is refused
// before anything is allocated.
constexpr int MaxImageSide = 16384;
constexpr long long MaxImagePixels = 64LL * 1024 * 1024;
