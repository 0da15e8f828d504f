// TDisplay: what the toolkit needs of a screen. The toolkit's own window model is the truth;
// a display mirrors it onto real windows (or onto memory) and feeds raw input back into it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/core/Messages.h"
#include "toolkit/core/Types.h"
#include "toolkit/display/IconList.h"
#include "toolkit/display/Monitor.h"

class TBitmap;

// What a back end needs to know of one top-level window (a visible form).
struct TNativeWindow {
  HWND Handle = 0;
  std::string Caption;
  TRect Bounds;          // outer frame in screen coordinates, as the model computes it
  TRect ClientOnSurface; // the client area within the surface (below a menu bar, if any)
  TPoint SurfaceOrigin;  // where the model has the surface's top-left: Bounds less frame and caption
  bool StayOnTop = false;
  bool ToolWindow = false;   // sizeable tool window: utility type, no task-bar entry
  bool Dialog = false;       // fixed-size dialog frame
  bool Sizeable = true;
  bool Maximized = false;
  bool Modal = false;
  bool Popup = false;        // borderless and never activated (drop-down menus): no frame at all
  HWND TransientFor = 0;
  int MinClientWidth = 0, MinClientHeight = 0;
};

enum TInputKind {
  ikMouseMove,     // cursor at ScreenPos; Window is the window that reported it (0: unknown)
  ikButtonDown,    // Button 1 left, 2 middle, 3 right, at ScreenPos
  ikButtonUp,
  ikWheel,         // Delta in notches, positive away from the user
  ikKeyDown,       // Key (virtual key), Shift, Text (the characters the key types, UTF-8)
  ikKeyUp,
  ikCloseRequest,  // the user asked to close Window (close box, Alt+F4 of the window manager)
  ikActivate,      // the user activated Window through the window manager
  ikDeactivate,    // the keyboard focus went to another program (Window had it)
  ikResize,        // the window manager moved or resized Window: Bounds is the surface's area
                   // (menu bar + client) in screen coordinates; the model derives its outer bounds
  ikWindowState,   // the window manager maximised Window (Maximized) or restored it
  ikExpose,        // Window was exposed. Bounds (surface coordinates), when not empty, must be
                   // painted and presented again: the back end kept no picture of it
  ikDisplayGone,   // the connection to the display broke, for a back end that outlives it (the
                   // X11 one cannot: Xlib cannot go on, and the process ends with one line)
  ikScaleChanged,  // the desktop set another scale factor (ScaleFactor): every window is laid out
                   // and painted again; the model's bounds and state stay as they are. With
                   // Window, only that window's factor changed (ScaleFactorOf)
  ikDisplayChange, // the screen's size or its monitors changed: ScreenRect and Monitors are new
};

// The kind's name without its prefix ("MouseMove"), for logs and test reports; "?" for a value
// that is no kind.
const char* InputKindName(TInputKind Kind);

// A file descriptor the loop waits on beside the display's own input (the accessibility bus, for
// one): the poll events it waits for, and after the wait the ones that came.
struct TWaitDescriptor {
  int Fd = -1;
  short Events = 0;
  short Ready = 0;
};

struct TInputEvent {
  TInputKind Kind = ikMouseMove;
  HWND Window = 0;
  TPoint ScreenPos;
  int Button = 0;
  int Delta = 0;
  bool Maximized = false;
  uint32_t Key = 0;
  uint32_t Shift = 0;
  std::string Text;
  TRect Bounds;
  // A key as the desktop named it, for a screen reader that binds its commands to them: the
  // keysym, the key code and the keysym's name ("KP_Insert"); 0 and empty where the back end
  // has none.
  uint32_t NativeSym = 0;
  uint32_t NativeCode = 0;
  std::string NativeName;
};

class TDisplay {
 public:
  virtual ~TDisplay() = default;

