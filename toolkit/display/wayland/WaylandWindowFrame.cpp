// TWaylandWindow's part that our frame and a subsurface's place take: whether the window gets our
// frame, painting it into the buffer, what the pointer does on it (a caption button, the
// compositor's move and size, or a subsurface dragged by us), and a subsurface put where the
// model has it.
#include <wayland-client.h>

#include <algorithm>
#include <cmath>

#include "toolkit/display/wayland/WaylandBuffer.h"
#include "toolkit/display/wayland/WaylandConnection.h"
#include "toolkit/display/wayland/WaylandFrame.h"
#include "toolkit/display/wayland/WaylandWindow.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/DeviceScale.h"
#include "xdg-shell-client-protocol.h"

struct TWaylandSubsurfaceEvents {
  // The compositor has applied the subsurface's latest place: the pointer's coordinates are
  // relative to it from here on.
  static void PositionApplied(void* Data, wl_callback* Callback, uint32_t) {
    auto* W = static_cast<TWaylandWindow*>(Data);
    wl_callback_destroy(Callback);
    if (W->FPositionSync != Callback) return;
    W->FPositionSync = nullptr;
    W->FAppliedPosition = W->FAppliedNext;
    // The model moved it again meanwhile (a drag goes on): one place at a time.
    if (W->FPlacePending) W->PlaceSubsurface();
  }
  static const wl_callback_listener PositionListener;
};

const wl_callback_listener TWaylandSubsurfaceEvents::PositionListener = {PositionApplied};

void TWaylandWindow::SendSizeLimits() {
  if (!FToplevel) return;
  // The sizes the compositor deals in are the window's whole: our frame's included.
  const int ExtraW = FullWidth() - FForm.ClientOnSurface.Width();
  const int ExtraH = FullHeight() - FForm.ClientOnSurface.Height();
  if (FForm.Sizeable) {
    xdg_toplevel_set_min_size(FToplevel, std::max(1, FForm.MinClientWidth + ExtraW), std::max(1, FForm.MinClientHeight + ExtraH));
  } else {
    xdg_toplevel_set_min_size(FToplevel, FullWidth(), FullHeight());
    xdg_toplevel_set_max_size(FToplevel, FullWidth(), FullHeight());
  }
}

void TWaylandWindow::ApplyFrameMode() {
  const bool Want = WantsOwnFrame();
  if (Want == (FOwnFrame != nullptr)) return;
  if (Want) {
    FOwnFrame = std::make_unique<TWaylandFrame>();
    FOwnFrame->Update(FForm);
    FOwnFrame->SetActive(FActive);
  } else {
    FOwnFrame.reset();
  }
  FPressedPart = 0;
  // The surface is another size now: painted whole anew, frame and content.
  SendSizeLimits();
  DropBuffers();
  if (FConfigured) QueueWholeExpose();
}

bool TWaylandWindow::WantsOwnFrame() const {
  const TRect I = TWaylandFrame::InsetsOf(FForm);
  if (I.Left + I.Top + I.Right + I.Bottom == 0) return false;
  // No compositor frames a subsurface.
  if (FSubsurface) return true;
  // Every top-level with a frame on X11 gets ours where the compositor draws none.
  return FToplevel && !FFramedByCompositor;
}

void TWaylandWindow::FrameChanged() {
  FFrameDirty = FOwnFrame != nullptr;
  if (!FSurface || !FConfigured) return;
  PaintFrame();
  CommitIfDue();
}

void TWaylandWindow::PaintFrame() {
  if (!FOwnFrame || !FFrameDirty || !FSurface || !FConfigured) return;
  TWaylandBuffer* B = DrawingBuffer();
  if (!B) return;
  FFrameDirty = false;
  const TDeviceScale Scale{FFactor};
  TBitmap Strip;
  for (const TRect& R : FOwnFrame->Strips()) {
    const TRect D = Scale.Rect(R).Intersect({0, 0, B->Width(), B->Height()});
    if (D.IsEmpty()) continue;
    Strip.SetSize(D.Width(), D.Height());
    FOwnFrame->Paint(Strip, {R.Left, R.Top}, Scale.Factor);
    B->CopyFrom(Strip, {D.Left, D.Top}, D);
    for (auto& Other : FBuffers)
      if (Other.get() != B) Other->Stale = Other->Stale.Union(D);
    FPendingDamage = FPendingDamage.Union(D);
  }
  // At a fractional factor the content's device size may fall a pixel short of the frame's inner
  // edge: that pixel shows the frame's face, not an old picture.
  const TRect Area = ContentArea();
  const TPoint C = ContentInBuffer();
  const int Right = C.X + Scale.Edge(SurfaceWidth()), Bottom = C.Y + Scale.Edge(SurfaceHeight());
  for (const TRect& Gap : {TRect{Right, Area.Top, Area.Right, Area.Bottom}, TRect{Area.Left, Bottom, Area.Right, Area.Bottom}}) {
    if (Gap.IsEmpty()) continue;
    Strip.SetSize(Gap.Width(), Gap.Height());
    Strip.Canvas().Brush().Color = clBtnFace;
    Strip.Canvas().FillRect({0, 0, Gap.Width(), Gap.Height()});
    B->CopyFrom(Strip, {Gap.Left, Gap.Top}, Gap);
    FPendingDamage = FPendingDamage.Union(Gap);
  }
}

