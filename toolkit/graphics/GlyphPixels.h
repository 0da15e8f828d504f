// Putting rendered glyphs and text rules into a 32-bit target: shared by the text engine's
// drawing at factor 1 and at device scale.
#pragma once
#include <algorithm>
#include <cstdint>

#include "toolkit/core/Types.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/graphics/FontEngine.h"

namespace GlyphPixels {

inline uint32_t ToPixel(TColor C) {
  C = ColorToRGB(C);
  return uint32_t(GetBValue(C)) | (uint32_t(GetGValue(C)) << 8) | (uint32_t(GetRValue(C)) << 16);
}

// Blends a glyph's coverage in one colour into the target, inside Box only.
inline void BlendGlyph(TBitmap& Target, const TRect& Box, int GX, int GY, const TGlyph& G, uint32_t Pixel) {
  const TRect Area = Bounds(GX, GY, G.Width, G.Rows).Intersect(Box);
  if (Area.IsEmpty()) return;
  const uint32_t SB = Pixel & 0xFF, SG = (Pixel >> 8) & 0xFF, SR = (Pixel >> 16) & 0xFF;
  for (int Y = Area.Top; Y < Area.Bottom; ++Y) {
    const uint8_t* Cov = G.Coverage.data() + size_t(Y - GY) * G.Width + (Area.Left - GX);
    uint32_t* Out = Target.Pixels() + size_t(Y) * Target.Width() + Area.Left;
    for (int I = 0; I < Area.Width(); ++I) {
      const uint32_t A = Cov[I];
      if (A == 0) continue;
      if (A == 255) {
        Out[I] = Pixel;
        continue;
      }
      const uint32_t D = Out[I], Inv = 255 - A;
      const uint32_t B = ((D & 0xFF) * Inv + SB * A + 127) / 255;
      const uint32_t Gr = (((D >> 8) & 0xFF) * Inv + SG * A + 127) / 255;
      const uint32_t R = (((D >> 16) & 0xFF) * Inv + SR * A + 127) / 255;
      Out[I] = B | (Gr << 8) | (R << 16);
    }
  }
}

inline void FillRows(TBitmap& Target, const TRect& Box, const TRect& R, uint32_t Pixel) {
  const TRect Area = R.Intersect(Box);
  for (int Y = Area.Top; Y < Area.Bottom; ++Y)
    std::fill_n(Target.Pixels() + size_t(Y) * Target.Width() + Area.Left, Area.Width(), Pixel);
}

}  // namespace GlyphPixels
