// LiteralBlendRing: the ring blend written out plainly, one pixel at a time in extended
// precision, rounding to float exactly where the ring's arithmetic rounds. It is slow on
// purpose and shares nothing with BlendRing: the tests hold BlendRing to it bit for bit, and
// the ring benchmark measures against it.
#pragma once
#include <cmath>
#include <cstdint>

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Color.h"

// Steps up to the profile for the pixel at (Col, Row) of a ring whose last column and row are
// MaxX and MaxY: false outside the ellipse, else the profile p and whether it lies in the band.
inline bool LiteralRingPoint(int Col, int Row, int MaxX, int MaxY, float& p, bool& Band) {
  const float sx = float(2.0L / static_cast<long double>(MaxX));
  const float sy = float(2.0L / static_cast<long double>(MaxY));
  const float x = float(static_cast<long double>(Col) * static_cast<long double>(sx) - 1.0L);
  const float y = float(static_cast<long double>(Row) * static_cast<long double>(sy) - 1.0L);
  const float d = float(static_cast<long double>(x) * static_cast<long double>(x) +
                        static_cast<long double>(y) * static_cast<long double>(y));
  if (static_cast<long double>(d) >= 1.0L) return false;
  Band = !(static_cast<long double>(d) < 0.5929L);
  if (!Band) {
    p = 0.16f;
  } else {
    const float r = float(sqrtl(static_cast<long double>(d)));
    p = float(1.0L - 8.0L * fabsl(static_cast<long double>(r) - 0.875L));
  }
  return true;
}

inline void LiteralBlendRing(TBitmap* Bitmap, int MaxX, int MaxY, float Strength, TColor Color, bool WhiteCore) {
  const long double Colour[3] = {static_cast<long double>((Color >> 16) & 0xFF),
                                 static_cast<long double>((Color >> 8) & 0xFF),
                                 static_cast<long double>(Color & 0xFF)};
  for (int Row = 0; Row <= MaxY; ++Row) {
    uint8_t* Line = Bitmap->ScanLine(Row);
    for (int Col = 0; Col <= MaxX; ++Col) {
      float p;
      bool Band;
      if (!LiteralRingPoint(Col, Row, MaxX, MaxY, p, Band)) continue;
      uint8_t* Pixel = Line + 4 * Col;
      uint8_t Base[4] = {Pixel[0], Pixel[1], Pixel[2], Pixel[3]};
      if (Band && WhiteCore) {
        p = float(2.0L * static_cast<long double>(p));
        if (static_cast<long double>(p) > 1.0L) {
          Base[0] = Base[1] = Base[2] = 255;
          Base[3] = 0;
          p = float(2.0L - static_cast<long double>(p));
        }
      }
      const float a = float(static_cast<long double>(p) * static_cast<long double>(Strength));
      const float k = float(1.0L - static_cast<long double>(a));
      for (int C = 0; C < 3; ++C) {
        const long double Value = static_cast<long double>(k) * Base[C] + static_cast<long double>(a) * Colour[C];
        Pixel[C] = uint8_t(static_cast<long long>(nearbyintl(Value)) & 0xFF);
      }
      Pixel[3] = Base[3];
    }
  }
}
