#include "toolkit/controls/Form.h"

#include <algorithm>

#include "toolkit/controls/Application.h"
#include "toolkit/controls/ButtonBase.h"
#include "toolkit/controls/FormMenu.h"
#include "toolkit/controls/GraphicControl.h"
#include "toolkit/controls/Metrics.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/core/Exceptions.h"

namespace {
constexpr uint32_t BarRepeatTimerId = 0x5C01;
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
  // CW and CH are read before FBorderStyle changes, since ClientRect works from the current
  // style's frame; SetClientSize then adds the sizes of the new one.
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
  // Without a Screen an 800 by 600 area stands in. With a frame of 4 it becomes -4, -4, 804, 604,
  // which puts the client's left and right sides at the edges of the work area.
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
  // A modal form is not hidden here: the stored result ends the loop in ShowModal, which does the
  // hiding and returns mrCancel. DoClose is not asked in this case.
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
  // FModal is set before ShowForm because SyncNative reads it: the display is told at once that
  // the window is modal and stays on top.
  FModal = true;
  FModalResult = mrNone;
  Application->PushModal(this);
  ShowForm();
  while (!Token.expired() && FModalResult == mrNone && !Application->Terminated()) Application->HandleMessage();
  // A form destroyed inside a handler has no members left to read, so this return comes before
  // FModalResult is looked at again.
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
  // With no current stop, these start values make forward reach the first stop and backward the
  // last. With three stops, going back from 0 gives -1 % 3 = -1, and adding 3 gives 2, the last; N
  // is added because % keeps the sign of a negative number.
  int I = It == Stops.end() ? (Forward ? -1 : 0) : int(It - Stops.begin());
  I = ((Forward ? I + 1 : I - 1) % N + N) % N;
  FocusControl(Stops[I]);
}

// Searches depth first in the order of the controls and takes the first match. A hidden or
// disabled parent is skipped with what it contains, so its buttons do not answer Enter or Escape.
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
    case WM_DISPLAYCHANGE:
      // The screen changed (its mode, its monitors, or its size in model pixels with the scale
      // factor): a window it no longer holds whole comes back onto it, as far as it must. A
      // maximised one stays maximised; its size follows the work area.
      if (Visible() && FWindowState == wsNormal && Screen) {
        const TRect Kept = KeptOnMonitor(Screen->Monitors(), BoundsRect());
        if (Kept != BoundsRect()) SetBounds(Kept.Left, Kept.Top, Kept.Width(), Kept.Height());
      }
      TWinControl::WndProc(Message);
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
