#include "toolkit/display/wayland/WaylandWindow.h"

#include <wayland-client.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "toolkit/display/wayland/WaylandBuffer.h"
#include "toolkit/display/wayland/WaylandConnection.h"
#include "toolkit/display/wayland/WaylandFrame.h"
#include "toolkit/display/wayland/WaylandScale.h"
#include "toolkit/graphics/DeviceScale.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace {

// The most buffers a surface keeps: one shown, one being drawn, one the compositor has not yet
// let go of.
constexpr size_t MostBuffers = 3;

bool SameKind(const TNativeWindow& A, const TNativeWindow& B) {
  return TWaylandWindow::RoleOf(A) == TWaylandWindow::RoleOf(B) && A.TransientFor == B.TransientFor &&
         A.Modal == B.Modal;
}

}  // namespace

struct TWaylandWindowEvents {
  static void SurfaceConfigure(void* Data, xdg_surface*, uint32_t Serial) {
    static_cast<TWaylandWindow*>(Data)->Configure(Serial);
  }
  static void ToplevelConfigure(void* Data, xdg_toplevel*, int32_t Width, int32_t Height, wl_array* States) {
    auto* W = static_cast<TWaylandWindow*>(Data);
    W->FProposedWidth = Width;
    W->FProposedHeight = Height;
    // Maximised, or tiled on every side (sway's tiling), which fixes the size just as much.
    bool Maximized = false;
    int TiledSides = 0;
    const auto* S = static_cast<const uint32_t*>(States->data);
    for (size_t I = 0; I < States->size / sizeof(uint32_t); ++I) {
      if (S[I] == XDG_TOPLEVEL_STATE_MAXIMIZED) Maximized = true;
      if (S[I] >= XDG_TOPLEVEL_STATE_TILED_LEFT && S[I] <= XDG_TOPLEVEL_STATE_TILED_BOTTOM) ++TiledSides;
    }
    W->FProposedMaximized = Maximized || TiledSides == 4;
  }
  // Sent from version 4 on only; version 3 is bound.
  static void ToplevelBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
  static void ToplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}
  static void ToplevelClose(void* Data, xdg_toplevel*) { static_cast<TWaylandWindow*>(Data)->Push(ikCloseRequest); }
  static void PopupConfigure(void* Data, xdg_popup*, int32_t X, int32_t Y, int32_t Width, int32_t Height) {
    auto* W = static_cast<TWaylandWindow*>(Data);
    W->FProposedPosition = {X, Y};
    W->FProposedWidth = Width;
    W->FProposedHeight = Height;
  }
  // The compositor took the popup away (a press outside the program ended a drop-down's grab).
  // The model hears of it as the keyboard leaving the program; the surface goes now.
  static void PopupDone(void* Data, xdg_popup*) { static_cast<TWaylandWindow*>(Data)->Hide(); }
  static void PopupRepositioned(void*, xdg_popup*, uint32_t) {}
  // Whether the compositor draws the frame after all: it may leave it to us (KDE for some
  // windows, sway's "border csd"). Applied with the configure that follows.
  static void DecorationConfigure(void* Data, zxdg_toplevel_decoration_v1*, uint32_t Mode) {
    static_cast<TWaylandWindow*>(Data)->FFramedByCompositor = Mode == ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE;
  }
  static void FrameDone(void* Data, wl_callback* Callback, uint32_t) {
    auto* W = static_cast<TWaylandWindow*>(Data);
    wl_callback_destroy(Callback);
    if (W->FFrame == Callback) W->FFrame = nullptr;
    W->CommitIfDue();
  }

  static const xdg_surface_listener SurfaceListener;
  static const xdg_toplevel_listener ToplevelListener;
  static const xdg_popup_listener PopupListener;
  static const wl_callback_listener FrameListener;
  static const zxdg_toplevel_decoration_v1_listener DecorationListener;
};

