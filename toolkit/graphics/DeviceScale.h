// TDeviceScale: how logical (96-dpi) pixels map to the device pixels of a high-density screen.
// The model lays out and hit-tests in logical pixels at every factor; painting and the mouse
// cross over here, both with the one rounding rule, so that what is hit is what was drawn.
//
// An edge at logical coordinate L lies at device coordinate round(L * Factor). Edges, not
// pixels, are rounded: two rectangles that touch in logical pixels touch in device pixels, and a
// rectangle covers exactly the device pixels whose logical cell it covers. A one-pixel line is
// LineWidth() device pixels thick at every place, whatever width its logical cell has there.
#pragma once
#include <cmath>

#include "toolkit/core/Types.h"

struct TDeviceScale {
  // Factors run from 1 to 4 in steps of an eighth: every edge then lands on the same device
  // pixel however it is computed, since L * Factor is exact in a double.
  static constexpr double MinFactor = 1.0;
  static constexpr double MaxFactor = 4.0;
  static constexpr double Step = 0.125;
  // The factor a display may use for what the desktop asks: the nearest eighth within range.
  static double Quantised(double Asked);

  double Factor = 1.0;

  bool Identity() const { return Factor == 1.0; }
  // The device edge of the logical edge L.
  int Edge(int L) const { return Identity() ? L : int(std::floor(L * Factor + 0.5)); }
  TRect Rect(const TRect& R) const { return {Edge(R.Left), Edge(R.Top), Edge(R.Right), Edge(R.Bottom)}; }
  TPoint Point(TPoint P) const { return {Edge(P.X), Edge(P.Y)}; }
  // The logical pixel whose device cell [Edge(L), Edge(L + 1)) holds device pixel D.
  int LogicalOf(int D) const { return Identity() ? D : int(std::ceil((D + 0.5) / Factor)) - 1; }
  TPoint LogicalOf(TPoint D) const { return {LogicalOf(D.X), LogicalOf(D.Y)}; }
  // The logical rectangle whose cells cover the device rectangle D.
  TRect CoveringLogical(const TRect& D) const;
  // Device pixels of a line Width logical pixels thick: never less than one, and never more
  // than the narrowest cell, so that a line stays inside the cell it was drawn in.
  int LineWidth(int Width = 1) const;
};

// Where logical coordinates land on a target of device pixels: the device pixel of logical X is
// the device edge of X + LogicalShift, less the device edge of the target's own place
// (DeviceShift). A canvas hands one to whoever draws straight into its target (the text engine).
struct TDeviceMapping {
  TDeviceScale Scale;
  TPoint LogicalShift;
  TPoint DeviceShift;

  int X(int L) const { return Scale.Edge(L + LogicalShift.X) - DeviceShift.X; }
  int Y(int L) const { return Scale.Edge(L + LogicalShift.Y) - DeviceShift.Y; }
  TRect Rect(const TRect& R) const { return {X(R.Left), Y(R.Top), X(R.Right), Y(R.Bottom)}; }
};
