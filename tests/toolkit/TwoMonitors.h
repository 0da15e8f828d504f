// A desktop of two monitors: a 1366 x 768 primary with a 28-pixel panel along its bottom, and
// right of it a 1920 x 1080 monitor, which is listed first, so that only the primary flag can
// say which one is primary. The root window spans 3286 x 1080.
#pragma once
#include <vector>

#include "toolkit/display/Monitor.h"

inline const TRect PrimaryBounds = Bounds(0, 0, 1366, 768);
inline const TRect PrimaryWorkArea = Bounds(0, 0, 1366, 740);
inline const TRect SecondBounds = Bounds(1366, 0, 1920, 1080);

inline std::vector<TMonitor> PrimaryBesideALargerMonitor() {
  return {{SecondBounds, SecondBounds, false}, {PrimaryBounds, PrimaryWorkArea, true}};
}
