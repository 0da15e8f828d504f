/*
 * Keeps a control's place, size and visibility, and turns changes to them into damage on its
 * form's surface and realignment in its parent. Bounds changes meet in SetBounds, which limits the
 * size, damages the old and new areas, then notifies. Positions and clips are worked out by
 * walking up the parents to a form, or to a control set in a form's non-client area. Painting aims
 * a canvas at the form's paint target, messages pass through Perform to WndProc, and MouseInput
 * turns input into the mouse handlers and Click.
 */
#include "toolkit/controls/Control.h"

#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/WinControl.h"
#include "toolkit/core/Exceptions.h"

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

TControl::~TControl() {
  if (FNonClientForm) FNonClientForm->RemoveNonClientControl(this);
  if (FParent) {
    // Must come before the removal: Invalidate finds the form and the visible area through the
    // parent.
    Invalidate();
    FParent->RemoveControl(this);
  }
  if (Application) Application->ControlDestroyed(this);
}

void TControl::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  if (AParent == this) throw EInvalidOperation("A control cannot be its own parent");
  if (AParent && FNonClientForm) throw EInvalidOperation("A control in a form's non-client area has no parent");
  if (FParent) {
    Invalidate();
    FParent->RemoveControl(this);
  }
  if (AParent) {
    AParent->InsertControl(this);
    // The rules are measured against the new parent's client size, so they are taken before
    // alignment can move the control.
    UpdateAnchorRules();
    RequestAlign();
    Invalidate();
  }
}

bool TControl::CanAutoSize(int&, int&) { return true; }

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // The platform asks auto-size and constraints on every change of bounds.
  if (FAutoSize && FAlign != alClient) {
    // CanAutoSize works on copies, so when it refuses, the requested size stands unchanged.
    int W = AWidth, H = AHeight;
    if (CanAutoSize(W, H)) {
      AWidth = W;
      AHeight = H;
    }
  }
  // A limit of 0 means none. The minimum is applied last and so wins a conflict: with a maximum of
  // 50 and a minimum of 80, a width of 60 becomes 50, then 80.
  if (FConstraints.MaxWidth > 0 && AWidth > FConstraints.MaxWidth) AWidth = FConstraints.MaxWidth;
  if (FConstraints.MaxHeight > 0 && AHeight > FConstraints.MaxHeight) AHeight = FConstraints.MaxHeight;
  if (FConstraints.MinWidth > 0 && AWidth < FConstraints.MinWidth) AWidth = FConstraints.MinWidth;
  if (FConstraints.MinHeight > 0 && AHeight < FConstraints.MinHeight) AHeight = FConstraints.MinHeight;
  if (AWidth < 0) AWidth = 0;
  if (AHeight < 0) AHeight = 0;
  // Besides saving work, this ends the recursion: a realignment that sets the same bounds again
  // stops here.
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  const bool Resized = AWidth != FWidth || AHeight != FHeight;
  // Called on both sides of the assignment, since the area left behind and the area newly covered
  // both need painting.
  Invalidate();
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  Invalidate();
  // While ApplyAnchorRules places the control the old measurements are kept; a move from elsewhere
  // sets new ones.
  if (!FAnchoring) UpdateAnchorRules();
  BoundsChanged();
  if (Resized) Resize();
  if (FAlign != alNone) RequestAlign();
}

TPoint TControl::ClientOrigin() const {
  if (!FParent && FNonClientForm) {
    const TPoint S = FNonClientForm->SurfaceScreenOrigin();
    return {S.X + FLeft, S.Y + FTop};
  }
  if (!FParent) return {FLeft, FTop};
  TPoint P = FParent->ClientOrigin();
  TPoint S = FParent->ScrollOffset();
  // With the parent at 100, FLeft 20 and the parent scrolled by 5, the control starts at 115.
  return {P.X + FLeft - S.X, P.Y + FTop - S.Y};
}

TPoint TControl::ClientToScreen(TPoint P) const {
  TPoint O = ClientOrigin();
  return {P.X + O.X, P.Y + O.Y};
}

TPoint TControl::ScreenToClient(TPoint P) const {
  TPoint O = ClientOrigin();
  return {P.X - O.X, P.Y - O.Y};
}

void TControl::SetVisible(bool Value) {
  if (Value == FVisible) return;
  // Invalidate ignores a hidden control, so the damage is recorded before hiding, and below only
  // after showing.
  if (!Value) Invalidate();
  FVisible = Value;
  VisibleChanged();
  if (Value) Invalidate();
  RequestAlign();
  NotifyAccessible(this, Value ? aeShown : aeHidden);
}

void TControl::VisibleChanged() {}

