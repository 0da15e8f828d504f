#include "toolkit/controls/Form.h"

#include <algorithm>
#include <cmath>

#include "toolkit/controls/Application.h"
#include "toolkit/controls/ButtonBase.h"
#include "toolkit/controls/FormMenu.h"
#include "toolkit/controls/GraphicControl.h"
#include "toolkit/controls/Metrics.h"
#include "toolkit/controls/PaintBands.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/core/Exceptions.h"

namespace {
constexpr uint32_t BarRepeatTimerId = 0x5C01;
// Pixels per arrow click and per wheel notch.
constexpr int ScrollLine = 16;
}  // namespace

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner), FScrollBars(*this, BarRepeatTimerId) {
  SetControlStyle(csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks);
  StoreSize(320, 240);
  StoreVisible(false);
  StoreColor(clBtnFace);
  FNormalBounds = BoundsRect();
  // A bar's position counts from the content's top-left, which may lie above or left of the
  // client's corner.
  FScrollBars.Horz().OnScroll = [this](int Position) {
    ScrollTo({Position + std::min(0, FScrollContent.Left), FScrollOffset.Y});
  };
  FScrollBars.Vert().OnScroll = [this](int Position) {
    ScrollTo({FScrollOffset.X, Position + std::min(0, FScrollContent.Top)});
  };
  if (Screen) Screen->AddForm(this);
}

TForm::~TForm() {
  SetState(csDestroying, true);
  if (Application) {
    if (FNativeKnown) Application->Display().WindowDestroyed(Handle());
    Application->FormDestroyed(this);
  }
  if (FMenu && FMenu->WindowForm() == this) FMenu->SetWindowForm(nullptr);
  for (TGraphicControl* C : FNonClientControls) C->FNonClientForm = nullptr;
  FNonClientControls.clear();
  if (Screen) Screen->RemoveForm(this);
}

int TForm::FrameWidth() const { return Metrics::FrameFor(FBorderStyle); }
int TForm::CaptionHeight() const { return Metrics::CaptionFor(FBorderStyle); }
int TForm::MenuBarHeight() const { return FMenu ? Metrics::MenuBar : 0; }

TRect TForm::ClientRect() const {
  int W = Width() - 2 * FrameWidth();
  int H = Height() - 2 * FrameWidth() - CaptionHeight() - MenuBarHeight();
  return {0, 0, std::max(0, W), std::max(0, H)};
}

TPoint TForm::ClientOrigin() const {
  return {Left() + FrameWidth(), Top() + FrameWidth() + CaptionHeight() + MenuBarHeight()};
}

TPoint TForm::SurfaceScreenOrigin() const { return {Left() + FrameWidth(), Top() + FrameWidth() + CaptionHeight()}; }

void TForm::SetClientSize(int AWidth, int AHeight) {
  SetBounds(Left(), Top(), AWidth + 2 * FrameWidth(), AHeight + 2 * FrameWidth() + CaptionHeight() + MenuBarHeight());
}

void TForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (FWindowState != wsMaximized) FNormalBounds = BoundsRect();
  if (Visible()) {
    FollowSurfaceSize();
    SyncNative();
  }
}

void TForm::SetBorderStyle(TBorderStyle Value) {
  if (Value == FBorderStyle) return;
  // The client size stays; the outer size follows the new frame.
  int CW = ClientWidth(), CH = ClientHeight();
  FBorderStyle = Value;
  SetClientSize(CW, CH);
  SyncNative();
}

void TForm::SetFormStyle(TFormStyle Value) {
  if (Value == FFormStyle) return;
  FFormStyle = Value;
  if (Visible() && Screen) Screen->BringFormToFront(this);
  SyncNative();
}

