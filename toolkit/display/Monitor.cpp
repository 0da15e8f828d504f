#include "toolkit/display/Monitor.h"

#include <algorithm>
#include <cstdint>

TRect MonitorWorkArea(const TRect& Monitor, const TRect& DesktopWorkArea) {
  const TRect Part = Monitor.Intersect(DesktopWorkArea);
  return Part.IsEmpty() ? Monitor : Part;
}

TMonitor PrimaryMonitor(const std::vector<TMonitor>& Monitors) {
  for (const TMonitor& M : Monitors)
    if (M.Primary) return M;
  return Monitors.empty() ? TMonitor{} : Monitors.front();
}

namespace {

// Widened to 64 bits before the multiplication, so the product is not computed in int.
int64_t Area(const TRect& R) { return R.IsEmpty() ? 0 : int64_t(R.Width()) * R.Height(); }

// Squared distance from P to the nearest point of R (0 inside it).
int64_t DistanceSquared(const TRect& R, TPoint P) {
  // Right is exclusive, so the last column is Right - 1: with Right = 1920, P.X = 1919 gives 0 and
  // P.X = 1920 gives 1.
  const int64_t DX = P.X < R.Left ? R.Left - P.X : P.X >= R.Right ? P.X - (R.Right - 1) : 0;
  const int64_t DY = P.Y < R.Top ? R.Top - P.Y : P.Y >= R.Bottom ? P.Y - (R.Bottom - 1) : 0;
  return DX * DX + DY * DY;
}

}  // namespace

TMonitor MonitorFromRect(const std::vector<TMonitor>& Monitors, const TRect& R) {
  if (Monitors.empty()) return {};
  // Ties go to the earlier monitor, so a window split evenly stays where the list starts.
  const TMonitor* Best = &Monitors.front();
  int64_t BestArea = Area(Best->Bounds.Intersect(R));
  for (const TMonitor& M : Monitors) {
    const int64_t A = Area(M.Bounds.Intersect(R));
    if (A > BestArea) {
      Best = &M;
      BestArea = A;
    }
  }
  if (BestArea > 0) return *Best;
  const TPoint Centre{R.Left + R.Width() / 2, R.Top + R.Height() / 2};
  Best = &Monitors.front();
  // The strict comparison keeps the earlier of two equally near monitors, as with equal overlaps
  // above.
  for (const TMonitor& M : Monitors)
    if (DistanceSquared(M.Bounds, Centre) < DistanceSquared(Best->Bounds, Centre)) Best = &M;
  return *Best;
}

TRect KeptOnMonitor(const std::vector<TMonitor>& Monitors, const TRect& R) {
  if (Monitors.empty()) return R;
  const TRect M = MonitorFromRect(Monitors, R).Bounds;
  // Along one axis: back from the far side first, then from the near one, which wins.
  auto Shift = [](int Low, int High, int AreaLow, int AreaHigh) {
    int D = 0;
    if (High > AreaHigh) D = AreaHigh - High;
    if (Low + D < AreaLow) D = AreaLow - Low;
    return D;
  };
  return R.Offset(Shift(R.Left, R.Right, M.Left, M.Right), Shift(R.Top, R.Bottom, M.Top, M.Bottom));
}
