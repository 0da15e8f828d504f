// TMonitor: one monitor of the desktop, and how a place on the desktop finds its monitor. The
// screen's size the program computes with is its primary monitor's; a maximised window fills the
// work area of the monitor it is on.
#pragma once
#include <vector>

#include "toolkit/core/Types.h"

struct TMonitor {
  TRect Bounds;    // in screen coordinates
  TRect WorkArea;  // Bounds less the task bars and panels on this monitor
  bool Primary = false;
  friend bool operator==(const TMonitor&, const TMonitor&) = default;
};

// The part of a desktop-wide work area that lies on a monitor. Desktops publish one work area
// for all monitors together; a panel on one monitor then cuts into every monitor beside it at
// the same height, which is the best the desktop tells us. A work area that misses the monitor
// altogether says nothing about it: the whole monitor is free then.
TRect MonitorWorkArea(const TRect& Monitor, const TRect& DesktopWorkArea);

// The primary monitor: the one flagged so, else the first. An empty list gives an empty monitor.
TMonitor PrimaryMonitor(const std::vector<TMonitor>& Monitors);

// The monitor holding the largest part of R; for R on no monitor, the one nearest to R's centre.
TMonitor MonitorFromRect(const std::vector<TMonitor>& Monitors, const TRect& R);

// R moved as little as puts it on the monitor that holds most of it (the nearest one when none
// does): a window that hangs off a side comes back to that side. One bigger than the monitor has
// its top and left edges on the monitor's, so that its caption stays within reach. No monitors:
// R as it is.
TRect KeptOnMonitor(const std::vector<TMonitor>& Monitors, const TRect& R);
