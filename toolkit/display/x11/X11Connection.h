// TX11Connection: one connection to an X server and what the back end learns of it: the atoms,
// the visual it draws with, shared memory, the monitors, the window manager with its work area,
// and the scale factor of a high-density screen. It also keeps Xlib from ending the process on
// a protocol error, and ends it cleanly, with one line, when the connection breaks.
#pragma once
#include <X11/Xlib.h>

#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/Types.h"
#include "toolkit/display/x11/X11Atoms.h"
#include "toolkit/display/x11/X11DesktopScale.h"
#include "toolkit/display/x11/X11Monitors.h"
#include "toolkit/display/x11/X11SharedSegments.h"
#include "toolkit/display/x11/X11WindowClass.h"
#include "toolkit/graphics/DeviceScale.h"

class TX11Connection {
 public:
  // Opens Name (null: $DISPLAY). On failure returns null and a one-line reason in Error.
  static std::unique_ptr<TX11Connection> Open(const char* Name, std::string& Error);
  ~TX11Connection();
  TX11Connection(const TX11Connection&) = delete;
  TX11Connection& operator=(const TX11Connection&) = delete;

  Display* Dpy() const { return FDpy; }
  Window Root() const { return FRoot; }
  Visual* DrawVisual() const { return FVisual; }
  int Depth() const { return FDepth; }
  // The colormap windows of DrawVisual need (the default one when it is the default visual).
  Colormap ColorMap() const { return FColormap; }
  const TX11Atoms& Atoms() const { return FAtoms; }
  // The whole part of ScaleFactor: 1, or 2, 3... on a high-density screen.
  int Scale() const { return FScale; }
  // The factor the desktop sets (1 to 4 in steps of 1/8): what the canvas paints at.
  double ScaleFactor() const { return FDesktopScale.Factor(); }
  // When E is one the desktop's factor depends on, follows it and returns true, with Changed
  // telling whether the factor is another now (Scale may be too); false for any other event.
  bool TakeScaleChange(const XEvent& E, bool& Changed);
  // The same as the model's paint and the window geometry use it: device (root) pixels per
  // 96-dpi pixel, edges rounded as TDeviceScale rounds them.
  TDeviceScale DeviceScale() const { return {ScaleFactor()}; }
  // The server wants image pixels most significant byte first: swap our B,G,R,X words.
  bool SwapBytes() const { return FSwapBytes; }
  // The shared memory presented pixels go through, where the server can take it.
  TX11SharedSegments& SharedSegments() { return *FSharedSegments; }
  // The WM_CLASS of every window made on this connection.
  const TX11WindowClass& WindowClass() const { return FWindowClass; }
  void SetWindowClass(TX11WindowClass Value) { FWindowClass = std::move(Value); }

  bool HasWindowManager() const { return FWindowManager != 0; }
  // The window the root's _NET_SUPPORTING_WM_CHECK names, 0 for none: its destruction (a
  // manager that crashes leaves the root's property naming it) and its own properties (a
  // starting manager may name it on the root before it names itself) are reported.
  Window CheckWindow() const { return FCheckWindow; }
  bool WindowManagerSupports(Atom Feature) const;
  // The name the window manager gives itself (_NET_WM_NAME of its check window), empty when it
  // gives none. Only for a manager that must be told differently what a window wants.
  const std::string& WindowManagerName() const { return FWindowManagerName; }
  // Reads who manages the screen and what it supports; again whenever the root's
  // _NET_SUPPORTING_WM_CHECK changes (a window manager started or quit) or the check window
  // goes. True when the manager is another than before (or none now, or one now, or it gave
  // itself another name).
  bool DetectWindowManager();
  // Whether the copies of the requests other clients send the window manager reach us.
  void WatchRequests(bool On);

  TRect RootRect() const { return {0, 0, FRootWidth, FRootHeight}; }
  // The work area of the current desktop in root pixels, the whole root without a window manager.
  TRect WorkAreaRoot() const { return FWorkArea; }
  void RootResized(int Width, int Height);
  void ReadWorkArea();
  // The monitors in root pixels, without their work areas.
  const std::vector<TMonitor>& MonitorsRoot() const { return FMonitors.List(); }
  // Reads the monitors again when E says they changed; false for any other event.
  bool TakeMonitorChange(XEvent& E);

  // Server time of the latest user input, for activation requests; 0 before any.
  Time LastUserTime() const { return FLastUserTime; }
  void NoteUserTime(Time T) { if (T) FLastUserTime = T; }

  // Items of a 32-bit property of Type (AnyPropertyType for any); empty when absent or malformed.
  std::vector<long> GetLongs(Window W, Atom Property, Atom Type, long MaxItems = 256) const;
  // A UTF8_STRING property of up to MaxBytes, empty when absent or of another type.
  std::string GetUtf8(Window W, Atom Property, long MaxBytes) const;
  void SetAtomList(Window W, Atom Property, const std::vector<Atom>& Atoms) const;
  void SetCardinals(Window W, Atom Property, const std::vector<long>& Values) const;
  void SetUtf8(Window W, Atom Property, const std::string& Text) const;
  // An EWMH client message about Window to the root, where the window manager listens.
  void SendToRoot(Window About, Atom MessageType, long D0, long D1 = 0, long D2 = 0, long D3 = 0, long D4 = 0) const;

 private:
  TX11Connection() = default;
  bool ChooseVisual(std::string& Error);

  Display* FDpy = nullptr;
  Window FRoot = 0;
  Visual* FVisual = nullptr;
  int FDepth = 0;
  Colormap FColormap = 0;
  bool FOwnColormap = false;
  TX11Atoms FAtoms;
  TX11DesktopScale FDesktopScale;
  int FScale = 1;
  bool FSwapBytes = false;
  std::unique_ptr<TX11SharedSegments> FSharedSegments;
  TX11WindowClass FWindowClass;
  Window FWindowManager = 0;
  Window FCheckWindow = 0;
  std::string FWindowManagerName;
  bool FWatchingRequests = false;
  bool FRootSelected = false;
  std::vector<Atom> FSupported;  // sorted
  int FRootWidth = 0;
  int FRootHeight = 0;
  TRect FWorkArea;
  TX11Monitors FMonitors;
  Time FLastUserTime = 0;
};

// TX11ErrorTrap: collects the X errors caused by the requests sent on one connection while it
// lives; Failed() makes one round trip to be sure every such request has been answered.
// Errors outside a trap are harmless leftovers (a window that went away) or are reported on
// stderr; none ends the process.
class TX11ErrorTrap {
 public:
  explicit TX11ErrorTrap(Display* Dpy);
  ~TX11ErrorTrap();
  TX11ErrorTrap(const TX11ErrorTrap&) = delete;
  TX11ErrorTrap& operator=(const TX11ErrorTrap&) = delete;
  bool Failed();

  // Installs the process's Xlib error handlers (Xlib has only process-wide ones). A broken
  // connection ends the process with exit status 1 after one line on standard error that names
  // DisplayName: "<program>: lost the connection to the display <DisplayName>".
  static void InstallHandlers(const char* DisplayName);

 private:
  static int OnError(Display* Dpy, XErrorEvent* Event);
  static int OnConnectionError(Display* Dpy);
  Display* FDpy;
  TX11ErrorTrap* FOuter;
  int FErrors = 0;
};
