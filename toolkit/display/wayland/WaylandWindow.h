// TWaylandWindow: the surface that shows one form, and the role the form's kind gives it:
//   - the main window and the help, support and message windows: an xdg_toplevel (the others
//     with the main window as their parent, which desktops centre them on);
//   - a popup beside its anchor (a tool window: a ring's explanation): an xdg_popup of its
//     parent, placed where the model has it, the compositor sliding it back onto the screen;
//   - a drop-down menu: a grabbing xdg_popup, so that a press outside the program dismisses it.
// Wayland places no top-level window, so a top-level's place in the model is the model's own;
// its size and maximised state are the compositor's, and reported back as input.
//
// Pixels: the form presents bands; they go into a shared-memory buffer that is attached once a
// frame is due (wl_surface.frame), with only the presented area damaged. Nothing is drawn or sent
// while nothing changes.
#pragma once
#include <deque>
#include <memory>
#include <vector>

#include "toolkit/display/Display.h"

class TWaylandBuffer;
class TWaylandConnection;
class TWaylandSurfaceScale;
struct wl_surface;
struct wl_callback;
struct xdg_surface;
struct xdg_toplevel;
struct xdg_popup;
struct zxdg_toplevel_decoration_v1;

class TWaylandWindow {
 public:
  enum TRole { wrToplevel, wrPopup, wrMenu };

  TWaylandWindow(TWaylandConnection& Connection, std::deque<TInputEvent>& Queue, const TNativeWindow& Form);
  ~TWaylandWindow();
  TWaylandWindow(const TWaylandWindow&) = delete;
  TWaylandWindow& operator=(const TWaylandWindow&) = delete;

  // The role a form of this kind takes.
  static TRole RoleOf(const TNativeWindow& Form);

  HWND Handle() const { return FForm.Handle; }
  const TNativeWindow& Form() const { return FForm; }
  TRole Role() const { return FRole; }
  wl_surface* Surface() const { return FSurface; }
  // The surface has its role and is not hidden.
  bool Shown() const { return FSurface != nullptr; }
  // The compositor has configured the surface: what is presented now reaches the screen.
  bool Configured() const { return FConfigured; }

  // The model changed the form. Returns false when the change needs the surface made anew (a
  // popup moved, or the form became another kind of window): the caller hides and shows it.
  bool Update(const TNativeWindow& Form);
  // Makes the surface with its role. Parent is the window a popup belongs to or a top-level's
  // owner (null: none); GrabSerial the input event a drop-down's grab answers.
  void Show(TWaylandWindow* Parent, uint32_t GrabSerial);
  // Takes the surface off the screen; Show brings it back.
  void Hide();

  void Present(const TRect& Damage, const TBitmap& Pixels, TPoint At);
  // Sends what was presented when the compositor is ready for a frame.
  void CommitIfDue();

  // Device pixels per surface pixel, at which the form paints and presents (WaylandScale.h).
  double Factor() const { return FFactor; }
  void SetFactor(double Factor);
  // The factor the compositor wants for the surface now; Default where it has said nothing.
  double WantedFactor(double Default) const;
  // A position on the surface (surface pixels) in model screen coordinates.
  TPoint ToModel(double X, double Y) const;
  int SurfaceWidth() const;
  int SurfaceHeight() const;

 private:
  friend struct TWaylandWindowEvents;
  void Push(TInputKind Kind);
  void Configure(uint32_t Serial);
  void DropBuffers();
  TWaylandBuffer* DrawingBuffer();
  void Commit();

  TWaylandConnection& FConnection;
  std::deque<TInputEvent>& FQueue;
  TNativeWindow FForm;
  TRole FRole = wrToplevel;

  wl_surface* FSurface = nullptr;
  xdg_surface* FXdgSurface = nullptr;
  xdg_toplevel* FToplevel = nullptr;
  xdg_popup* FPopup = nullptr;
  zxdg_toplevel_decoration_v1* FDecoration = nullptr;
  wl_callback* FFrame = nullptr;  // a frame asked for and not yet due
  TPoint FParentOrigin;           // the parent surface's origin in the model when shown
  TPoint FPlacedOrigin;           // where the compositor put a popup, in the model

  bool FConfigured = false;
  // What the latest configure proposes, applied at its xdg_surface.configure.
  int FProposedWidth = 0, FProposedHeight = 0;
  bool FProposedMaximized = false;
  TPoint FProposedPosition;
  bool FReportedMaximized = false;

  // Device pixels per surface pixel, at which the form paints and presents: the buffers are the
  // device size of the surface at it (TDeviceScale::Edge). FScale says how they are shown.
  double FFactor = 1;
  std::unique_ptr<TWaylandSurfaceScale> FScale;
  std::vector<std::unique_ptr<TWaylandBuffer>> FBuffers;
  TWaylandBuffer* FDrawing = nullptr;  // being drawn into for the next frame
  TWaylandBuffer* FNewest = nullptr;   // attached last: holds the whole picture
  TRect FPendingDamage;                // presented into FDrawing since the last commit
};
