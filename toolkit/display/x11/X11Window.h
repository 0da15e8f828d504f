// TX11Window: the native window that shows one form. It turns what the model says of the form
// into window-manager properties and geometry, sends the pixels the form presents, and
// follows where the window manager really put the window.
//
// Coordinates: the model works in 96-dpi screen pixels, X in root pixels (the scale factor times
// more, edges rounded as TDeviceScale rounds them).
// The window is exactly the form's surface. With a window manager, the frame's outer top-left
// goes to the model's outer top-left and the window sits inside the real frame; without one,
// the window goes where the model has the surface. Pointer positions are translated through
// the window into the model's coordinates, so the model hits what the user sees even where the
// real frame differs from the model's own metrics.
#pragma once
#include <X11/Xlib.h>

#include <vector>

#include "toolkit/display/Display.h"
#include "toolkit/display/x11/X11Image.h"

class TX11Connection;

class TX11Window {
 public:
  // PopupShift (root pixels): for a window that bypasses the window manager, how far its owner's
  // surface really is from where the model has it (see SurfaceShift).
  TX11Window(TX11Connection& Connection, const TNativeWindow& Form, Window TransientFor, TPoint PopupShift = {});
  ~TX11Window();
  TX11Window(const TX11Window&) = delete;
  TX11Window& operator=(const TX11Window&) = delete;

  Window Id() const { return FId; }
  HWND Handle() const { return FForm.Handle; }
  const TNativeWindow& Form() const { return FForm; }

  // The model changed the form or shows it again: applies what differs from before. Showing
  // only marks the window for mapping (see Map).
  void Update(const TNativeWindow& Form, Window TransientFor, TPoint PopupShift = {});
  // Where the server has the surface's top-left (root pixels) less where the model has it: the
  // real frame is not the model's. A drop-down menu the model places against this window's menu
  // bar is moved by as much, so that it touches the bar as the user sees it. {0, 0} when unknown.
  TPoint SurfaceShift() const;
  // Mapping waits until the model had its say about activation: a window the model activates
  // may take the focus when it appears, any other must not (a hover popup).
  bool MapPending() const { return FMapPending; }
  void Map(bool Activated);
  // Gives the window the program's icon (_NET_WM_ICON). Drop-down menus carry none.
  void SetIcon(const TIconList& Icon);
  bool HasIcon() const { return FHasIcon; }
  // Withdraws the window (Now: the display's clock); it stays, ready to be shown again.
  void Hide(int64_t Now);
  // A window the window manager still holds after it was withdrawn must not be mapped again
  // before the manager has let it go: mapped at once, xfwm4 takes it for a minimised window
  // coming back and raises its owner with it. Waited for up to WithdrawWaitMs.
  static constexpr int64_t WithdrawWaitMs = 500;
  bool WithdrawPending(int64_t Now) const { return FWithdrawing && Now - FWithdrawnAt < WithdrawWaitMs; }
  int64_t WithdrawnAt() const { return FWithdrawnAt; }
  // WM_STATE changed: the window manager took the window or let it go.
  void WmStateChanged();
  // Another window manager took over the screen, or the last one went: gives the window the
  // types and hints the one now running needs, forgets the old frame, and puts the window
  // where the model has it (a manager that adopts a mapped window frames it where the window
  // itself is, which would move it by the height of its title each time).
  void WindowManagerChanged();
  // Asked to be on screen (mapped or about to be), not hidden.
  bool Shown() const { return FShown; }
  // The server says the window is mapped.
  bool Viewable() const { return FViewable; }

  // Shows Damage (surface coordinates), which Pixels holds from the surface's point At.
  void Present(const TRect& Damage, const TBitmap& Pixels, TPoint At);
  // Whether presenting now reaches the screen.
  bool CanPresent() const;
  // Area (window pixels) was exposed. TakeExposed deals with everything collected and says
  // whether there was anything: Lost is the area (surface coordinates) the model must paint and
  // present again.
  void Exposed(const TRect& Area);
  bool TakeExposed(TRect& Lost);