void TForm::SetMenu(TFormMenu* Value) {
  if (Value == FMenu) return;
  if (FMenu) {
    if (FMenu->WindowForm() == this) FMenu->SetWindowForm(nullptr);
    if (TGraphicControl* Bar = FMenu->BarControl(); Bar && Bar->NonClientForm() == this) RemoveNonClientControl(Bar);
  }
  FMenu = Value;
  if (FMenu) {
    FMenu->SetWindowForm(this);
    if (TGraphicControl* Bar = FMenu->BarControl()) AddNonClientControl(Bar);
  }
  PlaceMenuBand();
  // The window keeps its outer size; the client area gives room to the bar.
  AlignControls();
  if (Visible()) {
    FollowSurfaceSize();
    Invalidate();
    SyncNative();
  }
}

void TForm::AddNonClientControl(TGraphicControl* Control) {
  if (!Control || Control->NonClientForm() == this) return;
  if (Control->Parent()) throw EInvalidOperation("A child control cannot sit in a form's non-client area");
  if (TForm* Other = Control->NonClientForm()) Other->RemoveNonClientControl(Control);
  FNonClientControls.push_back(Control);
  Control->FNonClientForm = this;
  Control->Invalidate();
}

void TForm::RemoveNonClientControl(TControl* Control) {
  auto It = std::find(FNonClientControls.begin(), FNonClientControls.end(), Control);
  if (It == FNonClientControls.end()) return;
  Control->Invalidate();
  FNonClientControls.erase(It);
  Control->FNonClientForm = nullptr;
}

TControl* TForm::NonClientControlAt(TPoint P, bool AllowDisabled) const {
  for (auto It = FNonClientControls.rbegin(); It != FNonClientControls.rend(); ++It)
    if ((*It)->Visible() && (AllowDisabled || (*It)->Enabled()) && (*It)->BoundsRect().Contains(P)) return *It;
  return nullptr;
}

void TForm::PlaceMenuBand() {
  TGraphicControl* Bar = FMenu ? FMenu->BarControl() : nullptr;
  if (Bar && Bar->NonClientForm() == this) Bar->SetBounds(0, 0, ClientWidth(), MenuBarHeight());
}

// Normal: where the window is when not maximised, which says the monitor it maximises on.
static TRect MaximizedBounds(const TForm& F, const TRect& Normal) {
  TRect WA = Screen ? Screen->MonitorFromRect(Normal).WorkArea : TRect{0, 0, 800, 600};
  int Fr = F.FrameWidth();
  // A maximised window's frame lies just outside the work area, as on the platform.
  return {WA.Left - Fr, WA.Top - Fr, WA.Right + Fr, WA.Bottom + Fr};
}

void TForm::SetWindowState(TWindowState Value) {
  if (Value == FWindowState) return;
  TRect Normal = FNormalBounds;
  FWindowState = Value;
  if (Value == wsMaximized) {
    TRect M = MaximizedBounds(*this, Normal);
    TWinControl::SetBounds(M.Left, M.Top, M.Width(), M.Height());
  } else {
    if (Align() == alClient && Screen) Normal = Screen->WorkAreaRect();
    TWinControl::SetBounds(Normal.Left, Normal.Top, Normal.Width(), Normal.Height());
  }
  FNormalBounds = Normal;
  if (Visible()) {
    FollowSurfaceSize();
    SyncNative();
  }
}

void TForm::SetCaption(const std::string& Value) {
  if (Value == Caption()) return;
  StoreCaption(Value);
  SyncNative();
  NotifyAccessible(this, aeNameChanged);
}