// True only if the control and all its ancestors are visible and the topmost one is a form or sits
// in a form's non-client area. A control not attached to a form is not showing.
bool TControl::Showing() const {
  const TControl* Root = this;
  for (const TControl* C = this; C; C = C->FParent) {
    if (!C->FVisible) return false;
    Root = C;
  }
  // A control in a form's non-client area shows while the form does.
  if (Root->FNonClientForm) return Root->FNonClientForm->Visible();
  const TForm* F = GetParentForm();
  return F != nullptr;
}

void TControl::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  Invalidate();
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetAlign(TAlign Value) {
  if (Value == FAlign) return;
  FAlign = Value;
  RequestAlign();
}

void TControl::SetAnchors(TAnchors Value) {
  if (Value == FAnchors) return;
  FAnchors = Value;
  UpdateAnchorRules();
}

void TControl::SetConstraints(const TSizeConstraints& Value) {
  if (Value == FConstraints) return;
  FConstraints = Value;
  // Runs the current bounds through the new limits. Loosening a limit does not bring back a size
  // that was cut earlier.
  SetBounds(FLeft, FTop, FWidth, FHeight);
}

void TControl::SetAutoSize(bool Value) {
  if (Value == FAutoSize) return;
  FAutoSize = Value;
  if (Value) SetBounds(FLeft, FTop, FWidth, FHeight);
}

void TControl::SetCaption(const std::string& Value) {
  if (Value == FText) return;
  FText = Value;
  Invalidate();
  NotifyAccessible(this, aeNameChanged);
  // A caption that is read as text (a label's) changed that text too.
  if (AccessibleText()) NotifyAccessible(this, aeTextChanged);
}

void TControl::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  Invalidate();
}

void TControl::SetName(const std::string& NewName) {
  // A control that shows its name until given a caption follows a rename.
  const bool FollowName = HasStyle(csSetCaption) && !InState(csLoading) && FText == Name();
  TComponent::SetName(NewName);
  if (FollowName) SetCaption(NewName);
}

TPoint TControl::SurfaceOrigin() const {
  if (!FParent) {
    if (FNonClientForm) return {FLeft, FTop};
    if (auto* F = dynamic_cast<const TForm*>(this)) return F->ClientOnSurface();
    return {};
  }
  TPoint P = FParent->SurfaceOrigin();
  TPoint S = FParent->ScrollOffset();
  return {P.X + FLeft - S.X, P.Y + FTop - S.Y};
}

// The recursion clips by each ancestor in turn, so a control scrolled partly out of any of them
// yields only the part left in view.
TRect TControl::VisibleSurfaceRect() const {
  if (!FParent) {
    if (FNonClientForm) return Bounds(FLeft, FTop, FWidth, FHeight).Intersect(FNonClientForm->SurfaceRect());
    if (auto* F = dynamic_cast<const TForm*>(this)) {
      TPoint O = F->ClientOnSurface();
      return Bounds(O.X, O.Y, F->ClientWidth(), F->ClientHeight());
    }
    return {};
  }
  TPoint O = SurfaceOrigin();
  // Only the parent's child area shows children (a form's scroll bars cover the rest).
  const TRect Area = FParent->ChildArea();
  const TPoint PO = FParent->SurfaceOrigin();
  // ChildArea is in the parent's own coordinates; the offset brings it to the surface's, like the
  // other two rectangles.
  return Bounds(O.X, O.Y, FWidth, FHeight).Intersect(FParent->VisibleSurfaceRect()).Intersect(Area.Offset(PO.X, PO.Y));
}

TRect TControl::PaintableSurfaceRect() const {
  const TForm* F = GetParentForm();
  if (F && F->PaintsUnclipped() && this != F) {
    const TPoint O = SurfaceOrigin();
    return Bounds(O.X, O.Y, FWidth, FHeight);
  }
  return VisibleSurfaceRect();
}

namespace {
// Points Canvas at Form's paint target with its origin at Control and its clip on Clip (surface
// coordinates). The target may hold only a band of the surface, its top-left pixel at the surface
// point At.
void AimAtControl(TCanvas& Canvas, const TForm* Form, const TControl& Control, const TRect& Clip) {
  TBitmap* Target = Form ? Form->PaintTarget() : nullptr;
  if (Canvas.Target() != Target) Canvas.SetTarget(Target);
  if (!Target) return;
  const TPoint At = Form->PaintTargetOrigin();
  Canvas.SetScale(Form->DeviceScale(), At);
  // The origin first maps surface coordinates onto the target, because Clip is given in them; it
  // moves to the control once the clip is set. For a band starting at (0, 200) and a control at
  // (30, 250), the final origin is (30, 50). The brush origin stays at the surface's corner, the
  // same for every control.
  Canvas.SetOrigin({-At.X, -At.Y});
  Canvas.SetBrushOrigin({-At.X, -At.Y});
  Canvas.ResetClip();
  Canvas.IntersectClip(Clip);
  const TPoint O = Control.SurfaceOrigin();
  Canvas.SetOrigin({O.X - At.X, O.Y - At.Y});
}
}  // namespace