void TWaylandWindow::SetActive(bool Active) {
  FActive = Active;
  if (FOwnFrame && FOwnFrame->SetActive(Active)) FrameChanged();
}

void TWaylandWindow::PlaceSubsurface() {
  if (!FSubsurface || !FParent || !FParent->FSurface) return;
  // The model's outer top-left, on the parent's surface.
  const TPoint Origin = ParentSurfaceOrigin();
  const TRect I = FOwnFrame ? FOwnFrame->Insets() : TRect{};
  TPoint P{FForm.SurfaceOrigin.X - I.Left - Origin.X, FForm.SurfaceOrigin.Y - I.Top - Origin.Y};
  // Kept on the parent's surface, which is where the compositor shows it: the model keeps a
  // popup on its screen, but the main window may be smaller (below weston's panel), as the
  // compositor slid an xdg_popup back onto the output. The model hears where it really is.
  const TPoint Kept = KeptOnParent(P);
  if (Kept != P) {
    P = Kept;
    TInputEvent E;
    E.Kind = ikResize;
    E.Window = FForm.Handle;
    E.Bounds = Bounds(Origin.X + P.X + I.Left, Origin.Y + P.Y + I.Top, SurfaceWidth(), SurfaceHeight());
    FQueue.push_back(E);
  }
  if (FPositionSync) {
    FPlacePending = P != FAppliedNext;
    return;
  }
  FPlacePending = false;
  if (P == FPosition) return;
  FPosition = FAppliedNext = P;
  wl_subsurface_set_position(FSubsurface, P.X, P.Y);
  // A subsurface's place is its parent's state: it takes effect with the parent's commit, which
  // carries nothing else (the parent attaches its buffers as it commits them).
  wl_surface_commit(FParent->FSurface);
  FPositionSync = wl_display_sync(FConnection.Display());
  wl_callback_add_listener(FPositionSync, &TWaylandSubsurfaceEvents::PositionListener, this);
}

TPoint TWaylandWindow::KeptOnParent(TPoint P) const {
  if (!FParent) return P;
  const int Right = FParent->FullWidth() - FullWidth(), Bottom = FParent->FullHeight() - FullHeight();
  // Where it is larger than its parent, its top-left stays in view.
  return {std::max(0, std::min(P.X, Right)), std::max(0, std::min(P.Y, Bottom))};
}

void TWaylandWindow::DragTo(TPoint Pointer) {
  const int DX = Pointer.X - FDragFrom.X, DY = Pointer.Y - FDragFrom.Y;
  const TRect I = FOwnFrame->Insets();
  TRect R = FDragBounds;
  if (FDragPart == TWaylandFrame::fpCaption) {
    // Kept on the parent's surface where it is put (PlaceSubsurface).
    R = R.Offset(DX, DY);
  } else {
    // Never smaller than the model's least size, as the window manager holds it on X11.
    const int MenuW = SurfaceWidth() - FForm.ClientOnSurface.Width(), MenuH = SurfaceHeight() - FForm.ClientOnSurface.Height();
    const int MinW = std::max(1, FForm.MinClientWidth + MenuW) + I.Left + I.Right;
    const int MinH = std::max(1, FForm.MinClientHeight + MenuH) + I.Top + I.Bottom;
    if (FDragPart & TWaylandFrame::fpLeft) R.Left = std::min(R.Left + DX, R.Right - MinW);
    if (FDragPart & TWaylandFrame::fpRight) R.Right = std::max(R.Right + DX, R.Left + MinW);
    if (FDragPart & TWaylandFrame::fpTop) R.Top = std::min(R.Top + DY, R.Bottom - MinH);
    if (FDragPart & TWaylandFrame::fpBottom) R.Bottom = std::max(R.Bottom + DY, R.Top + MinH);
    // Not beyond the parent's surface, where nothing of it would show.
    if (FParent) {
      R.Left = std::max(R.Left, std::min(0, FDragBounds.Left));
      R.Top = std::max(R.Top, std::min(0, FDragBounds.Top));
      R.Right = std::min(R.Right, std::max(FParent->FullWidth(), FDragBounds.Right));
      R.Bottom = std::min(R.Bottom, std::max(FParent->FullHeight(), FDragBounds.Bottom));
    }
  }
  const TPoint O = ParentSurfaceOrigin();
  TInputEvent E;
  E.Kind = ikResize;
  E.Window = FForm.Handle;
  E.Bounds = {O.X + R.Left + I.Left, O.Y + R.Top + I.Top, O.X + R.Right - I.Right, O.Y + R.Bottom - I.Bottom};
  if (E.Bounds.Width() == SurfaceWidth() && E.Bounds.Height() == SurfaceHeight() &&
      E.Bounds.Left == FForm.SurfaceOrigin.X && E.Bounds.Top == FForm.SurfaceOrigin.Y)
    return;
  FQueue.push_back(E);
}