void TForm::ApplyPosition() {
  if (!Screen) return;
  TRect WA = Screen->WorkAreaRect();
  if (FWindowState == wsMaximized) {
    if (Align() == alClient) FNormalBounds = WA;
    TRect M = MaximizedBounds(*this, FNormalBounds);
    TWinControl::SetBounds(M.Left, M.Top, M.Width(), M.Height());
    return;
  }
  if (Align() == alClient) {
    TWinControl::SetBounds(WA.Left, WA.Top, WA.Width(), WA.Height());
    FNormalBounds = WA;
    return;
  }
  switch (FPosition) {
    case poMainFormCenter: {
      TForm* Main = Application ? Application->MainForm() : nullptr;
      TRect Around = (Main && Main != this && Main->Visible()) ? Main->BoundsRect() : WA;
      SetBounds(Around.Left + (Around.Width() - Width()) / 2, Around.Top + (Around.Height() - Height()) / 2, Width(), Height());
      break;
    }
    case poScreenCenter:
      SetBounds(WA.Left + (WA.Width() - Width()) / 2, WA.Top + (WA.Height() - Height()) / 2, Width(), Height());
      break;
    case poDefault:
    case poDefaultPosOnly:
    case poDefaultSizeOnly:
      // The platform cascades new windows from the top-left of the work area.
      if (!FPositionApplied) {
        int K = 0;
        for (int I = 0; I < Screen->FormCount(); ++I)
          if (Screen->Forms(I) != this && Screen->Forms(I)->Visible()) ++K;
        int Step = 26 * (K % 8);
        SetBounds(WA.Left + 26 + Step, WA.Top + 26 + Step, Width(), Height());
      }
      break;
    case poDesigned:
      break;
  }
  FPositionApplied = true;
}

void TForm::SetVisible(bool Value) {
  if (Value == Visible()) return;
  if (Value) {
    ApplyPosition();
    StoreVisible(true);
    FollowSurfaceSize();
    if (Screen) Screen->BringFormToFront(this);
    SyncNative();
    Invalidate();
    if (OnShow) OnShow(this);
    if (Visible()) NotifyAccessible(this, aeShown);
    if (Application && Visible() && !FNoActivate && Application->FormAcceptsInput(this)) Application->ActivateForm(this);
  } else {
    StoreVisible(false);
    FFrameShown = false;
    if (Application && FNativeKnown) Application->Display().WindowHidden(Handle());
    if (Screen) Screen->RemoveFromZOrder(this);
    // Gone from the screen first, then the activation moves on.
    NotifyAccessible(this, aeHidden);
    if (Application) Application->FormHidden(this);
    if (OnHide) OnHide(this);
  }
}

void TForm::ShowForm() {
  if (!Visible()) {
    SetVisible(true);
    return;
  }
  if (Screen) Screen->BringFormToFront(this);
  if (Application) {
    Application->Display().WindowRaised(Handle());
    if (!FNoActivate && Application->FormAcceptsInput(this)) Application->ActivateForm(this);
  }
}

void TForm::Close() {
  if (FModal) {
    FModalResult = mrCancel;
    return;
  }
  TCloseAction Action = caHide;
  auto Token = AliveToken();
  DoClose(Action);
  if (Token.expired() || Action == caNone) return;
  if (Application && Application->MainForm() == this) {
    Application->Terminate();
    return;
  }
  if (Action == caHide || Action == caMinimize) Hide();
  else if (Action == caFree) {
    Hide();
    // Freed once the loop is back: the handler that asked for it may still be running.
    if (Application) Application->Release(this);
  }
}

int TForm::ShowModal() {
  if (!Application) return mrCancel;
  auto Token = AliveToken();
  FModal = true;
  FModalResult = mrNone;
  Application->PushModal(this);
  ShowForm();
  while (!Token.expired() && FModalResult == mrNone && !Application->Terminated()) Application->HandleMessage();
  if (Token.expired()) return mrCancel;
  int Result = FModalResult == mrNone ? mrCancel : FModalResult;
  Application->PopModal(this);
  FModal = false;
  Hide();
  return Result;
}

bool TForm::Active() const { return Application && Application->ActiveForm() == this; }

void TForm::SetActiveControl(TWinControl* Control) {
  FActiveControl = Control;
  if (Control && Active() && Control->CanFocus()) SetFocusedControl(Control);
}

