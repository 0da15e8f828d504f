// TTestXSettingsManager: an XSETTINGS manager played by a test on its own connection, as a
// desktop's settings daemon is one: it owns the screen's _XSETTINGS_S0 selection with a window of
// its own, announces itself on the root (MANAGER), and publishes its settings in that window's
// _XSETTINGS_SETTINGS property. It lives on the connection it is given and leaves with it.
#pragma once
#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

class TTestXSettingsManager {
 public:
  explicit TTestXSettingsManager(Display* Dpy) : FDpy(Dpy) {
    FSelection = XInternAtom(Dpy, "_XSETTINGS_S0", False);
    FSettings = XInternAtom(Dpy, "_XSETTINGS_SETTINGS", False);
  }
  TTestXSettingsManager(const TTestXSettingsManager&) = delete;
  TTestXSettingsManager& operator=(const TTestXSettingsManager&) = delete;

  // Takes the selection with a new window (replacing a manager of its own it had before) and
  // publishes Bytes there; the MANAGER message goes out once the property is in place.
  void Take(const std::vector<uint8_t>& Bytes) {
    const Window Old = FWindow;
    FWindow = XCreateSimpleWindow(FDpy, DefaultRootWindow(FDpy), -10, -10, 1, 1, 0, 0, 0);
    Publish(Bytes);
    XSetSelectionOwner(FDpy, FSelection, FWindow, CurrentTime);
    XEvent E{};
    E.xclient.type = ClientMessage;
    E.xclient.window = DefaultRootWindow(FDpy);
    E.xclient.message_type = XInternAtom(FDpy, "MANAGER", False);
    E.xclient.format = 32;
    E.xclient.data.l[0] = CurrentTime;
    E.xclient.data.l[1] = long(FSelection);
    E.xclient.data.l[2] = long(FWindow);
    XSendEvent(FDpy, DefaultRootWindow(FDpy), False, StructureNotifyMask, &E);
    if (Old) XDestroyWindow(FDpy, Old);
    XSync(FDpy, False);
  }
  // Changes the published settings, as a daemon does when the user changes one.
  void Publish(const std::vector<uint8_t>& Bytes) {
    XChangeProperty(FDpy, FWindow, FSettings, FSettings, 8, PropModeReplace, Bytes.data(), int(Bytes.size()));
    XSync(FDpy, False);
  }
  // The manager quits: its window goes, and with it the selection.
  void Vanish() {
    if (!FWindow) return;
    XDestroyWindow(FDpy, FWindow);
    XSync(FDpy, False);
    FWindow = 0;
  }
  Window Owner() const { return FWindow; }

 private:
  Display* FDpy;
  Atom FSelection;
  Atom FSettings;
  Window FWindow = 0;
};
