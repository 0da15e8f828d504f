/*
 * Tries Wayland first, then X11, and hands back the first display that opens; the reasons for
 * failure are gathered on the way and reach Error only when both fail.
 */
#include "toolkit/display/desktop/DesktopDisplay.h"

#include <cstdlib>

#include "toolkit/display/wayland/WaylandDisplay.h"
#include "toolkit/display/x11/X11Display.h"

std::unique_ptr<TDisplay> OpenDesktopDisplay(const TX11WindowClass& WindowClass, std::string& Error) {
  std::string WaylandError;
  const char* Wayland = std::getenv("WAYLAND_DISPLAY");
  // Set but empty counts as not set: Wayland is then not tried.
  if (Wayland && *Wayland) {
    if (std::unique_ptr<TDisplay> D = OpenWaylandDisplay(WindowClass.Name, WaylandError)) return D;
  }
  std::string X11Error;
  if (std::unique_ptr<TDisplay> D = OpenX11Display(WindowClass, X11Error)) return D;
  // Neither: both reasons, the X one first as it is what most sessions have.
  if (WaylandError.empty()) WaylandError = "no Wayland compositor: WAYLAND_DISPLAY is not set";
  Error = X11Error + "; " + WaylandError;
  return nullptr;
}