void TForm::SetFocus() {
  if (Active() && Screen && Screen->FocusedForm() == this) return;
  if (!Visible() || !Enabled()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  TWinControl* Target = FActiveControl.Get();
  if (!Target || Target->GetParentForm() != this || !Target->CanFocus()) Target = this;
  FocusControl(Target);
}

void TForm::FocusControl(TWinControl* Control) {
  if (!Control) return;
  if (!Control->CanFocus() || !Visible())
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  auto Token = Control->AliveToken();
  if (!Active() && Application) Application->ActivateForm(this);
  if (Token.expired()) return;
  // Another program has the keyboard: the control is where the focus goes once the user
  // activates this window.
  if (!Active() && Application && !Application->Active()) {
    if (Control != this) FActiveControl = Control;
    return;
  }
  SetFocusedControl(Control);
}

void TForm::SetFocusedControl(TWinControl* Control) {
  if (Control && Control->GetParentForm() != this) return;
  TWinControl* Old = FFocusedControl.Get();
  if (Old && Old->GetParentForm() != this) Old = nullptr;
  bool FormChanges = Screen && Screen->FocusedForm() != this;
  if (Old == Control && !FormChanges) return;
  FFocusedControl = Control;
  if (Control && Control != this) FActiveControl = Control;
  if (FormChanges) {
    TForm* Previous = Screen->FocusedForm();
    Screen->SetFocusedForm(this);
    // Focus marks (a button's dotted frame, a caret) show only in the active window: the control
    // that had the focus there, and the one that gets it back here, are drawn again.
    // (A form that has the focus itself shows no mark.)
    if (Previous)
      if (TWinControl* Left = Previous->FFocusedControl.Get(); Left && Left != Previous) Left->Invalidate();
    if (Control && Control == Old && Control != this) Control->Invalidate();
    if (Previous) Previous->Perform(CM_DEACTIVATE, 0, 0);
    Perform(CM_ACTIVATE, 0, 0);
  }
  if (Old && Old != Control) {
    Old->Invalidate();
    Old->DoExit();
  }
  if (Control && Control != Old) {
    Control->Invalidate();
    Control->DoEnter();
  }
  NotifyAccessible(Control ? Control : this, aeFocused);
}

void TForm::SelectNext(bool Forward) {
  std::vector<TWinControl*> Stops;
  CollectTabStops(Stops);
  if (Stops.empty()) return;
  TWinControl* Current = FFocusedControl.Get();
  auto It = std::find(Stops.begin(), Stops.end(), Current);
  int N = (int)Stops.size();
  int I = It == Stops.end() ? (Forward ? -1 : 0) : int(It - Stops.begin());
  I = ((Forward ? I + 1 : I - 1) % N + N) % N;
  FocusControl(Stops[I]);
}

static TButtonBase* FindButton(const TWinControl* Parent, bool Default) {
  for (int I = 0; I < Parent->ControlCount(); ++I) {
    TControl* C = Parent->Controls(I);
    if (!C->Visible() || !C->Enabled()) continue;
    if (auto* B = dynamic_cast<TButtonBase*>(C); B && (Default ? B->Default() : B->Cancel())) return B;
    if (auto* W = dynamic_cast<TWinControl*>(C))
      if (TButtonBase* Found = FindButton(W, Default)) return Found;
  }
  return nullptr;
}

TButtonBase* TForm::DefaultButton() const { return FindButton(this, true); }
TButtonBase* TForm::CancelButton() const { return FindButton(this, false); }

void TForm::KeyInput(TKeyInput& Input) {
  auto Token = AliveToken();
  // The window's own parts take their keys first (the menu's bar: Alt, F10, Alt with a
  // mnemonic). A menu in use holds the capture, and has had every key before the window.
  if (!FNonClientControls.empty()) {
    std::vector<TWeakRef<TGraphicControl>> Parts(FNonClientControls.begin(), FNonClientControls.end());
    for (auto& Part : Parts) {
      TGraphicControl* C = Part.Get();
      if (!C || C->NonClientForm() != this || !C->Visible() || !C->Enabled()) continue;
      C->KeyInput(Input);
      if (Input.Handled || Token.expired()) return;
    }
  }
  TWinControl* Focus = FFocusedControl.Get();
  if (Focus && Focus->GetParentForm() != this) Focus = nullptr;
  const TShiftState Shift = Input.Shift;
  const bool Types = !Input.Text.empty() && !(Shift & (ssAlt | ssCtrl));
  uint32_t K = Input.Key;
  if (!Input.Down) {
    if (Focus) Focus->KeyUp(K, Shift);
    Input.Handled = Focus != nullptr;
    return;
  }
  Input.Handled = true;
  // A key the focused control asks for reaches it before the window's dialog keys.
  if (Focus && Focus->WantsKey(K, Shift)) {
    Focus->KeyDown(K, Shift);
    if (Types) Focus->KeyPress(Input.Text);
    return;
  }
  if (K == VK_F4 && (Shift & ssAlt)) {
    Close();
    return;
  }
  if (K == VK_TAB && !(Shift & (ssAlt | ssCtrl))) {
    SelectNext(!(Shift & ssShift));
    return;
  }
  if (K == VK_RETURN || K == VK_ESCAPE) {
    if (TButtonBase* B = K == VK_RETURN ? DefaultButton() : CancelButton()) {
      B->Click();
      return;
    }
  }
  if (!Focus) {
    Input.Handled = false;
    return;
  }
  Focus->KeyDown(K, Shift);
  // A key the control's KeyDown used up types nothing.
  if (!Token.expired() && K && Types) Focus->KeyPress(Input.Text);
}

void TForm::InvalidateSurface(const TRect& R) {
  if (!Visible()) return;
  FDamage.Add(R);
}

TBitmap* TForm::PresentedPicture() const { return Application ? Application->Display().Picture(Handle()) : nullptr; }

void TForm::FollowSurfaceSize() {
  PlaceMenuBand();
  const int W = SurfaceRect().Width(), H = SurfaceRect().Height();
  if (W != FSurfaceWidth || H != FSurfaceHeight) {
    FSurfaceWidth = W;
    FSurfaceHeight = H;
    FDamage.Clear();
    FDamage.Add({0, 0, W, H});
  }
}

TForm::TPaintTargetScope::TPaintTargetScope(TForm& Form, TBitmap& Target, TPoint Origin, bool Unclipped)
    : FForm(Form), FBefore(Form.FPaintTarget), FBeforeOrigin(Form.FPaintTargetOrigin),
      FBeforeUnclipped(Form.FPaintUnclipped) {
  Form.FPaintTarget = &Target;
  Form.FPaintTargetOrigin = Origin;
  Form.FPaintUnclipped = Unclipped;
}

TForm::TPaintTargetScope::~TPaintTargetScope() {
  FForm.FPaintTarget = FBefore;
  FForm.FPaintTargetOrigin = FBeforeOrigin;
  FForm.FPaintUnclipped = FBeforeUnclipped;
}

void TForm::PaintArea(TBitmap& Target, TPoint Origin, const TRect& Area) {
  TPaintTargetScope Scope(*this, Target, Origin, false);
  // The window's own parts above the client area (the menu band), then the client area.
  for (TGraphicControl* C : FNonClientControls)
    if (C->Visible()) C->PaintControl(Area);
  PaintTree(Area);
}

TDeviceScale TForm::DeviceScale() const {
  return {Application ? TDeviceScale::Quantised(Application->Display().ScaleFactor()) : 1.0};
}

// Area is logical; the bands hold its device pixels. Each band is whole logical rows, so that
// its edges round as every other edge does and the bands join without a seam.
void TForm::PaintBands(const TRect& Area) {
  const TDeviceScale Scale = DeviceScale();
  const TRect Device = Scale.Rect(Area);
  if (Device.IsEmpty()) return;
  TBandBuffer& Buffer = TBandBuffer::Shared();
  TBitmap* Band = Buffer.Take(Device.Width());
  std::unique_ptr<TBitmap> Own;
  // A band of the shared buffer holds at least one logical row; at a high factor and a great
  // width it might not.
  if (Band && Band->Height() < int(std::ceil(Scale.Factor))) {
    Buffer.Give();
    Band = nullptr;
  }
  if (!Band) {
    const int Rows = std::max(int(std::ceil(Scale.Factor)), TBandBuffer::Pixels / Device.Width());
    Own = std::make_unique<TBitmap>(Device.Width(), std::max(1, std::min(Device.Height(), Rows)));
    Band = Own.get();
  }
  struct TGiveBack {
    TBandBuffer* Buffer;
    ~TGiveBack() {
      if (Buffer) Buffer->Give();
    }
  } GiveBack{Own ? nullptr : &Buffer};
  for (int Top = Area.Top, Bottom; Top < Area.Bottom; Top = Bottom) {
    // As many logical rows as the band's device rows hold, one at least.
    Bottom = std::min(Area.Bottom, Top + std::max(1, int(Band->Height() / Scale.Factor)));
    while (Bottom > Top + 1 && Scale.Edge(Bottom) - Scale.Edge(Top) > Band->Height()) --Bottom;
    const TRect Strip{Area.Left, Top, Area.Right, Bottom};
    PaintArea(*Band, {Strip.Left, Strip.Top}, Strip);
    const TRect Shown = Scale.Rect(Strip);
    Application->Display().Present(Handle(), Shown, *Band, {Shown.Left, Shown.Top});
  }
  FFrameShown = true;
}

void TForm::PaintDamage() {
  if (!Visible() || FDamage.IsEmpty() || !Application) return;
  FollowSurfaceSize();
  // What the window cannot show yet is painted when it is exposed.
  if (!FNativeKnown || !Application->Display().CanPresent(Handle())) return;
  // What the layout step changes damages what it changes, and is painted in this same pass.
  LayOutForPaint();
  for (const TRect& D : FDamage.TakeWithin({0, 0, FSurfaceWidth, FSurfaceHeight})) PaintBands(D);
}

void TForm::LayOutForPaint() {
  LayOutTree();
  // The bars follow where the children now reach.
  UpdateScrollBars();
}

std::unique_ptr<TBitmap> TForm::PaintedSurface() {
  FollowSurfaceSize();
  LayOutForPaint();
  const TDeviceScale Scale = DeviceScale();
  auto Result = std::make_unique<TBitmap>(Scale.Edge(FSurfaceWidth), Scale.Edge(FSurfaceHeight));
  PaintArea(*Result, {0, 0}, {0, 0, FSurfaceWidth, FSurfaceHeight});
  return Result;
}

// ---------------------------------------------------------------------------------------------
// Scrolling

void TForm::SetAutoScroll(bool Value) {
  if (Value == FAutoScroll) return;
  FAutoScroll = Value;
  UpdateScrollBars();
}

TRect TForm::ChildArea() const {
  TRect R = ClientRect();
  if (VertScrollBarShown()) R.Right = VertScrollBar().BoundsRect().Left;
  if (HorzScrollBarShown()) R.Bottom = HorzScrollBar().BoundsRect().Top;
  return R;
}

bool TForm::OwnPartAt(TPoint P) const {
  if (!VertScrollBarShown() && !HorzScrollBarShown()) return false;
  return ClientRect().Contains(P) && !ChildArea().Contains(P);
}

void TForm::UpdateScrollBars() {
  // Where the children reach, the client's own corner included. Aligned children fill the
  // client area and move with it, so they set no extent.
  TRect Content;
  bool Any = false;
  if (FAutoScroll)
    for (int I = 0; I < ControlCount(); ++I) {
      const TControl* C = Controls(I);
      if (!C->Visible() || C->Align() != alNone) continue;
      Content = Any ? Content.Union(C->BoundsRect()) : C->BoundsRect();
      Any = true;
    }
  const TRect Client = ClientRect();
  TRect H, V;
  int ViewW = Client.Width(), ViewH = Client.Height();
  if (Any) {
    Content = Content.Union({0, 0, 1, 1});
    // Each bar takes room from the other direction: twice settles it.
    bool NeedH = false, NeedV = false;
    for (int Pass = 0; Pass < 2; ++Pass) {
      ViewW = Client.Width() - (NeedV ? TScrollBarPart::Thickness : 0);
      ViewH = Client.Height() - (NeedH ? TScrollBarPart::Thickness : 0);
      NeedH = Content.Left < 0 || Content.Right > ViewW;
      NeedV = Content.Top < 0 || Content.Bottom > ViewH;
    }
    ViewW = std::max(0, Client.Width() - (NeedV ? TScrollBarPart::Thickness : 0));
    ViewH = std::max(0, Client.Height() - (NeedH ? TScrollBarPart::Thickness : 0));
    if (NeedV) V = {ViewW, 0, Client.Width(), ViewH};
    if (NeedH) H = {0, ViewH, ViewW, Client.Height()};
  }
  // The view may start anywhere from the content's top-left (or the client's, whichever is
  // further up) to where the view's end meets the content's end.
  const int MinX = std::min(0, Content.Left), MaxX = H.IsEmpty() ? 0 : std::max(MinX, Content.Right - ViewW);
  const int MinY = std::min(0, Content.Top), MaxY = V.IsEmpty() ? 0 : std::max(MinY, Content.Bottom - ViewH);
  TPoint Offset = {H.IsEmpty() ? 0 : std::clamp(FScrollOffset.X, MinX, MaxX),
                   V.IsEmpty() ? 0 : std::clamp(FScrollOffset.Y, MinY, MaxY)};
  TScrollBarPart &HorzBar = FScrollBars.Horz(), &VertBar = FScrollBars.Vert();
  const bool Changed = H != HorzBar.BoundsRect() || V != VertBar.BoundsRect() || Offset != FScrollOffset ||
                       Content != FScrollContent;
  HorzBar.SetBounds(H);
  VertBar.SetBounds(V);
  HorzBar.SetRange(std::max(MaxX, 0) + ViewW - MinX, ViewW);
  VertBar.SetRange(std::max(MaxY, 0) + ViewH - MinY, ViewH);
  HorzBar.SetLineStep(ScrollLine);
  VertBar.SetLineStep(ScrollLine);
  HorzBar.SetPosition(Offset.X - MinX);
  VertBar.SetPosition(Offset.Y - MinY);
  FScrollContent = Content;
  FScrollOffset = Offset;
  if (Changed) Invalidate();
}

void TForm::ScrollTo(TPoint Offset) {
  if (Offset == FScrollOffset) return;
  FScrollOffset = Offset;
  // Clamped to the range; the whole client area shows other content now.
  UpdateScrollBars();
  Invalidate();
}

void TForm::Paint() {
  if (!VertScrollBarShown() && !HorzScrollBarShown()) return;
  FScrollBars.Paint(Canvas());
}

void TForm::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft && OwnPartAt({X, Y})) {
    auto Token = AliveToken();
    FScrollBars.MouseDown({X, Y});
    if (Token.expired()) return;
  }
  TWinControl::MouseDown(Button, Shift, X, Y);
}

