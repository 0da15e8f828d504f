#include "boardview/RingProfile.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "toolkit/core/Exceptions.h"

// The ring's arithmetic is defined in 80-bit extended precision with rounding to 32-bit floats
// at fixed points; the results must match it bit for bit. Where a step below uses float
// arithmetic instead, the comment says why the result is the same.

namespace {

// The inner disc ends at radius 0.77; d belongs to it when below 0.5929 (as a long double). The
// float nearest 0.5929 lies below it, and the next float above it, so for a float d that is
// d <= 0.5929f.
static_assert(0.5929f < 0.5929L && std::bit_cast<float>(std::bit_cast<uint32_t>(0.5929f) + 1) > 0.5929L);
constexpr float InnerDiscSquared = 0.5929f;

// Maps pixel index I of 0 .. Max onto -1 .. 1 with the float step Step: I * Step - 1, worked
// out in extended precision and rounded to float once.
float Coordinate(int I, float Step) { return float(static_cast<long double>(I) * Step - 1.0L); }

// d = x^2 + y^2, summed in extended precision and rounded to float. The squares of floats are
// exact in double. Their sum rounded to double and then to float is the same float, unless the
// double sum lands exactly halfway between two floats: a halfway point is a double and a long
// double, so neither rounding steps over one; extended precision lands on one only from within
// half its step, and then the double sum lands on it as well. The rare halfway sums (and sums
// too small for a normal float, which never occur inside a ring) are summed again in extended
// precision.
float SquaredRadius(double XSquared, double YSquared) {
  const double Sum = XSquared + YSquared;
  // A double has 29 bits below the last bit of a float: halfway reads 1 and 28 zeros there.
  constexpr uint64_t BelowFloat = (uint64_t(1) << 29) - 1, Halfway = uint64_t(1) << 28;
  if ((std::bit_cast<uint64_t>(Sum) & BelowFloat) != Halfway && Sum >= 0x1p-126) return float(Sum);
  return float(static_cast<long double>(XSquared) + static_cast<long double>(YSquared));
}

// The profile of a pixel in the band, between the inner disc and the edge (0.5929 < d < 1).
float BandProfile(float D) {
  // A float square root is correctly rounded, and the extended root rounded to float is the
  // same: rounding twice is harmless for square roots once the first format has at least
  // 2 x 24 + 2 bits, and extended has 64.
  const float R = std::sqrt(D);
  // R lies in [0.77, 1], so R - 0.875 is exact (the operands are within a factor of two), the
  // product by 8 is exact, and 1 - 8 |R - 0.875| is a multiple of 2^-21 in [0, 1]: every step
  // is exact in float, as in extended precision.
  return 1.0f - 8.0f * std::fabs(R - 0.875f);
}

}  // namespace

TRingProfile::TRingProfile(int MaxX, int MaxY) : FMaxX(MaxX), FMaxY(MaxY) {
  if (MaxX < 1 || MaxY < 1) return;
  const long long Width = static_cast<long long>(MaxX) + 1, Height = static_cast<long long>(MaxY) + 1;
  if (Width * Height > MaxArea)
    throw EInvalidGraphic("A highlight ring of " + std::to_string(Width) + " x " +
                          std::to_string(Height) + " pixels is too large to draw");

  const float StepX = float(2.0L / MaxX), StepY = float(2.0L / MaxY);
  // x squared of every column: a float squared has 48 bits, so it is exact in a double.
  std::vector<double> XSquared(static_cast<size_t>(Width));
  for (int Col = 0; Col <= MaxX; ++Col) {
    const double X = Coordinate(Col, StepX);
    XSquared[size_t(Col)] = X * X;
  }

  FRows.resize(static_cast<size_t>(Height));
  // The band covers about a third of the area (0.41 of an ellipse's 0.79), plus its rim.
  FBand.reserve(static_cast<size_t>(Width * Height * 7 / 20 + 2 * (Width + Height)));
  std::vector<float> D(static_cast<size_t>(Width));
  for (int Row = 0; Row <= MaxY; ++Row) {
    const double Y = Coordinate(Row, StepY);
    const double YSquared = Y * Y;
    auto DAt = [&](int Col) { return D[size_t(Col)] = SquaredRadius(XSquared[size_t(Col)], YSquared); };
    TRowRun& Run = FRows[size_t(Row)];
    Run.Offset = FBand.size();
    // Along a row x grows, so x^2 falls and then rises, and d with it: rounding keeps order.
    // The pixels inside the ellipse are therefore one stretch of the row, the inner disc one
    // stretch of those, and both are found from their ends; the disc's inside is not worked
    // out at all, as every pixel of it has the same profile.
    int First = 0;
    while (First <= MaxX && DAt(First) >= 1.0f) ++First;
    if (First > MaxX) continue;
    int Last = MaxX;
    while (DAt(Last) >= 1.0f) --Last;
    int DiscFirst = First;
    while (DiscFirst <= Last && DAt(DiscFirst) > InnerDiscSquared) ++DiscFirst;
    int DiscLast = DiscFirst - 1;
    if (DiscFirst <= Last) {
      DiscLast = Last;
      while (DAt(DiscLast) > InnerDiscSquared) --DiscLast;
    }

    Run.First = First;
    Run.Count = Last - First + 1;
    Run.DiscFirst = DiscFirst;
    Run.DiscCount = DiscLast - DiscFirst + 1;
    FInside += size_t(Run.Count);
    for (int Col = First; Col < DiscFirst; ++Col) FBand.push_back(BandProfile(D[size_t(Col)]));
    for (int Col = DiscLast + 1; Col <= Last; ++Col) FBand.push_back(BandProfile(D[size_t(Col)]));
  }
}

TRingRow TRingProfile::Row(int Row) const {
  const TRowRun& R = FRows[size_t(Row)];
  return {R.First, R.Count, R.DiscFirst, R.DiscCount,
          std::span<const float>(FBand.data() + R.Offset, size_t(R.Count - R.DiscCount))};
}

std::optional<TRingSpot> TRingProfile::SpotAt(int Col, int Row) const {
  if (Row < 0 || Row >= RowCount()) return std::nullopt;
  const TRingRow R = this->Row(Row);
  if (Col < R.First || Col >= R.First + R.Count) return std::nullopt;
  if (Col >= R.DiscFirst && Col < R.DiscFirst + R.DiscCount) return TRingSpot{DiscProfile, false};
  const int Index = Col < R.DiscFirst ? Col - R.First : Col - R.First - R.DiscCount;
  return TRingSpot{R.Band[size_t(Index)], true};
}