const xdg_surface_listener TWaylandWindowEvents::SurfaceListener = {SurfaceConfigure};
const xdg_toplevel_listener TWaylandWindowEvents::ToplevelListener = {ToplevelConfigure, ToplevelClose, ToplevelBounds,
                                                                      ToplevelCapabilities};
const xdg_popup_listener TWaylandWindowEvents::PopupListener = {PopupConfigure, PopupDone, PopupRepositioned};
const wl_callback_listener TWaylandWindowEvents::FrameListener = {FrameDone};
const zxdg_toplevel_decoration_v1_listener TWaylandWindowEvents::DecorationListener = {DecorationConfigure};

TWaylandWindow::TWaylandWindow(TWaylandConnection& Connection, std::deque<TInputEvent>& Queue, const TNativeWindow& Form)
    : FConnection(Connection),
      FQueue(Queue),
      FForm(Form),
      FRole(RoleOf(Form)),
      FScale(std::make_unique<TWaylandSurfaceScale>(Connection)) {}

TWaylandWindow::~TWaylandWindow() { Hide(); }

TWaylandWindow::TRole TWaylandWindow::RoleOf(const TNativeWindow& Form) {
  if (Form.Popup) return wrMenu;
  // A sizeable tool window belonging to another is a ring's popup: its place is by its anchor.
  if (Form.ToolWindow && Form.TransientFor && !Form.Modal) return wrPopup;
  return wrToplevel;
}

int TWaylandWindow::SurfaceWidth() const { return std::clamp(FForm.ClientOnSurface.Right, 1, 32767); }
int TWaylandWindow::SurfaceHeight() const { return std::clamp(FForm.ClientOnSurface.Bottom, 1, 32767); }
int TWaylandWindow::FullWidth() const { return FOwnFrame ? FOwnFrame->Width() : SurfaceWidth(); }
int TWaylandWindow::FullHeight() const { return FOwnFrame ? FOwnFrame->Height() : SurfaceHeight(); }

TPoint TWaylandWindow::ToModel(double X, double Y) const {
  const int DX = int(std::floor(X)), DY = int(std::floor(Y));
  // A subsurface lies where the compositor last applied its place: the model may have moved on.
  if (FSubsurface) {
    const TPoint O = ParentSurfaceOrigin();
    return {O.X + FAppliedPosition.X + DX, O.Y + FAppliedPosition.Y + DY};
  }
  const TRect I = FOwnFrame ? FOwnFrame->Insets() : TRect{};
  return {FForm.SurfaceOrigin.X - I.Left + DX, FForm.SurfaceOrigin.Y - I.Top + DY};
}

TPoint TWaylandWindow::ParentSurfaceOrigin() const {
  if (!FParent) return {};
  const TRect I = FParent->FOwnFrame ? FParent->FOwnFrame->Insets() : TRect{};
  return {FParent->FForm.SurfaceOrigin.X - I.Left, FParent->FForm.SurfaceOrigin.Y - I.Top};
}

TRect TWaylandWindow::ContentArea() const {
  const TDeviceScale S{FFactor};
  if (!FOwnFrame) return {0, 0, S.Edge(SurfaceWidth()), S.Edge(SurfaceHeight())};
  // Where the frame's edges round to: at a fractional factor the content's own device size may
  // be a pixel more or less (PaintFrame fills a pixel short).
  const TRect& I = FOwnFrame->Insets();
  return {S.Edge(I.Left), S.Edge(I.Top), S.Edge(I.Left + SurfaceWidth()), S.Edge(I.Top + SurfaceHeight())};
}

TPoint TWaylandWindow::ContentInBuffer() const {
  if (!FOwnFrame) return {};
  const TDeviceScale S{FFactor};
  return {S.Edge(FOwnFrame->Insets().Left), S.Edge(FOwnFrame->Insets().Top)};
}

void TWaylandWindow::Push(TInputKind Kind) {
  TInputEvent E;
  E.Kind = Kind;
  E.Window = FForm.Handle;
  FQueue.push_back(E);
}

