// TX11Monitors: the monitors of an X screen in root pixels. RandR 1.5 names them with their
// primary flag; an older server may still have Xinerama, whose first screen is the primary one;
// without either the root window is the one monitor. The list is read again when RandR reports a
// changed screen or the root window changes its size.
#pragma once
#include <X11/Xlib.h>

#include <vector>

#include "toolkit/display/Monitor.h"

class TX11Monitors {
 public:
  // Learns which of the extensions the server has and asks for RandR's screen changes on Root.
  void Init(Display* Dpy, Window Root);
  // Reads the list again; RootRect is the whole root, the monitor of last resort.
  void Read(Display* Dpy, Window Root, const TRect& RootRect);
  // Whether E is RandR telling of a changed screen (Xlib learns the new size from it).
  bool IsScreenChange(XEvent& E) const;
  // Work areas are not filled in: the window manager's work area is the connection's to know.
  const std::vector<TMonitor>& List() const { return FList; }

 private:
  bool ReadRandr(Display* Dpy, Window Root);
  bool ReadXinerama(Display* Dpy);

  bool FRandrMonitors = false;  // RandR 1.5 or later
  int FRandrEventBase = -1;
  bool FXinerama = false;
  std::vector<TMonitor> FList;
};
