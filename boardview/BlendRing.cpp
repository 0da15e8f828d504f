#include "boardview/BlendRing.h"

#include <cmath>
#include <cstdint>

// Each pixel gets, per colour byte, round_half_even(k * base + a * colour) with a and k floats:
// a = float(p * Strength), k = float(1 - a), all formed in extended precision. For a Strength
// in [0, 1] that is done here exactly with integers; the reasoning:
//   - p * Strength is a product of two floats, exact in double as in extended precision, so
//     rounding it to float once gives the same a. With a in [0, 1], k is a multiple of 2^-24:
//     a float of [0.5, 1] is, and a smaller k means a > 0.5, where 1 - a is exact.
//   - If a >= 2^-10, a is a multiple of 2^-33 (24 significant bits from 2^-10 down), so 1 - a
//     is exact in double and k comes out as in extended precision. k * base + a * colour is
//     then a multiple of 2^-33 below 2^9: exact in extended precision, and exactly the integer
//     (K * base + A * colour) / 2^33 with K = k * 2^33 and A = a * 2^33, which we round to
//     nearest with ties to even in integers.
//   - If a < 2^-10, k is within a + 2^-25 of 1, so the exact blend lies within
//     255 (2a + 2^-25) < 0.4981 of base: it rounds to base, whatever rounding came before.
// Other strengths take the plain extended-precision way.

namespace {

constexpr int FixedBits = 33;
constexpr uint64_t FixedOne = uint64_t(1) << FixedBits;
constexpr float TinyA = 0x1p-10f;

// X / 2^33 rounded to the nearest integer, ties to even: adding one less than a half rounds
// ties down, and the quotient's low bit adds the missing one to ties of odd quotients.
inline uint8_t RoundFixed(uint64_t X) {
  return uint8_t((X + (FixedOne / 2 - 1) + ((X >> FixedBits) & 1)) >> FixedBits);
}

// The profile this look uses at a band pixel; White tells that the white core replaces the
// pixel. Doubling a float is exact, and so is 2 - p for p in (1, 2], as in extended precision.
inline float LookProfile(float P, bool WhiteCore, bool& White) {
  White = false;
  if (!WhiteCore) return P;
  const float Doubled = P * 2.0f;
  if (Doubled > 1.0f) {
    White = true;
    return 2.0f - Doubled;
  }
  return Doubled;
}

// The blend weights a and k of one profile value, as multiples of 2^-33.
struct TFixedWeights {
  uint64_t A = 0;
  uint64_t K = FixedOne;
};

inline TFixedWeights WeightsFor(float P, float Strength) {
  const float A = float(double(P) * double(Strength));
  if (!(A >= TinyA)) return {};
  const float K = float(1.0 - double(A));
  return {uint64_t(int64_t(double(A) * double(FixedOne))), uint64_t(int64_t(double(K) * double(FixedOne)))};
}

// The look's colour, byte by byte in the pixel's order (blue, green, red).
struct TColour {
  uint64_t C[3];
  explicit TColour(TColor Color)
      : C{uint64_t(Color >> 16) & 0xFF, uint64_t(Color >> 8) & 0xFF, uint64_t(Color) & 0xFF} {}
};

void BlendBandExact(uint8_t* Pixel, std::span<const float> Band, float Strength, const TColour& Colour,
                    bool WhiteCore) {
  for (float BandP : Band) {
    bool White;
    const TFixedWeights W = WeightsFor(LookProfile(BandP, WhiteCore, White), Strength);
    if (White) {
      const uint64_t WhiteBase = W.K * 255;
      Pixel[0] = RoundFixed(WhiteBase + W.A * Colour.C[0]);
      Pixel[1] = RoundFixed(WhiteBase + W.A * Colour.C[1]);
      Pixel[2] = RoundFixed(WhiteBase + W.A * Colour.C[2]);
      Pixel[3] = 0;
    } else {
      Pixel[0] = RoundFixed(W.K * Pixel[0] + W.A * Colour.C[0]);
      Pixel[1] = RoundFixed(W.K * Pixel[1] + W.A * Colour.C[1]);
      Pixel[2] = RoundFixed(W.K * Pixel[2] + W.A * Colour.C[2]);
    }
    Pixel += 4;
  }
}

// The inner disc has one profile value, so its weights and a * colour hold throughout. A large
// disc is blended through a table of the 256 results per colour byte, made for the look.
class TDiscBlend {
 public:
  TDiscBlend(float Strength, const TColour& Colour, size_t DiscPixels) {
    const TFixedWeights W = WeightsFor(TRingProfile::DiscProfile, Strength);
    FK = W.K;
    for (int C = 0; C < 3; ++C) FAColour[C] = W.A * Colour.C[C];
    FTabled = DiscPixels >= TableWorthFrom;
    if (FTabled)
      for (int C = 0; C < 3; ++C)
        for (int Base = 0; Base < 256; ++Base) FTable[C][Base] = RoundFixed(FK * uint64_t(Base) + FAColour[C]);
  }

