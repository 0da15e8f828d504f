// Fuzzes the BMP reader through TBitmap::LoadFromBytes, the way pictures load. Beyond crashes
// and sanitizer reports it checks the reader's promises: a refused file leaves the bitmap as it
// was and says "BMP: " why; an accepted one has a size within the limits, no more pixels than
// its bytes can hold at the depth it reports, a palette only at 1, 4 and 8 bits with at most
// 2^bits entries, and the fourth byte of every pixel 0.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "toolkit/core/Exceptions.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/BmpImage.h"

namespace {

void Check(bool Condition) {
  if (!Condition) std::abort();
}

int BitsOf(TPixelFormat Format) {
  switch (Format) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf15bit: case pf16bit: return 16;
    case pf24bit: return 24;
    case pf32bit: return 32;
    case pfDevice: break;
  }
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TBitmap Bitmap(1, 1);
  Bitmap.SetPixel(0, 0, clRed);
  try {
    Bitmap.LoadFromBytes(Data, Size);
  } catch (const EInvalidGraphic& E) {
    Check(E.Message().rfind("BMP: ", 0) == 0);
    Check(Bitmap.Width() == 1 && Bitmap.Height() == 1 && Bitmap.GetPixel(0, 0) == clRed);
    return 0;
  }
  const int W = Bitmap.Width(), H = Bitmap.Height();
  Check(W >= 1 && H >= 1 && W <= MaxImageSide && H <= MaxImageSide && int64_t(W) * H <= MaxImagePixels);
  const int Bits = BitsOf(Bitmap.PixelFormat());
  Check(Bits != 0);
  Check(uint64_t(W) * uint64_t(H) * uint64_t(Bits) <= 8 * uint64_t(Size));
  if (const TPalette* Palette = Bitmap.Palette()) {
    Check(Bits <= 8 && !Palette->Entries.empty() && Palette->Entries.size() <= (1u << Bits));
    Check(Bitmap.PaletteModified());
  }
  const uint32_t* Pixels = Bitmap.Pixels();
  for (size_t I = 0; I < size_t(W) * size_t(H); ++I) Check((Pixels[I] >> 24) == 0);
  return 0;
}