void TWaylandWindow::QueueWholeExpose() {
  TInputEvent E;
  E.Kind = ikExpose;
  E.Window = FForm.Handle;
  E.Bounds = {0, 0, SurfaceWidth(), SurfaceHeight()};
  FQueue.push_back(E);
}

bool TWaylandWindow::Update(const TNativeWindow& Form) {
  TNativeWindow Old = FForm;
  FForm = Form;
  if (!SameKind(Old, Form)) return false;
  const bool Resized = SurfaceWidth() != std::clamp(Old.ClientOnSurface.Right, 1, 32767) ||
                       SurfaceHeight() != std::clamp(Old.ClientOnSurface.Bottom, 1, 32767);
  // A popup moved by the model is placed anew; one the model only follows to where the
  // compositor slid it stays as it is.
  const bool Moved = Form.SurfaceOrigin != Old.SurfaceOrigin && !(FConfigured && Form.SurfaceOrigin == FPlacedOrigin);
  if (FRole != wrToplevel && !FSubsurface && (Resized || Moved)) return false;
  if (!FSurface) return true;
  const int OldFullW = FullWidth(), OldFullH = FullHeight();
  const bool FrameLooks = FOwnFrame && FOwnFrame->Update(Form);
  // Our frame may have another size with the same content (a maximised window's has no sides).
  const bool Reframed = FullWidth() != OldFullW || FullHeight() != OldFullH;
  if (Reframed && !Resized) SendSizeLimits();
  if (FSubsurface) PlaceSubsurface();
  // The frame is painted with the content of the new size, once the model presents it.
  if (FrameLooks && !Resized && !Reframed) FrameChanged();
  if (FToplevel) {
    if (Form.Caption != Old.Caption) xdg_toplevel_set_title(FToplevel, Form.Caption.c_str());
    if (Form.Maximized != Old.Maximized) {
      if (Form.Maximized) xdg_toplevel_set_maximized(FToplevel);
      else xdg_toplevel_unset_maximized(FToplevel);
    }
  }
  if (Resized || Reframed) {
    // Buffers of the old size are of no more use; the model paints the new size whole.
    DropBuffers();
    if (FConfigured) QueueWholeExpose();
  }
  return true;
}

double TWaylandWindow::WantedFactor(double Default) const { return FScale->Factor(Default); }

void TWaylandWindow::SetFactor(double Factor) {
  if (Factor == FFactor) return;
  FFactor = Factor;
  // Buffers of the old scale are of no more use; the model paints every window whole on the
  // change (ikScaleChanged).
  DropBuffers();
}