void TForm::MouseMove(TShiftState Shift, int X, int Y) {
  FScrollBars.MouseMove({X, Y});
  TWinControl::MouseMove(Shift, X, Y);
}

void TForm::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) FScrollBars.MouseUp();
  TWinControl::MouseUp(Button, Shift, X, Y);
}

bool TForm::MouseWheel(TShiftState Shift, int Delta, TPoint) {
  // Shift turns the wheel sideways, as browsers and file managers do.
  const bool Sideways = (Shift & ssShift) || !VertScrollBarShown();
  const TScrollBarPart& Bar = Sideways ? HorzScrollBar() : VertScrollBar();
  if (Bar.BoundsRect().IsEmpty()) return false;
  const int Step = -3 * ScrollLine * Delta;
  ScrollTo(Sideways ? TPoint{FScrollOffset.X + Step, FScrollOffset.Y} : TPoint{FScrollOffset.X, FScrollOffset.Y + Step});
  return true;
}

void TForm::SyncNative() {
  if (!Application || !Visible()) return;
  TNativeWindow W;
  W.Handle = Handle();
  W.Caption = Caption();
  W.Bounds = BoundsRect();
  W.ClientOnSurface = Bounds(0, MenuBarHeight(), ClientWidth(), ClientHeight());
  W.SurfaceOrigin = SurfaceScreenOrigin();
  W.StayOnTop = FFormStyle == fsStayOnTop || FModal;
  W.ToolWindow = FBorderStyle == bsSizeToolWin || FBorderStyle == bsToolWindow;
  W.Dialog = FBorderStyle == bsDialog;
  W.Sizeable = FBorderStyle == bsSizeable || FBorderStyle == bsSizeToolWin;
  W.Maximized = FWindowState == wsMaximized;
  W.Modal = FModal;
  W.Popup = FNoActivate && FBorderStyle == bsNone;
  TForm* Main = Application->MainForm();
  W.TransientFor = (Main && Main != this) ? Main->Handle() : 0;
  int ExtraW = 2 * FrameWidth(), ExtraH = 2 * FrameWidth() + CaptionHeight() + MenuBarHeight();
  W.MinClientWidth = Constraints().MinWidth > 0 ? std::max(0, Constraints().MinWidth - ExtraW) : 0;
  W.MinClientHeight = Constraints().MinHeight > 0 ? std::max(0, Constraints().MinHeight - ExtraH) : 0;
  Application->Display().WindowUpdated(W);
  FNativeKnown = true;
}

