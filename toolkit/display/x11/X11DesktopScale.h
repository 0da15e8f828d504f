// TX11DesktopScale: the scale factor the desktop sets (see X11Scale.h), followed while the
// program runs. The user moving the display settings' slider changes what the screen's XSETTINGS
// manager publishes, or starts, replaces or ends the manager, or changes the Xft.dpi resource
// (xrdb); each of these arrives here as an event and the factor is worked out again.
//
// What it watches: on the root, PropertyNotify of RESOURCE_MANAGER and the MANAGER client message
// of the _XSETTINGS_S<screen> selection (a manager taking it); on the manager's window,
// PropertyNotify of _XSETTINGS_SETTINGS and DestroyNotify (the manager went away).
#pragma once
#include <X11/Xlib.h>

#include "toolkit/display/x11/X11Scale.h"

class TX11DesktopScale {
 public:
  // The most bytes read of the manager's settings (a desktop's are a few kilobytes) and of the
  // resource database.
  static constexpr long MaxSettingsBytes = 256 * 1024;
  static constexpr long MaxResourceBytes = 1024 * 1024;

  // Starts following the desktop of Dpy's default screen; the root must already deliver property
  // and structure events. Resources: the resource database as Xlib read it when it connected
  // (null: none), which spares reading it again.
  void Start(Display* Dpy, const char* Resources);
  double Factor() const { return FFactor; }

  // When E is one the factor depends on, reads again what it says changed and returns true, with
  // Changed telling whether the factor is another now; false for any other event.
  bool Take(const XEvent& E, bool& Changed);

 private:
  // Finds the selection's owner and watches it; reads its settings.
  void FindManager();
  void ReadSettings();
  void ReadResources();
  void Update(bool& Changed);

  Display* FDpy = nullptr;
  Window FRoot = 0;
  Atom FSelection = 0;  // _XSETTINGS_S<screen>
  Atom FSettings = 0;   // _XSETTINGS_SETTINGS
  Atom FManagerMessage = 0;  // MANAGER
  Window FManager = 0;
  TDesktopDensity FDensity;
  double FFactor = 1;
};