bool TWaylandWindow::FramePointer(TInputKind Kind, double X, double Y, int Button, uint32_t Serial) {
  if (!FOwnFrame || !FSurface) return false;
  const TPoint P{int(std::floor(X)), int(std::floor(Y))};
  if (FDragPart) {
    // The window follows the pointer, which the surface holds while the button is down; the
    // model hears of the new place, not of the pointer, as on X11 while the window manager moves
    // a window.
    // Where the compositor reports the pointer's motion as such, the drag follows that (FrameDragBy):
    // what a surface moving under a held button is told of the pointer's place differs (sway
    // keeps it relative to where the surface was at the press). Elsewhere the place is read
    // against where the compositor has the surface now.
    if (Kind == ikMouseMove && !FConnection.RelativePointers()) DragTo({FAppliedPosition.X + P.X, FAppliedPosition.Y + P.Y});
    if (Kind == ikButtonUp && Button == 1) FDragPart = 0;
    return true;
  }
  const int Part = FOwnFrame->PartAt(P);
  FPointerPart = Part;
  switch (Kind) {
    case ikMouseMove:
      if (FOwnFrame->SetHot(Part)) FrameChanged();
      // The model hears of the pointer on the frame too: it lies within the window's outer
      // bounds, which is what a popup's leaving is judged by.
      return false;
    case ikButtonDown: {
      if (Part == TWaylandFrame::fpNone && !FPressedPart) return false;
      if (Button != 1 || FPressedPart) return true;
      FPressedPart = Part;
      if (Part == TWaylandFrame::fpClose || Part == TWaylandFrame::fpMaximize) {
        if (FOwnFrame->SetPressed(Part)) FrameChanged();
        return true;
      }
      if (FToplevel && FConnection.Seat()) {
        // The compositor moves or sizes the window from here and keeps the pointer meanwhile.
        if (Part == TWaylandFrame::fpCaption) xdg_toplevel_move(FToplevel, FConnection.Seat(), Serial);
        else xdg_toplevel_resize(FToplevel, FConnection.Seat(), Serial, uint32_t(Part));
        FPressedPart = 0;
      } else if (FSubsurface) {
        FDragPart = Part;
        FPressedPart = 0;
        FDragFrom = {FAppliedPosition.X + P.X, FAppliedPosition.Y + P.Y};
        FDragBounds = Bounds(FAppliedPosition.X, FAppliedPosition.Y, FullWidth(), FullHeight());
        FDraggedX = FDraggedY = 0;
        // A press on a window's frame activates it, as the window manager does on X11.
        Push(ikActivate);
      }
      return true;
    }
    case ikButtonUp: {
      if (!FPressedPart) return false;
      if (Button != 1) return true;
      const int Pressed = FPressedPart;
      FPressedPart = 0;
      if (FOwnFrame->SetPressed(TWaylandFrame::fpNone)) FrameChanged();
      if (Part != Pressed) return true;
      // The model closes the window as it does on the window manager's close box.
      if (Pressed == TWaylandFrame::fpClose) Push(ikCloseRequest);
      if (Pressed == TWaylandFrame::fpMaximize && FToplevel) {
        if (FForm.Maximized) xdg_toplevel_unset_maximized(FToplevel);
        else xdg_toplevel_set_maximized(FToplevel);
      }
      return true;
    }
    default: return Part != TWaylandFrame::fpNone;
  }
}

void TWaylandWindow::FrameDragBy(double DX, double DY) {
  if (!FDragPart || !FConnection.RelativePointers()) return;
  FDraggedX += DX;
  FDraggedY += DY;
  DragTo({FDragFrom.X + int(std::lround(FDraggedX)), FDragFrom.Y + int(std::lround(FDraggedY))});
}

const char* TWaylandWindow::CursorName() const {
  if (!FOwnFrame) return nullptr;
  return TWaylandFrame::CursorFor(FDragPart ? FDragPart : FPointerPart);
}

void TWaylandWindow::FramePointerLeft() {
  FPointerPart = 0;
  if (FOwnFrame && FOwnFrame->SetHot(TWaylandFrame::fpNone)) FrameChanged();
}