// Scopes on one control may nest: each remembers the canvas it replaces and puts it back on
// leaving. The control must outlive the scope, whose destructor writes to it.
TControl::TPaintScope::TPaintScope(TControl& Control, const TRect& Clip)
    : FControl(Control), FOuter(Control.FPaintCanvas) {
  AimAtControl(FCanvas, Control.GetParentForm(), Control, Clip.Intersect(Control.PaintableSurfaceRect()));
  Control.FPaintCanvas = &FCanvas;
}

TControl::TPaintScope::~TPaintScope() { FControl.FPaintCanvas = FOuter; }

// Inside a paint scope the scope's canvas is used, with its narrower clip. Otherwise the caller's
// canvas is created on first use and aimed again on each call, since the bounds or the paint
// target may have changed in between.
TCanvas& TControl::CurrentCanvas(std::unique_ptr<TCanvas>& Own) const {
  if (FPaintCanvas) return *FPaintCanvas;
  if (!Own) Own = std::make_unique<TCanvas>();
  AimAtControl(*Own, GetParentForm(), *this, PaintableSurfaceRect());
  return *Own;
}

void TControl::Invalidate() {
  if (!FVisible) return;
  TForm* F = GetParentForm();
  if (!F || !F->Visible()) return;
  // A hidden ancestor hides this control too, so there is nothing to repaint.
  for (const TControl* C = this; C && C != F; C = C->FParent)
    if (!C->FVisible) return;
  if (this == F) {
    // The form's damage starts at the surface's top and includes the menu bar, which
    // VisibleSurfaceRect leaves out: a client height of 300 and a bar of 20 give 320 rows.
    F->InvalidateSurface({0, 0, F->ClientWidth(), F->ClientHeight() + F->MenuBarHeight()});
    return;
  }
  TRect R = VisibleSurfaceRect();
  if (!R.IsEmpty()) F->InvalidateSurface(R);
}

void TControl::InvalidateRect(const TRect& R) {
  TForm* F = GetParentForm();
  if (!F || !Showing()) return;
  TPoint O = SurfaceOrigin();
  // R is in the control's coordinates; it is moved to the surface and cut to what can be seen.
  TRect S = R.Offset(O.X, O.Y).Intersect(VisibleSurfaceRect());
  if (!S.IsEmpty()) F->InvalidateSurface(S);
}

