// TX11Display: the display back end for a real X server, written straight on Xlib.
// One native window per visible form, keyed by the form's handle; server events are routed by
// window id and turned into the toolkit's raw input. The model is the truth: windows are put
// where it says, and what the window manager or the user changes is reported back as input.
//
// This header carries no Xlib declarations, so the program can include it next to the toolkit.
#pragma once
#include <poll.h>

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "toolkit/display/Display.h"
#include "toolkit/display/x11/X11WindowClass.h"
#include "toolkit/graphics/DeviceScale.h"

class TX11Connection;
class TX11Window;
class TX11Selection;
union _XEvent;

class TX11Display : public TDisplay {
 public:
  explicit TX11Display(std::unique_ptr<TX11Connection> Connection);
  ~TX11Display() override;

  double ScaleFactor() const override;
  TRect ScreenRect() const override;
  TRect WorkArea() const override;
  std::vector<TMonitor> Monitors() const override;
  int64_t Now() const override;
  TPoint CursorPos() const override;

  void WindowUpdated(const TNativeWindow& Window) override;
  void WindowHidden(HWND Handle) override;
  void WindowDestroyed(HWND Handle) override;
  void WindowActivated(HWND Handle) override;
  void WindowRaised(HWND Handle) override;
  void Present(HWND Handle, const TRect& Damage, const TBitmap& Pixels, TPoint PixelsAt) override;
  // Forms paint through bands: a window's picture lives in the server, or, on a scaled or
  // byte-swapped screen, in the window's own converted image.
  bool CanPresent(HWND Handle) const override;

  bool PollInput(TInputEvent& Event) override;
  bool Wait(int64_t Deadline) override;
  bool WaitWith(int64_t Deadline, std::vector<TWaitDescriptor>& Others) override;
  std::string AccessibilityBusAddress() const override;
  TRect DeviceRect(const TRect& Logical) const override;
  TPoint LogicalPoint(TPoint Device) const override;

  void SetClipboardText(const std::string& Text) override;
  void SetPrimarySelectionText(const std::string& Text) override;
  bool BeginSizingFromCorner(HWND Handle, TPoint ScreenPos) override;
  // Kept for every window: those on screen get it now, the others as they are first mapped.
  void SetIcon(TIconList Icon) override;
  void Flush() override;

  // The whole part of ScaleFactor (1, or more on a high-density screen).
  int Scale() const;
  // ScaleFactor as forms paint at it and the window geometry rounds it: root pixels per model
  // pixel.
  TDeviceScale DeviceScale() const;
  // The X window that shows Handle, 0 when there is none: for tests and diagnostics.
  unsigned long NativeWindow(HWND Handle) const;
  // Waits until the server has carried out every request sent so far (tests compare the screen).
  void Sync();
  // Whether presented pixels go through shared memory (the server has MIT-SHM and attached the
  // segments) rather than the socket: for tests and diagnostics.
  bool PixelsThroughSharedMemory() const;
  // Whether PRIMARY is ours: from SetPrimarySelectionText until another program takes it.
  bool OwnsPrimarySelection() const;

 private:
  TX11Window* Find(HWND Handle) const;
  TX11Window* FindNative(unsigned long Id) const;
  // Maps the windows whose showing waited for the model's activation decision.
  void MapQueuedWindows();
  // Without a window manager nobody keeps stay-on-top windows above: raise them again, the
  // modal ones last.
  void RestackTopmost();
  void RaiseModal();
  void ReadEvents();
  void Handle(_XEvent& Event);
  void HandleRoot(_XEvent& Event);
  // After the root's manager check changed or the manager's check window went.
  void WindowManagerMayHaveChanged();
  void HandleKey(_XEvent& Event, bool Down);
  // The desktop set another factor: every window takes its size at the new scale, and the model
  // hears of it (ikScaleChanged).
  void ScaleChanged(double OldFactor);
  void Pointer(TInputKind Kind, TX11Window& Window, int X, int Y, unsigned State, int Button = 0, int Delta = 0);
  void Push(TInputEvent Event) { FQueue.push_back(std::move(Event)); }
  // After a FocusOut: asks the server where the focus is now, and reports the loss of it when
  // no window of ours (nor a frame around one) has it.
  void CheckFocusLeft();
  bool IsOursOrFrameOfOurs(unsigned long Id) const;

  std::unique_ptr<TX11Connection> FConnection;
  std::unordered_map<HWND, std::unique_ptr<TX11Window>> FWindows;
  std::unordered_map<unsigned long, HWND> FByNative;
  std::vector<HWND> FTopmostOrder;  // stay-on-top windows, the last raised last
  std::vector<HWND> FMapQueue;      // windows to map, in the order the model showed them
  std::deque<TInputEvent> FQueue;
  HWND FActive = 0;                // the form the model last activated
  unsigned long FActivationSerial = 0;
  // The window whose activation the window manager has been asked for and not yet carried out,
  // and since when (Now()). The manager may carry out an earlier request of ours after that one
  // was sent (xfwm4 does, activating the main window as a popup comes up): its focus events are
  // stale until the awaited window has the focus, the user presses something in another window,
  // or a second went.
  HWND FAwaitedFocus = 0;
  int64_t FAwaitedSince = 0;
  void UserActedIn(const TX11Window& W);
  // Someone asked the window manager to activate a window (a copy of the request reaches us):
  // when it is one of ours and the user's doing, the model hears of it in turn with the input,
  // and the wait for our own request ends.
  // The requests of others are watched while a window of ours is on the screen.
  void WatchRequestsWhileShown();
  void ActivationRequested(unsigned long Target, long Source, unsigned long UserTime);
  bool FFocusMayHaveLeft = false;  // a FocusOut came; where the focus went is checked once the queue is read
  bool FDisplayChanged = false;    // the root or the monitors changed; told once the queue is read
  mutable TPoint FCursor;
  mutable bool FCursorKnown = false;
  // Each is made at its first use.
  std::unique_ptr<TX11Selection> FClipboard;
  std::unique_ptr<TX11Selection> FPrimary;
  TIconList FIcon;  // one copy for all windows
  std::vector<struct pollfd> FPollFds;  // kept for the waits, so that waiting allocates nothing
};

// Opens the X display DisplayName (null: $DISPLAY); its windows carry WindowClass. On failure
// returns null and puts a one-line message for the user in Error ("cannot open display :0").
std::unique_ptr<TDisplay> OpenX11Display(const char* DisplayName, const TX11WindowClass& WindowClass,
                                         std::string& Error);
std::unique_ptr<TDisplay> OpenX11Display(const TX11WindowClass& WindowClass, std::string& Error);