void TWaylandWindow::Show(TWaylandWindow* Parent, uint32_t GrabSerial) {
  if (FSurface) return;
  FRole = RoleOf(FForm);
  FConfigured = false;
  FReportedMaximized = FForm.Maximized;
  FOwnFrame.reset();
  FSurface = wl_compositor_create_surface(FConnection.Compositor());
  FScale->Attach(FSurface);
  if (FRole == wrPopup && Parent && Parent->FSurface && FConnection.Subcompositor()) {
    // A ring's popup: a subsurface of the window it belongs to, at exactly the model's place,
    // in a frame of ours that the user moves and sizes it by. Its own commits show at once
    // (desynchronised); its place goes with its parent's next commit.
    FParent = Parent;
    FSubsurface = wl_subcompositor_get_subsurface(FConnection.Subcompositor(), FSurface, Parent->FSurface);
    wl_subsurface_set_desync(FSubsurface);
    if (WantsOwnFrame()) {
      FOwnFrame = std::make_unique<TWaylandFrame>();
      FOwnFrame->Update(FForm);
      FOwnFrame->SetActive(FActive);
    }
    FPosition = FAppliedPosition = FAppliedNext = {INT32_MIN, INT32_MIN};
    PlaceSubsurface();
    FAppliedPosition = FPosition;
    // Nothing configures a subsurface: it is up, and the model paints it whole.
    FConfigured = true;
    QueueWholeExpose();
    FFrameDirty = FOwnFrame != nullptr;
    return;
  }
  FXdgSurface = xdg_wm_base_get_xdg_surface(FConnection.WmBase(), FSurface);
  xdg_surface_add_listener(FXdgSurface, &TWaylandWindowEvents::SurfaceListener, this);
  if (FRole == wrToplevel || !Parent || !Parent->FXdgSurface) {
    FRole = wrToplevel;
    FToplevel = xdg_surface_get_toplevel(FXdgSurface);
    xdg_toplevel_add_listener(FToplevel, &TWaylandWindowEvents::ToplevelListener, this);
    xdg_toplevel_set_title(FToplevel, FForm.Caption.c_str());
    xdg_toplevel_set_app_id(FToplevel, FConnection.AppId().c_str());
    if (Parent && Parent->FToplevel) xdg_toplevel_set_parent(FToplevel, Parent->FToplevel);
    if (zxdg_decoration_manager_v1* M = FConnection.DecorationManager()) {
      // Asked for; until the compositor says otherwise, it draws the frames.
      FFramedByCompositor = true;
      FDecoration = zxdg_decoration_manager_v1_get_toplevel_decoration(M, FToplevel);
      zxdg_toplevel_decoration_v1_add_listener(FDecoration, &TWaylandWindowEvents::DecorationListener, this);
      zxdg_toplevel_decoration_v1_set_mode(FDecoration, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
    } else {
      FFramedByCompositor = false;
    }
    if (WantsOwnFrame()) {
      FOwnFrame = std::make_unique<TWaylandFrame>();
      FOwnFrame->Update(FForm);
      FOwnFrame->SetActive(FActive);
      FFrameDirty = true;
    }
    SendSizeLimits();
    if (FForm.Maximized) xdg_toplevel_set_maximized(FToplevel);
  } else {
    // Placed where the model has it: the anchor is the model's own top-left, relative to the
    // parent's window geometry, kept within the parent as the protocol wants. Where we frame the
    // parent ourselves its geometry starts at our frame's outer corner, not at its content. The
    // compositor slides the popup back onto the screen where it would leave it, as the model
    // keeps popups on screen.
    const TRect ParentFrame = Parent->FOwnFrame ? Parent->FOwnFrame->Insets() : TRect{};
    FParentOrigin = {Parent->FForm.SurfaceOrigin.X - ParentFrame.Left, Parent->FForm.SurfaceOrigin.Y - ParentFrame.Top};
    const int X = std::clamp(FForm.SurfaceOrigin.X - FParentOrigin.X, 0, Parent->FullWidth() - 1);
    const int Y = std::clamp(FForm.SurfaceOrigin.Y - FParentOrigin.Y, 0, Parent->FullHeight() - 1);
    xdg_positioner* P = xdg_wm_base_create_positioner(FConnection.WmBase());
    xdg_positioner_set_size(P, SurfaceWidth(), SurfaceHeight());
    xdg_positioner_set_anchor_rect(P, X, Y, 1, 1);
    xdg_positioner_set_anchor(P, XDG_POSITIONER_ANCHOR_TOP_LEFT);
    xdg_positioner_set_gravity(P, XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
    uint32_t Adjust = XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_X | XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_Y;
    if (FRole == wrMenu) Adjust |= XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_FLIP_Y;
    xdg_positioner_set_constraint_adjustment(P, Adjust);
    FPopup = xdg_surface_get_popup(FXdgSurface, Parent->FXdgSurface, P);
    xdg_positioner_destroy(P);
    xdg_popup_add_listener(FPopup, &TWaylandWindowEvents::PopupListener, this);
    if (FRole == wrMenu && FConnection.Seat() && GrabSerial) xdg_popup_grab(FPopup, FConnection.Seat(), GrabSerial);
  }
  // The first commit carries no buffer: the compositor answers with the first configure.
  wl_surface_commit(FSurface);
}

void TWaylandWindow::Hide() {
  if (FFrame) {
    wl_callback_destroy(FFrame);
    FFrame = nullptr;
  }
  if (FPositionSync) wl_callback_destroy(FPositionSync);
  if (FDecoration) zxdg_toplevel_decoration_v1_destroy(FDecoration);
  if (FSubsurface) wl_subsurface_destroy(FSubsurface);
  if (FPopup) xdg_popup_destroy(FPopup);
  if (FToplevel) xdg_toplevel_destroy(FToplevel);
  if (FXdgSurface) xdg_surface_destroy(FXdgSurface);
  FScale->Detach();
  if (FSurface) wl_surface_destroy(FSurface);
  FPositionSync = nullptr;
  FPlacePending = false;
  FDecoration = nullptr;
  FSubsurface = nullptr;
  FParent = nullptr;
  FDragPart = FPressedPart = 0;
  FPopup = nullptr;
  FToplevel = nullptr;
  FXdgSurface = nullptr;
  FSurface = nullptr;
  FConfigured = false;
  FDrawing = nullptr;
  FPendingDamage = {};
  // What the buffers hold stays right, but the next surface shows nothing until painted whole.
  DropBuffers();
}

void TWaylandWindow::Configure(uint32_t Serial) {
  xdg_surface_ack_configure(FXdgSurface, Serial);
  const bool First = !FConfigured;
  FConfigured = true;
  if (FToplevel) {
    ApplyFrameMode();
    // The compositor sizes the whole window; the model, what lies within our frame, as the frame
    // will be in the state proposed (a maximised window's has no sides).
    TNativeWindow Proposed = FForm;
    Proposed.Maximized = FProposedMaximized;
    const TRect In = FOwnFrame ? TWaylandFrame::InsetsOf(Proposed) : TRect{};
    const int FrameW = In.Left + In.Right, FrameH = In.Top + In.Bottom;
    const int ProposedW = FProposedWidth - FrameW, ProposedH = FProposedHeight - FrameH;
    if (FProposedWidth > 0 && FProposedHeight > 0 && ProposedW > 0 && ProposedH > 0 &&
        (ProposedW != SurfaceWidth() || ProposedH != SurfaceHeight())) {
      TInputEvent E;
      E.Kind = ikResize;
      E.Window = FForm.Handle;
      E.Bounds = Bounds(FForm.SurfaceOrigin.X, FForm.SurfaceOrigin.Y, ProposedW, ProposedH);
      FQueue.push_back(E);
    }
    // A configure without a size leaves the size to us: the compositor has not decided yet, and
    // its states say nothing of our request (sway's first configure comes before it).
    if (FProposedWidth > 0 && FProposedHeight > 0 && FProposedMaximized != FReportedMaximized) {
      FReportedMaximized = FProposedMaximized;
      if (FProposedMaximized != FForm.Maximized) {
        TInputEvent E;
        E.Kind = ikWindowState;
        E.Window = FForm.Handle;
        E.Maximized = FProposedMaximized;
        FQueue.push_back(E);
      }
    }
  } else if (FPopup) {
    const TPoint Placed{FParentOrigin.X + FProposedPosition.X, FParentOrigin.Y + FProposedPosition.Y};
    FPlacedOrigin = Placed;
    if (Placed != FForm.SurfaceOrigin) {
      // The compositor slid the popup: the model follows where it really is.
      TInputEvent E;
      E.Kind = ikResize;
      E.Window = FForm.Handle;
      E.Bounds = Bounds(Placed.X, Placed.Y, SurfaceWidth(), SurfaceHeight());
      FQueue.push_back(E);
    }
  }
  if (First) QueueWholeExpose();
  // Our frame goes out with the model's first picture, at the size this configure gave: a
  // buffer of the size before it would contradict it (weston ends the connection then).
  if (First && FOwnFrame) FFrameDirty = true;
  CommitIfDue();
}

void TWaylandWindow::DropBuffers() {
  FBuffers.clear();
  FDrawing = nullptr;
  FNewest = nullptr;
  FPendingDamage = {};
  // Our frame is part of the picture the buffers held.
  FFrameDirty = FOwnFrame != nullptr;
}

TWaylandBuffer* TWaylandWindow::DrawingBuffer() {
  if (FDrawing) return FDrawing;
  const TDeviceScale Scale{FFactor};
  const int W = Scale.Edge(FullWidth()), H = Scale.Edge(FullHeight());
  TWaylandBuffer* Free = nullptr;
  for (auto& B : FBuffers)
    if (!B->Busy() && B.get() != FNewest && B->Width() == W && B->Height() == H) Free = B.get();
  // The newest one itself, when the compositor is done with it: it is the picture already.
  if (!Free && FNewest && !FNewest->Busy()) Free = FNewest;
  if (!Free) {
    if (FBuffers.size() >= MostBuffers) {
      // The compositor holds them all; the oldest it holds goes (it keeps its own mapping).
      auto Oldest = std::find_if(FBuffers.begin(), FBuffers.end(), [&](auto& B) { return B.get() != FNewest; });
      if (Oldest != FBuffers.end()) FBuffers.erase(Oldest);
    }
    std::unique_ptr<TWaylandBuffer> B = TWaylandBuffer::Create(FConnection.Shm(), W, H);
    if (!B) return nullptr;
    // A new buffer lacks everything the surface showed so far.
    B->Stale = {0, 0, W, H};
    Free = B.get();
    FBuffers.push_back(std::move(B));
  }
  if (FNewest && Free != FNewest && !Free->Stale.IsEmpty()) Free->CopyFrom(*FNewest, Free->Stale);
  Free->Stale = {};
  FDrawing = Free;
  return FDrawing;
}

void TWaylandWindow::Present(const TRect& Damage, const TBitmap& Pixels, TPoint At) {
  if (!FSurface || Damage.IsEmpty()) return;
  TWaylandBuffer* B = DrawingBuffer();
  if (!B) return;
  // Damage and At are device pixels of the content, which lies within our frame, if any.
  const TPoint C = ContentInBuffer();
  const TDeviceScale S{FFactor};
  const TRect D = Damage.Intersect({0, 0, S.Edge(SurfaceWidth()), S.Edge(SurfaceHeight())})
                      .Offset(C.X, C.Y)
                      .Intersect(ContentArea())
                      .Intersect({0, 0, B->Width(), B->Height()});
  B->CopyFrom(Pixels, {At.X + C.X, At.Y + C.Y}, D);
  for (auto& Other : FBuffers)
    if (Other.get() != B) Other->Stale = Other->Stale.Union(D);
  FPendingDamage = FPendingDamage.Union(D);
  PaintFrame();
}

void TWaylandWindow::CommitIfDue() {
  if (FSurface && FConfigured && FDrawing && !FFrame) Commit();
}

void TWaylandWindow::Commit() {
  FScale->Apply(FFactor, FullWidth(), FullHeight());
  // The window is the whole surface, our frame included: nothing of it is a shadow.
  if (FOwnFrame && FXdgSurface) xdg_surface_set_window_geometry(FXdgSurface, 0, 0, FullWidth(), FullHeight());
  wl_surface_attach(FSurface, FDrawing->Buffer(), 0, 0);
  const TRect& D = FPendingDamage;
  if (wl_surface_get_version(FSurface) >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) {
    wl_surface_damage_buffer(FSurface, D.Left, D.Top, D.Width(), D.Height());
  } else {  // surface pixels, covering the device pixels presented
    const TRect L = TDeviceScale{FFactor}.CoveringLogical(D);
    wl_surface_damage(FSurface, L.Left, L.Top, L.Width(), L.Height());
  }
  // The next frame waits until the compositor has shown this one.
  FFrame = wl_surface_frame(FSurface);
  wl_callback_add_listener(FFrame, &TWaylandWindowEvents::FrameListener, this);
  wl_surface_commit(FSurface);
  FDrawing->MarkBusy();
  FNewest = FDrawing;
  FDrawing = nullptr;
  FPendingDamage = {};
}