void TForm::NativeMovedTo(const TRect& Content) {
  int L = Content.Left - FrameWidth(), T = Content.Top - FrameWidth() - CaptionHeight();
  int W = Content.Width() + 2 * FrameWidth();
  int H = Content.Height() + 2 * FrameWidth() + CaptionHeight();
  TWinControl::SetBounds(L, T, W, H);
  if (FWindowState != wsMaximized) FNormalBounds = BoundsRect();
  FollowSurfaceSize();
  // The back end learns the size the model now paints: it presents no more and no less of it.
  SyncNative();
}

void TForm::ScaleChanged() {
  // A hidden form is painted whole when it is shown again.
  if (!Visible()) return;
  if (FWindowState == wsMaximized) {
    TRect M = MaximizedBounds(*this, FNormalBounds);
    TWinControl::SetBounds(M.Left, M.Top, M.Width(), M.Height());
  }
  FollowSurfaceSize();
  InvalidateSurface(SurfaceRect());
  SyncNative();
}

void TForm::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_TIMER:
      // A press held on an arrow or the track of a scroll bar repeats.
      if (!FScrollBars.TimerFired(Message.WParam)) break;
      return;
    case WM_ACTIVATE:
      if ((Message.WParam & 0xFFFF) != WA_INACTIVE) {
        // Activation puts the focus back where it was in this form.
        TWinControl* Target = FFocusedControl.Get();
        if (!Target || Target->GetParentForm() != this || !Target->CanFocus()) Target = FActiveControl.Get();
        if (!Target || Target->GetParentForm() != this || !Target->CanFocus()) {
          std::vector<TWinControl*> Stops;
          CollectTabStops(Stops);
          Target = Stops.empty() ? this : Stops.front();
        }
        SetFocusedControl(Target);
      } else if (TWinControl* Focused = FFocusedControl.Get(); Focused && Focused != this) {
        // Another window, maybe another program's, has the keyboard now: no focus mark here.
        Focused->Invalidate();
      }
      return;
    case WM_CLOSE:
      Close();
      return;
    case CM_ACTIVATE:
      if (OnActivate) OnActivate(this);
      return;
    case CM_DEACTIVATE:
      if (OnDeactivate) OnDeactivate(this);
      return;
    default:
      TWinControl::WndProc(Message);
  }
}