  // Gives the window the focus: through the window manager, or directly without one. The
  // serial of the request lets the caller ignore focus events that predate it.
  unsigned long Activate();
  // Forgets an activation still waiting for the window to be mapped: the user chose another.
  void CancelActivation() { FActivateWhenViewable = false; }
  // The serial of the latest size or place asked of the server; 0 before any.
  unsigned long ConfigureSerial() const { return FConfigureSerial; }
  void Raise();

  // Server events about the window.
  void Configured(const XConfigureEvent& Event);
  void Reparented(Window Parent);
  // Now: the display's clock, for a window that has to be withdrawn again.
  void Mapped(int64_t Now);
  void Unmapped();
  void FrameExtentsChanged();
  // The window manager changed the window's _NET_WM_STATE.
  void StateChanged();
  // When the window manager maximised or restored the window against what the model has:
  // true, with the state it has now.
  bool TakeStateChange(bool& Maximized);
  // When the window manager put the window elsewhere or gave it another size than the model
  // asked for: true, with Content the surface's area in model screen coordinates.
  bool TakeGeometryChange(TRect& Content);

  // The screen's factor changed: asks for the window's size and place at the new one. What it
  // showed is painted again whole, so exposures collected before are dropped.
  void ScaleChanged();

  // A position relative to the window (root pixels) in model screen coordinates.
  TPoint ToModel(int X, int Y) const;

 private:
  struct TExtents {
    int Left = 0, Right = 0, Top = 0, Bottom = 0;
  };
  // WM_NORMAL_HINTS as last sent (root pixels); a fixed window's maximum is its size.
  struct TSizeHints {
    TPoint Position;
    int Width = 0, Height = 0, MinWidth = 0, MinHeight = 0;
    bool Fixed = false;
    friend bool operator==(const TSizeHints&, const TSizeHints&) = default;
  };

  Display* Dpy() const;
  int SurfaceWidth() const;
  int SurfaceHeight() const;
  TPoint RequestedPosition() const;
  // Fits a window too big for the work area with its frame; true when it changed anything.
  bool FitFrameInWorkArea(TPoint& FramePos, int& Width, int& Height) const;
  std::vector<Atom> WindowTypes() const;
  std::vector<Atom> States() const;
  void SetNames();
  void SetClassAndOwner();
  void SetSizeHints();
  void SetTypeAndTransient(Window TransientFor);
  void SetMotifHints();
  void ApplyStates(const std::vector<Atom>& Old);
  void ApplyGeometry();
  void MarkWithdrawnWithoutManager();

  TX11Connection& FConnection;
  TNativeWindow FForm;
  Window FId = 0;
  Window FTransientFor = 0;
  GC FGc = nullptr;
  TX11Image FImage;
  TPoint FPopupShift;

  bool FShown = false;
  bool FMapPending = false;
  bool FViewable = false;
  bool FActivateWhenViewable = false;
  bool FEverMapped = false;
  bool FHasIcon = false;
  // The window manager holds the window (WM_STATE normal or iconic); withdrawn and not yet let go.
  bool FManaged = false;
  // Mapped since it was last withdrawn: the window manager may hold it before we hear so.
  bool FMappedSinceHide = false;
  bool FWithdrawing = false;
  int64_t FWithdrawnAt = 0;

  // Geometry asked for (root pixels) and the serial of that request: configure events older
  // than it describe a state the model has already moved past.
  TPoint FRequestedPos;
  int FRequestedWidth = 0;
  int FRequestedHeight = 0;
  unsigned long FConfigureSerial = 0;
  bool FRequestPending = false;

  // Geometry the server reports (root pixels).
  Window FParent = 0;
  TPoint FRealPos;
  bool FRealPosKnown = false;
  int FRealWidth = 0;
  int FRealHeight = 0;
  TExtents FExtents;
  bool FExtentsKnown = false;
  bool FGeometryDirty = false;
  bool FPlaceWhenFramed = false;  // a manager that took over has not framed the window yet
  // Maximised as the window manager last said (_NET_WM_STATE), and whether the model has yet
  // to hear of it.
  bool FRealMaximized = false;
  bool FStateDirty = false;

  TSizeHints FHints;
  bool FHintsSet = false;

  TRect FExposed;
};