  // The whole desktop: every monitor within it.
  virtual TRect ScreenRect() const = 0;
  // The desktop less the task bar and panels.
  virtual TRect WorkArea() const = 0;
  // The monitors, one of them primary. A display that knows of no monitors has one, the whole
  // desktop.
  virtual std::vector<TMonitor> Monitors() const { return {{ScreenRect(), WorkArea(), true}}; }
  // Device pixels per model pixel, as the desktop sets it (1.25 at 120 dpi, 2 at 192): what forms
  // paint and present device pixels at. The model works in 96-dpi pixels whatever it is;
  // ikScaleChanged says it changed.
  virtual double ScaleFactor() const { return 1.0; }
  // The factor Handle's window paints at. Where the desktop scales each window by the monitor it
  // is on (Wayland), it may differ from ScaleFactor, which is then the one new windows start
  // with; ikScaleChanged with Window says that one window's changed.
  virtual double ScaleFactorOf(HWND /*Handle*/) const { return ScaleFactor(); }
  // Monotonic milliseconds.
  virtual int64_t Now() const = 0;
  virtual TPoint CursorPos() const = 0;

  // The model tells the back end about its top-level windows.
  virtual void WindowUpdated(const TNativeWindow& Window) = 0;  // created or changed, shown
  virtual void WindowHidden(HWND Handle) = 0;
  virtual void WindowDestroyed(HWND Handle) = 0;
  virtual void WindowActivated(HWND Handle) = 0;
  virtual void WindowRaised(HWND Handle) = 0;
  // Damage (surface coordinates) has been painted; Pixels holds it, its top-left pixel being
  // the surface's point PixelsAt (a band of the surface, painted through the band buffer). Forms
  // keep no picture of their own: the display keeps what it shows, or asks for exposed parts
  // again (ikExpose with Bounds). Damage and PixelsAt are device pixels of the surface (at
  // ScaleFactor(): the same as the model's at factor 1).
  virtual void Present(HWND Handle, const TRect& Damage, const TBitmap& Pixels, TPoint PixelsAt) = 0;
  // The picture of Handle's surface as the display shows it, in device pixels, where the display
  // keeps it in memory itself (the headless one); null where the screen keeps it.
  virtual TBitmap* Picture(HWND /*Handle*/) { return nullptr; }
  // Whether what is presented to Handle's window now would reach the screen. When it would be
  // lost (a window not yet mapped, with no picture kept), the form keeps its damage and paints
  // once the window is exposed.
  virtual bool CanPresent(HWND /*Handle*/) const { return true; }

  // Takes the next input event, if any, without waiting.
  virtual bool PollInput(TInputEvent& Event) = 0;
  // Waits until input arrives or the clock reaches Deadline (-1: no deadline).
  // Returns false when nothing can ever arrive (a headless display with nothing scripted).
  virtual bool Wait(int64_t Deadline) = 0;
  // Waits as Wait does, and also until one of Others is ready; sets each one's Ready. The default
  // only looks whether they are ready now, then waits as Wait: a display whose clock is not the
  // wall's (the headless one) cannot sleep on a real descriptor.
  virtual bool WaitWith(int64_t Deadline, std::vector<TWaitDescriptor>& Others);
  // What the display knows of the accessibility bus's address (on X, the root window's
  // AT_SPI_BUS property); empty when it knows nothing.
  virtual std::string AccessibilityBusAddress() const { return {}; }
  // The device pixels of the screen that a rectangle of model pixels (96 dpi) covers: what a
  // screen reader or a magnifier is told of where things are.
  virtual TRect DeviceRect(const TRect& Logical) const { return Logical; }
  // The model point at a device pixel of the screen.
  virtual TPoint LogicalPoint(TPoint Device) const { return Device; }

  // Ctrl+C: text for the user to paste anywhere (on X, the CLIPBOARD selection).
  virtual void SetClipboardText(const std::string&) {}
  // A selection the user has just made with the mouse or the keyboard: on X it becomes the
  // PRIMARY selection, pasted elsewhere with the middle button. Displays without one ignore it.
  virtual void SetPrimarySelectionText(const std::string&) {}

  // The program's icon: every top-level window carries it from now on, drop-down menus
  // excepted. A back end keeps it for the windows still to come.
  virtual void SetIcon(TIconList /*Icon*/) {}
  // Sends everything presented so far on its way to the screen, so that it does not wait
  // behind longer work the program does next.
  virtual void Flush() {}

  // The left button went down at ScreenPos on Handle's size grip: hands sizing the window from its
  // bottom-right corner to the window manager, which then follows the mouse itself. False when
  // nobody can take it (the model sizes the window itself then).
  virtual bool BeginSizingFromCorner(HWND /*Handle*/, TPoint /*ScreenPos*/) { return false; }
};
