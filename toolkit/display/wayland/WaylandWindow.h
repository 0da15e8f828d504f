// TWaylandWindow: the surface that shows one form, and the role the form's kind gives it:
//   - the main window and the help, support and message windows: an xdg_toplevel (the others
//     with the main window as their parent, which desktops centre them on);
//   - a popup beside its anchor (a tool window: a ring's explanation): a subsurface of its
//     parent, placed exactly where the model has it, with a frame of our own by which the user
//     moves and sizes it (the model hears of it as the window manager's move on X11);
//   - a drop-down menu: a grabbing xdg_popup, so that a press outside the program dismisses it.
// Wayland places no top-level window, so a top-level's place in the model is the model's own;
// its size and maximised state are the compositor's, and reported back as input. Where the
// compositor draws no frames, the top-levels that have one on X11 get ours (TWaylandFrame).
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
struct wl_subsurface;
class TWaylandFrame;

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
  // A picture of it has gone to the compositor: it is on the screen.
  bool Mapped() const { return FSurface && FNewest; }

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
  // A position on the surface (surface pixels, our frame's included) in model screen
  // coordinates.
  TPoint ToModel(double X, double Y) const;
  // The content: what the model paints (its menu bar and client area).
  int SurfaceWidth() const;
  int SurfaceHeight() const;
  // The whole surface: the content and our frame around it, if it has one.
  int FullWidth() const;
  int FullHeight() const;
  // Our frame, null where the window has none (the compositor's frame, or no frame at all).
  const TWaylandFrame* OwnFrame() const { return FOwnFrame.get(); }

  // The pointer on the surface (surface pixels). Returns true when our frame took it (a press or
  // release on the frame, or a move while the frame drags the window), which the model then does
  // not hear of; Serial is the input event's, for the compositor's move and resize.
  bool FramePointer(TInputKind Kind, double X, double Y, int Button, uint32_t Serial);
  // The pointer left the surface.
  void FramePointerLeft();
  // The cursor the pointer shows here, by its name in the theme (null: the arrow): the sizing
  // arrows over our frame's edges, and while they are dragged.
  const char* CursorName() const;
  // The pointer moved by DX, DY (surface pixels) as such, whatever lies under it: a subsurface
  // our frame drags follows.
  void FrameDragBy(double DX, double DY);
  // The model activated this window, or another one: our frame's caption shows it.
  void SetActive(bool Active);
  // The window a subsurface lies on, null for any other.
  const TWaylandWindow* SubsurfaceParent() const { return FSubsurface ? FParent : nullptr; }

 private:
  friend struct TWaylandWindowEvents;
  friend struct TWaylandSubsurfaceEvents;
  void Push(TInputKind Kind);
  // Asks the model to paint the whole content anew (a new size, a new frame, the first show).
  void QueueWholeExpose();
  void Configure(uint32_t Serial);
  void DropBuffers();
  TWaylandBuffer* DrawingBuffer();
  void Commit();
  // Whether this window gets our frame, on the role it has now.
  bool WantsOwnFrame() const;
  // Makes or drops our frame as the compositor's say on frames changed.
  void ApplyFrameMode();
  void SendSizeLimits();
  // Paints our frame into the buffer being drawn, when it changed.
  void PaintFrame();
  void FrameChanged();
  // The content's top-left corner in the buffer, device pixels.
  TPoint ContentInBuffer() const;
  // The content's area in the buffer, device pixels, within our frame's inner edges.
  TRect ContentArea() const;
  // A subsurface: puts it at the model's place, relative to its parent's surface.
  void PlaceSubsurface();
  // A subsurface dragged by its frame to Pointer (parent surface pixels): the model hears of
  // the new place and size.
  void DragTo(TPoint Pointer);
  // P, a subsurface's top-left on its parent's surface, moved as little as keeps it there.
  TPoint KeptOnParent(TPoint P) const;
  TPoint ParentSurfaceOrigin() const;

  TWaylandConnection& FConnection;
  std::deque<TInputEvent>& FQueue;
  TNativeWindow FForm;
  TRole FRole = wrToplevel;

  wl_surface* FSurface = nullptr;
  xdg_surface* FXdgSurface = nullptr;
  xdg_toplevel* FToplevel = nullptr;
  xdg_popup* FPopup = nullptr;
  zxdg_toplevel_decoration_v1* FDecoration = nullptr;
  wl_subsurface* FSubsurface = nullptr;
  TWaylandWindow* FParent = nullptr;  // a subsurface's parent, while shown
  std::unique_ptr<TWaylandFrame> FOwnFrame;
  bool FFrameDirty = false;  // our frame is not yet painted into the buffer being drawn
  // A subsurface's place on its parent's surface: the one asked for last, and the one the
  // compositor is known to have applied (the pointer's coordinates are relative to that one).
  TPoint FPosition, FAppliedPosition;
  TPoint FAppliedNext;         // the place the sync in flight confirms
  wl_callback* FPositionSync = nullptr;
  bool FPlacePending = false;  // the model moved it while a place was in flight
  bool FActive = false;        // the model's active window
  bool FFramedByCompositor = false;  // xdg-decoration's mode: server-side
  // A drag of a subsurface by its frame: the part held (a caption or an edge, fpNone: none),
  // where the press was and the window's outer rectangle then, in parent surface pixels.
  int FDragPart = 0;
  TPoint FDragFrom;
  TRect FDragBounds;
  double FDraggedX = 0, FDraggedY = 0;  // the pointer's motion since the press
  int FPressedPart = 0;  // the part of our frame the held button went down on
  int FPointerPart = 0;  // the part of our frame under the pointer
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
