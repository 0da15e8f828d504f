/*
 * Builds the monitor list from the best source the server offers, falling back step by step to the
 * root rectangle. Init must run before Read, as its flags choose the sources tried. It also stores
 * the event base by which screen changes are recognised.
 */
#include "toolkit/display/x11/X11Monitors.h"

#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

void TX11Monitors::Init(Display* Dpy, Window Root) {
  int EventBase = 0, ErrorBase = 0, Major = 0, Minor = 0;
  if (XRRQueryExtension(Dpy, &EventBase, &ErrorBase) && XRRQueryVersion(Dpy, &Major, &Minor)) {
    FRandrEventBase = EventBase;
    // Server 1.4 fails this test but still reports screen changes.
    FRandrMonitors = Major > 1 || (Major == 1 && Minor >= 5);
    XRRSelectInput(Dpy, Root, RRScreenChangeNotifyMask);
  }
  // This call overwrites EventBase, so RandR's value has to be saved before it.
  FXinerama = XineramaQueryExtension(Dpy, &EventBase, &ErrorBase) && XineramaIsActive(Dpy);
}

void TX11Monitors::Read(Display* Dpy, Window Root, const TRect& RootRect) {
  FList.clear();
  // A reader returning false has added nothing, so the next source starts from an empty list.
  if (FRandrMonitors && ReadRandr(Dpy, Root)) return;
  if (FXinerama && ReadXinerama(Dpy)) return;
  FList.push_back({RootRect, {}, true});
}

bool TX11Monitors::ReadRandr(Display* Dpy, Window Root) {
  int Count = 0;
  XRRMonitorInfo* Info = XRRGetMonitors(Dpy, Root, True, &Count);
  if (!Info) return false;
  for (int I = 0; I < Count; ++I) {
    const XRRMonitorInfo& M = Info[I];
    if (M.width > 0 && M.height > 0) FList.push_back({Bounds(M.x, M.y, M.width, M.height), {}, M.primary != 0});
  }
  XRRFreeMonitors(Info);
  return !FList.empty();
}

bool TX11Monitors::ReadXinerama(Display* Dpy) {
  int Count = 0;
  XineramaScreenInfo* Info = XineramaQueryScreens(Dpy, &Count);
  if (!Info) return false;
  for (int I = 0; I < Count; ++I) {
    const XineramaScreenInfo& S = Info[I];
    // The list is tested before the insertion, so the first screen with a real size becomes
    // primary, even after skipped empty ones.
    if (S.width > 0 && S.height > 0) FList.push_back({Bounds(S.x_org, S.y_org, S.width, S.height), {}, FList.empty()});
  }
  XFree(Info);
  return !FList.empty();
}

bool TX11Monitors::IsScreenChange(XEvent& E) const {
  // Extension event numbers are assigned by the server at run time; -1 means RandR is absent.
  if (FRandrEventBase < 0 || E.type != FRandrEventBase + RRScreenChangeNotify) return false;
  XRRUpdateConfiguration(&E);
  return true;
}
