/*
 * Limits the scale factor to supported steps and derives covering rectangles and line thicknesses
 * from it.
 */
#include "toolkit/graphics/DeviceScale.h"

#include <algorithm>

double TDeviceScale::Quantised(double Asked) {
  if (!(Asked >= MinFactor)) return MinFactor;  // below one, or not a number
  if (Asked >= MaxFactor) return MaxFactor;
  return std::floor(Asked / Step + 0.5) * Step;
}

TRect TDeviceScale::CoveringLogical(const TRect& D) const {
  if (D.IsEmpty()) return {};
  // Right and Bottom are exclusive, so the last pixel inside is mapped: at factor 2, Right 5 gives
  // 2 + 1 = 3.
  return {LogicalOf(D.Left), LogicalOf(D.Top), LogicalOf(D.Right - 1) + 1, LogicalOf(D.Bottom - 1) + 1};
}

int TDeviceScale::LineWidth(int Width) const {
  if (Width <= 0) return 0;
  // Rounding down keeps to the narrowest cell: 1.5 gives 1, not 2.
  return std::max(1, int(std::floor(Width * Factor)));
}
