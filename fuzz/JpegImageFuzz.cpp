// Fuzzes the JPEG loader (TJPEGImage::LoadFromBytes over libjpeg-turbo, which is not itself
// instrumented: the fuzzer is guided by our side of it, the error, progress and marker
// handling). Beyond crashes and sanitizer reports it checks the loader's promises: a refused
// file leaves the image as it was and says "JPEG: " why; an accepted one has a size within the
// limits, the fourth byte of every pixel 0, a density unit the header allows, and an ICC profile
// no larger than the file.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "toolkit/core/Exceptions.h"
#include "toolkit/graphics/BmpImage.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/JpegImage.h"

namespace {

void Check(bool Condition) {
  if (!Condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TJPEGImage Image;
  int Changes = 0;
  Image.OnChange = [&Changes](TObject*) { ++Changes; };
  try {
    Image.LoadFromBytes(Data, Size);
  } catch (const EInvalidGraphic& E) {
    Check(E.Message().rfind("JPEG: ", 0) == 0);
    Check(Image.Empty() && Image.IccProfile().empty() && Changes == 0);
    return 0;
  }
  const int W = Image.Width(), H = Image.Height();
  Check(W >= 1 && H >= 1 && W <= MaxImageSide && H <= MaxImageSide && int64_t(W) * H <= MaxImagePixels);
  Check(Changes == 1);
  Check(Image.IccProfile().size() < Size);
  Check(Image.DensityUnit() >= duNone && Image.DensityUnit() <= duDotsPerCm);
  // Drawn whole, cut by the target's edges, and stretched: every pixel widens with its fourth
  // byte 0, and nothing is written outside the target.
  TBitmap Target(33, 21);
  Target.Canvas().Draw(-W / 2, -H / 2, &Image);
  Target.Canvas().StretchDraw(Rect(3, 2, 30, 19), &Image);
  for (size_t I = 0; I < size_t(33) * 21; ++I) Check((Target.Pixels()[I] >> 24) == 0);
  return 0;
}