void TControl::Update() {
  if (TForm* F = GetParentForm()) F->PaintDamage();
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

void TControl::BringToFront() {
  if (FParent) FParent->MoveChild(this, true);
}

void TControl::SendToBack() {
  if (FParent) FParent->MoveChild(this, false);
}


int32_t TControl::Perform(uint32_t Msg, uint32_t WParam, int32_t LParam) {
  TMessage M{Msg, WParam, LParam, 0};
  Perform(M);
  return M.Result;
}

void TControl::Perform(TMessage& Message) {
  TMessageLog* Log = Application ? Application->Log() : nullptr;
  if (Log) {
    Log->Record(this, Message, dkSent);
    Log->Enter(this);
  }
  // Handling the message may destroy this control. The token tells, on the normal and the throwing
  // path alike, whether `this` may still be handed to the log.
  auto Token = AliveToken();
  try {
    WndProc(Message);
  } catch (...) {
    if (Log && !Token.expired()) Log->Leave(this);
    throw;
  }
  if (Log && !Token.expired()) Log->Leave(this);
}

void TControl::MouseInput(TMouseInput& Input) {
  const int X = Input.Local.X, Y = Input.Local.Y;
  switch (Input.Action) {
    case maPress:
      // Capturing on the press brings the release here even when the mouse has left the control.
      if (HasStyle(csCaptureMouse)) SetMouseCapture(true);
      // State is set before MouseDown, whose handler may free the control; nothing touches it
      // afterwards.
      if (Input.Button == mbLeft && HasStyle(csClickEvents)) FClicked = true;
      Input.Handled = true;
      MouseDown(Input.Button, Input.Shift, X, Y);
      return;
    case maRelease: {
      auto Token = AliveToken();
      // Let go before MouseUp, so that a capture taken by the handler is not dropped again.
      if (MouseCapture()) SetMouseCapture(false);
      Input.Handled = true;
      MouseUp(Input.Button, Input.Shift, X, Y);
      if (Token.expired()) return;
      if (Input.Button == mbLeft && FClicked) {
        // Cleared whether or not a click follows. A left press at (5, 5) released at (200, 5) on a
        // control 80 wide gets MouseUp but no Click.
        FClicked = false;
        if (ClientRect().Contains({X, Y})) Click();
      }
      return;
    }
    case maMove:
      Input.Handled = true;
      MouseMove(Input.Shift, X, Y);
      return;
    case maWheel:
      // Unlike the other actions, a wheel turn counts as handled only if MouseWheel says so.
      Input.Handled = MouseWheel(Input.Shift, Input.WheelDelta, Input.ScreenPos);
      return;
  }
}

void TControl::WndProc(TMessage& Message) { DefaultHandler(Message); }

void TControl::DefaultHandler(TMessage& Message) {
  switch (Message.Msg) {
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      // A control passes its own mouse notices on to its parent.
      if (FParent) FParent->Perform(Message.Msg, 0, 0);
      break;
    default:
      break;
  }
}

// A form returns itself; a control whose topmost ancestor is neither a form nor in a non-client
// area gets null.
TForm* TControl::GetParentForm() const {
  const TControl* C = this;
  while (C->FParent) C = C->FParent;
  if (C->FNonClientForm) return C->FNonClientForm;
  return dynamic_cast<TForm*>(const_cast<TControl*>(C));
}

// True for a menu capture as well as an ordinary one.
bool TControl::MouseCapture() const { return Application && Application->CaptureControl() == this; }

void TControl::SetMouseCapture(bool Value) {
  if (!Application) return;
  if (Value) Application->SetCaptureControl(this);
  else Application->ReleaseCapture(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::Click() {
  // A handler may give its own control another OnClick (a Start button that becomes Stop):
  // run a copy, so the closure being run is not the one that assignment destroys.
  if (TNotifyEvent Handler = OnClick) Handler(this);
}

void TControl::RequestAlign() {
  if (FParent) FParent->AlignControls();
}

// Records what ApplyAnchorRules needs. In a parent 400 wide, a control at 300 with width 80 stores
// X as its width 80 when anchored left and right, its left edge 300 when anchored right only, and
// its centre 340 when anchored to neither.
void TControl::UpdateAnchorRules() {
  if (!FParent || FAnchoring) return;
  FOriginalParentSize = {FParent->ClientWidth(), FParent->ClientHeight()};
  if (FAnchors.Has(akRight))
    FAnchorRules.X = FAnchors.Has(akLeft) ? FWidth : FLeft;
  else
    FAnchorRules.X = FLeft + FWidth / 2;
  if (FAnchors.Has(akBottom))
    FAnchorRules.Y = FAnchors.Has(akTop) ? FHeight : FTop;
  else
    FAnchorRules.Y = FTop + FHeight / 2;
}

void TControl::ApplyAnchorRules(int PW, int PH) {
  if (FAlign != alNone || (FAnchors.Has(akLeft) && FAnchors.Has(akTop) && !FAnchors.Has(akRight) && !FAnchors.Has(akBottom)))
    return;
  // Nothing was measured yet, or the parent had no size then, so there is no distance to keep.
  if (FOriginalParentSize.X == 0 && FOriginalParentSize.Y == 0) return;
  int L = FLeft, T = FTop, W = FWidth, H = FHeight;
  // Continuing the example with the parent grown to 500: both anchors give a width of 500 - (400 -
  // 80) = 180, right only a left edge of 400, and neither a centre of 425, so a left edge of 385.
  if (FAnchors.Has(akRight)) {
    if (FAnchors.Has(akLeft)) W = PW - (FOriginalParentSize.X - FAnchorRules.X);
    else L = PW - (FOriginalParentSize.X - FAnchorRules.X);
  } else if (!FAnchors.Has(akLeft) && FOriginalParentSize.X > 0) {
    L = MulDiv(FAnchorRules.X, PW, FOriginalParentSize.X) - W / 2;
  }
  if (FAnchors.Has(akBottom)) {
    if (FAnchors.Has(akTop)) H = PH - (FOriginalParentSize.Y - FAnchorRules.Y);
    else T = PH - (FOriginalParentSize.Y - FAnchorRules.Y);
  } else if (!FAnchors.Has(akTop) && FOriginalParentSize.Y > 0) {
    T = MulDiv(FAnchorRules.Y, PH, FOriginalParentSize.Y) - H / 2;
  }
  // Keeps SetBounds from measuring anew. If the parent shrinks to 300, the width of -20 is raised
  // to 0, yet the stored 80 returns when the parent is 400 again. The flag is cleared on an
  // exception too, or the rules would never be updated again.
  FAnchoring = true;
  try {
    SetBounds(L, T, W, H);
  } catch (...) {
    FAnchoring = false;
    throw;
  }
  FAnchoring = false;
}