  void Blend(uint8_t* Pixel, int Count) const {
    if (FTabled) {
      for (int I = 0; I < Count; ++I, Pixel += 4) {
        Pixel[0] = FTable[0][Pixel[0]];
        Pixel[1] = FTable[1][Pixel[1]];
        Pixel[2] = FTable[2][Pixel[2]];
      }
      return;
    }
    for (int I = 0; I < Count; ++I, Pixel += 4) {
      Pixel[0] = RoundFixed(FK * Pixel[0] + FAColour[0]);
      Pixel[1] = RoundFixed(FK * Pixel[1] + FAColour[1]);
      Pixel[2] = RoundFixed(FK * Pixel[2] + FAColour[2]);
    }
  }

 private:
  // Filling the table costs about as much as blending this many pixels directly.
  static constexpr size_t TableWorthFrom = 512;
  uint64_t FK;
  uint64_t FAColour[3];
  bool FTabled;
  uint8_t FTable[3][256];
};

void BlendRowExact(uint8_t* Pixel, const TRingRow& Row, const TDiscBlend& Disc, float Strength,
                   const TColour& Colour, bool WhiteCore) {
  const int Left = Row.DiscFirst - Row.First;
  BlendBandExact(Pixel, Row.Band.first(size_t(Left)), Strength, Colour, WhiteCore);
  Disc.Blend(Pixel + Left * 4, Row.DiscCount);
  BlendBandExact(Pixel + (Left + Row.DiscCount) * 4, Row.Band.subspan(size_t(Left)), Strength, Colour, WhiteCore);
}

// Any other finite strength: the arithmetic as it stands, in extended precision.
void BlendPixelExtended(uint8_t* Pixel, float P, bool Band, float Strength, const TColour& Colour, bool WhiteCore) {
  bool White = false;
  if (Band) P = LookProfile(P, WhiteCore, White);
  const float A = float(static_cast<long double>(P) * Strength);
  const float K = float(1.0L - A);
  for (int C = 0; C < 3; ++C) {
    const long double Base = White ? 255 : Pixel[C];
    const long double Value =
        std::nearbyint(static_cast<long double>(K) * Base + static_cast<long double>(A) * Colour.C[C]);
    // The low 8 bits of the integer, negative ones in two's complement.
    long double Low = std::fmod(Value, 256.0L);
    if (Low < 0) Low += 256.0L;
    Pixel[C] = uint8_t(Low);
  }
  if (White) Pixel[3] = 0;
}

void BlendRowExtended(uint8_t* Pixel, const TRingRow& Row, float Strength, const TColour& Colour, bool WhiteCore) {
  size_t Band = 0;
  for (int Col = Row.First; Col < Row.First + Row.Count; ++Col, Pixel += 4) {
    if (Col >= Row.DiscFirst && Col < Row.DiscFirst + Row.DiscCount)
      BlendPixelExtended(Pixel, TRingProfile::DiscProfile, false, Strength, Colour, WhiteCore);
    else
      BlendPixelExtended(Pixel, Row.Band[Band++], true, Strength, Colour, WhiteCore);
  }
}

}  // namespace

void BlendRing(TBitmap* Bitmap, const TRingProfile& Profile, float Strength, TColor Color, bool WhiteCore) {
  if (!Bitmap || Profile.Empty() || !std::isfinite(Strength)) return;
  if (Bitmap->Width() <= Profile.MaxX() || Bitmap->Height() <= Profile.MaxY()) return;
  const TColour Colour(Color);
  const bool Exact = Strength >= 0.0f && Strength <= 1.0f;
  size_t DiscPixels = 0;
  for (int Row = 0; Row < Profile.RowCount(); ++Row) DiscPixels += size_t(Profile.Row(Row).DiscCount);
  const TDiscBlend Disc(Strength, Colour, Exact ? DiscPixels : 0);
  for (int Row = 0; Row < Profile.RowCount(); ++Row) {
    const TRingRow R = Profile.Row(Row);
    if (R.Count == 0) continue;
    uint8_t* Pixel = Bitmap->ScanLine(Row) + size_t(R.First) * 4;
    if (Exact)
      BlendRowExact(Pixel, R, Disc, Strength, Colour, WhiteCore);
    else
      BlendRowExtended(Pixel, R, Strength, Colour, WhiteCore);
  }
}

void BlendRing(TBitmap* Bitmap, int MaxX, int MaxY, float Strength, TColor Color, bool WhiteCore) {
  // Checked before the profile is worked out, which would otherwise be as large as the ring.
  if (!Bitmap || MaxX < 1 || MaxY < 1 || !std::isfinite(Strength)) return;
  if (Bitmap->Width() <= MaxX || Bitmap->Height() <= MaxY) return;
  BlendRing(Bitmap, TRingProfile(MaxX, MaxY), Strength, Color, WhiteCore);
}
