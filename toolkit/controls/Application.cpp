#include "toolkit/controls/Application.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "toolkit/controls/Form.h"
#include "toolkit/controls/GraphicControl.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/core/Exceptions.h"

TApplication* Application = nullptr;

TApplication::TApplication(std::unique_ptr<TDisplay> Display) : TComponent(nullptr), FDisplay(std::move(Display)) {
  Application = this;
  FScreen = std::make_unique<TScreen>();
  Screen = FScreen.get();
  // The program sets no title of its own: the platform then uses the program's name.
  FTitle = program_invocation_short_name;
}

TApplication::~TApplication() {
  SetState(csDestroying, true);
  while (ComponentCount() > 0) delete Components(ComponentCount() - 1);
  Screen = nullptr;
  FScreen.reset();
  Application = nullptr;
}

void TApplication::FinishCreateForm(TForm* Form) {
  Form->DoCreate();
  // The first form created becomes the main form, after its creation handler has run.
  if (!FMainForm) FMainForm = Form;
}

void TApplication::Run() {
  if (FMainForm) FMainForm->SetVisible(true);
  while (!FTerminated) HandleMessage();
}

static bool Guarded(TApplication& App, TObject* Sender, const std::function<void()>& Work) {
  try {
    Work();
    return true;
  } catch (const std::exception& E) {
    App.HandleException(Sender, E);
  } catch (...) {
    App.HandleException(Sender, Exception("Unknown error"));
  }
  return false;
}

void TApplication::HandleMessage() {
  if (DispatchOne()) return;
  Idle();
  if (FTerminated || DispatchOne()) return;
  WaitForInput(NextTimerDeadline());
}

bool TApplication::WaitForInput(int64_t Deadline) {
  if (FSources.empty()) return FDisplay->Wait(Deadline);
  FWaitDescriptors.clear();
  for (TLoopSource* S : FSources) {
    FWaitDescriptors.push_back({S->Descriptor(), S->WaitEvents(), 0});
    const int64_t Own = S->Deadline();
    if (Own >= 0 && (Deadline < 0 || Own < Deadline)) Deadline = Own;
  }
  const bool Result = FDisplay->WaitWith(Deadline, FWaitDescriptors);
  // A source may have gone while the display waited; the list is walked by index.
  for (size_t I = 0; I < FSources.size() && I < FWaitDescriptors.size(); ++I) FSources[I]->Woken(FWaitDescriptors[I].Ready);
  return Result;
}

void TApplication::AddLoopSource(TLoopSource* Source) {
  if (Source && std::find(FSources.begin(), FSources.end(), Source) == FSources.end()) FSources.push_back(Source);
}

void TApplication::RemoveLoopSource(TLoopSource* Source) {
  FSources.erase(std::remove(FSources.begin(), FSources.end(), Source), FSources.end());
}

void TApplication::ProcessMessages() {
  for (int Round = 0; Round < 100 && !FTerminated; ++Round) {
    bool Any = false;
    while (!FTerminated && DispatchOne()) Any = true;
    Idle();
    if (!Any && FPosted.empty()) break;
  }
}

void TApplication::RunFor(int64_t Ms) {
  const int64_t Target = Now() + Ms;
  for (;;) {
    ProcessMessages();
    if (FTerminated || Now() >= Target) break;
    int64_t Deadline = NextTimerDeadline();
    if (Deadline < 0 || Deadline > Target) Deadline = Target;
    if (!WaitForInput(Deadline)) break;
  }
  ProcessMessages();
}

bool TApplication::DispatchOne() {
  // Forms released by their own handlers go now that no handler of theirs runs.
  if (!FReleased.empty()) {
    auto Released = std::move(FReleased);
    FReleased.clear();
    for (auto& R : Released) delete R.Get();
  }
  if (!FPosted.empty()) {
    TPosted P = FPosted.front();
    FPosted.pop_front();
    Guarded(*this, this, [&] { DeliverPosted(P); });
    return true;
  }
  TInputEvent E;
  if (FDisplay->PollInput(E)) {
    Guarded(*this, this, [&] { DispatchInput(E); });
    return true;
  }
  // The loop's other sources, one piece of work at a time like everything else.
  for (size_t I = 0; I < FSources.size(); ++I) {
    bool Served = false;
    Guarded(*this, this, [&] { Served = FSources[I]->Serve(); });
    if (Served) return true;
  }
  const int64_t T = Now();
  for (TTimer& Timer : FTimers) {
    if (Timer.Due <= T) {
      Timer.Due = T + Timer.Period;
      TPosted P{Timer.Handle, {WM_TIMER, Timer.Id, 0, 0}};
      Guarded(*this, this, [&] { DeliverPosted(P); });
      return true;
    }
  }
  return false;
}

void TApplication::Idle() {
  // Mouse tracking and painting run in every loop, the nested loop of a box that the idle
  // handler opened included: only the handler itself is kept from running inside itself.
  Guarded(*this, this, [&] { DoMouseIdle(); });
  // Painting comes before the idle handler, as the platform delivers its paint messages before
  // the application goes idle: a window is on screen before deferred work starts.
  PaintDamagedForms();
  if (OnIdle && !FInIdleHandler && IdleHandlerMayRun()) {
    struct TInHandler {
      bool& Flag;
      ~TInHandler() { Flag = false; }
    } InHandler{FInIdleHandler};
    FInIdleHandler = true;
    bool Done = true;
    TIdleEvent Handler = OnIdle;  // the handler may remove itself
    Guarded(*this, this, [&] { Handler(this, Done); });
    PaintDamagedForms();
  }
  // The icon is drawn once the window is on screen with what the deferred work adds to it (the
  // handler's first run above): drawing it takes longer than the rest of that frame.
  if (FDrawIcon && FMainForm && FMainForm->FrameShown()) GiveIcon();
  if (!FAfterFirstFrame.empty() && IdleHandlerMayRun()) {
    auto Work = std::move(FAfterFirstFrame);
    FAfterFirstFrame.clear();
    for (auto& W : Work) Guarded(*this, this, W);
  }
}

bool TApplication::MouseTrackingMayRun() const {
  return !FMainForm || !FMainForm->Visible() || FMainForm->FrameShown();
}

bool TApplication::IdleHandlerMayRun() const {
  return !FMainForm || !FMainForm->Visible() || FMainForm->FrameShown();
}

void TApplication::GiveIcon() {
  // The frame just presented leaves first; drawing and sending the icon take a few milliseconds.
  FDisplay->Flush();
  std::function<TIconList()> Draw = std::move(FDrawIcon);
  FDrawIcon = nullptr;
  Guarded(*this, this, [&] { FDisplay->SetIcon(Draw()); });
}

void TApplication::PaintDamagedForms() {
  if (!Screen) return;
  std::vector<TWeakRef<TForm>> Forms;
  for (TForm* F : Screen->ZOrder()) Forms.emplace_back(F);
  for (auto& F : Forms)
    if (TForm* Form = F.Get(); Form && Form->HasDamage()) Guarded(*this, Form, [&] { Form->PaintDamage(); });
}

void TApplication::HandleException(TObject* Sender, const std::exception& E) {
  if (OnException) {
    OnException(Sender, E);
    return;
  }
  std::string Text = E.what();
  if (!Text.empty() && Text.back() != '.' && Text.back() != '!' && Text.back() != '?') Text += '.';
  try {
    MessageBox(Text, FTitle, MB_OK | MB_ICONERROR);
  } catch (...) {
    // Nothing more can be done for an error that breaks its own report.
  }
}

int TApplication::MessageBox(const std::string& Text, const std::string& Caption, uint32_t Flags) {
  if (!FMessageBoxes) {
    std::fprintf(stderr, "%s: %s\n", Caption.c_str(), Text.c_str());
    return IDCANCEL;
  }
  return FMessageBoxes->Show(Text, Caption, Flags);
}

void TApplication::ShowModalUntil(TForm* Form, int64_t Time) {
  TWeakRef<TForm> FormRef(Form);
  PushModal(Form);
  Form->ShowForm();
  // The form is up, other windows take no input, timers keep running, until the time comes.
  while (!FTerminated && FormRef.Get() && Now() < Time) {
    while (!FTerminated && DispatchOne()) {
    }
    Idle();
    if (Now() >= Time || !FormRef.Get()) break;
    int64_t Deadline = NextTimerDeadline();
    if (Deadline < 0 || Deadline > Time) Deadline = Time;
    if (!WaitForInput(Deadline)) break;
  }
  if (TForm* F = FormRef.Get()) {
    PopModal(F);
    F->Hide();
  }
}

HWND TApplication::AllocateHandle(TWinControl* Control) {
  HWND H = FNextHandle++;
  FHandles[H].Control = Control;
  return H;
}

void TApplication::ReleaseHandle(HWND Handle) {
  FHandles.erase(Handle);
  FTimers.erase(std::remove_if(FTimers.begin(), FTimers.end(), [&](const TTimer& T) { return T.Handle == Handle; }),
                FTimers.end());
}

HWND TApplication::AllocateHWnd(TWndMethod Method) {
  HWND H = FNextHandle++;
  FHandles[H].Method = std::move(Method);
  return H;
}

void TApplication::DeallocateHWnd(HWND Handle) { ReleaseHandle(Handle); }

bool TApplication::IsWindow(HWND Handle) const { return FHandles.count(Handle) != 0; }

TWinControl* TApplication::FindControl(HWND Handle) const {
  auto It = FHandles.find(Handle);
  return It == FHandles.end() ? nullptr : It->second.Control;
}

int32_t TApplication::SendMessage(HWND Handle, uint32_t Msg, uint32_t WParam, int32_t LParam) {
  auto It = FHandles.find(Handle);
  if (It == FHandles.end()) return 0;
  if (It->second.Control) return It->second.Control->Perform(Msg, WParam, LParam);
  TMessage M{Msg, WParam, LParam, 0};
  TWndMethod Method = It->second.Method;  // the method may deallocate its window
  if (FLog) FLog->Record(nullptr, M, dkSent);
  Method(M);
  return M.Result;
}

bool TApplication::PostMessage(HWND Handle, uint32_t Msg, uint32_t WParam, int32_t LParam) {
  if (!IsWindow(Handle)) return false;
  FPosted.push_back({Handle, {Msg, WParam, LParam, 0}});
  return true;
}

void TApplication::DeliverPosted(const TPosted& P) {
  auto It = FHandles.find(P.Handle);
  if (It == FHandles.end()) return;  // the window went away: the message is dropped
  TMessage M = P.M;
  if (TWinControl* C = It->second.Control) {
    if (FLog) {
      FLog->Record(C, M, dkPosted);
      FLog->Enter(C);
    }
    auto Token = C->AliveToken();
    C->WndProc(M);
    if (FLog && !Token.expired()) FLog->Leave(C);
    return;
  }
  TWndMethod Method = It->second.Method;
  if (FLog) FLog->Record(nullptr, M, dkPosted);
  Method(M);
}

int32_t TApplication::DefWindowProc(HWND, TMessage& Message) {
  Message.Result = 0;
  return 0;
}

bool TApplication::SetTimer(HWND Handle, uint32_t Id, uint32_t Ms) {
  if (!IsWindow(Handle)) return false;
  for (TTimer& T : FTimers)
    if (T.Handle == Handle && T.Id == Id) {
      T.Period = std::max<uint32_t>(Ms, 10);
      T.Due = Now() + T.Period;
      return true;
    }
  if ((int)FTimers.size() >= FTimerLimit) return false;
  Ms = std::max<uint32_t>(Ms, 10);  // the platform's shortest timer period
  FTimers.push_back({Handle, Id, Ms, Now() + Ms});
  return true;
}

bool TApplication::KillTimer(HWND Handle, uint32_t Id) {
  auto It = std::find_if(FTimers.begin(), FTimers.end(), [&](const TTimer& T) { return T.Handle == Handle && T.Id == Id; });
  if (It == FTimers.end()) return false;
  FTimers.erase(It);
  return true;
}

int64_t TApplication::NextTimerDeadline() const {
  int64_t Best = -1;
  for (const TTimer& T : FTimers)
    if (Best < 0 || T.Due < Best) Best = T.Due;
  return Best;
}

void TApplication::ControlDestroyed(TControl* Control) {
  if (FMouseControl.Get() == Control) FMouseControl = nullptr;
  if (FCapture.Get() == Control) ReleaseCapture(Control);
}

void TApplication::SetCaptureControl(TControl* Control, TCaptureKind Kind) {
  TControl* Previous = FCapture.Get();
  FCapture = Control;
  FCaptureKind = Control ? Kind : ckMouse;
  // The control it was taken from hears of it once it is gone, so that whatever it ends (an
  // open menu) finds it so and lets go of nothing.
  if (Previous && Previous != Control) Previous->Perform(WM_CANCELMODE, 0, 0);
}

void TApplication::ReleaseCapture(TControl* Control) {
  if (!Control || FCapture.Get() != Control) return;
  FCapture = nullptr;
  FCaptureKind = ckMouse;
}

void TApplication::CancelCaptureMode() {
  if (TControl* Holder = FCapture.Get()) Holder->Perform(WM_CANCELMODE, 0, 0);
}

// The control under P for mouse tracking and input: the deepest visible control of the topmost
// form there. Over the form's non-client controls (its menu band), the one there; over the frame
// or caption, the form itself.
static TControl* ControlUnder(TPoint P, bool AllowDisabled) {
  if (!Screen) return nullptr;
  TForm* F = Screen->FormAtPos(P);
  if (!F) return nullptr;
  const TPoint S = F->SurfaceScreenOrigin();
  if (TControl* Part = F->NonClientControlAt({P.X - S.X, P.Y - S.Y}, AllowDisabled)) return Part;
  TPoint C = F->ScreenToClient(P);
  if (!F->ClientRect().Contains(C)) return F;
  TWinControl* W = F;
  for (;;) {
    if (W->OwnPartAt(C) || !W->ChildArea().Contains(C)) return W;
    const TPoint S = W->ScrollOffset();
    C = {C.X + S.X, C.Y + S.Y};
    TControl* Child = W->ControlAtPos(C, AllowDisabled);
    if (!Child) return W;
    C = {C.X - Child->Left(), C.Y - Child->Top()};
    auto* ChildW = dynamic_cast<TWinControl*>(Child);
    if (!ChildW) return Child;
    W = ChildW;
  }
}

TControl* TApplication::MouseTarget(TPoint P) const {
  if (TControl* C = OrdinaryCaptureHolder(); C && C->Showing()) return C;
  TControl* C = ControlUnder(P, false);
  if (!C) return nullptr;
  TForm* F = C->GetParentForm();
  if (!F || !FormAcceptsInput(F)) return nullptr;
  return C;
}

void TApplication::DoMouseIdle() {
  // A menu capture holds the mouse, as the platform's menu loop does: what lies under the cursor
  // hears nothing of it until the menu lets go, and then hears that the mouse came.
  if (MenuCaptureHolder()) return;
  // Before the main form's first frame is on the screen its controls are not where the user
  // will see them (the board centres itself at its first paint, the rings prepare their looks
  // and list themselves then): a mouse resting where one of them lies for now must not reach it.
  if (!MouseTrackingMayRun()) return;
  TPoint P = FDisplay->CursorPos();
  TControl* Capture = FCapture.Get();
  TControl* Control = ControlUnder(P, true);
  // The mouse notices follow the client area's controls, as the class library's do: over the
  // window's own parts (its menu bar) the control under the mouse is the window.
  if (Control && Control->NonClientForm()) Control = Control->NonClientForm();
  TControl* Previous = FMouseControl.Get();
  if (Previous == Control) return;
  // Noted before the notices go out: a handler may open a box whose loop tracks the mouse too,
  // and must not tell the same control twice that the mouse left.
  FMouseControl = Control;
  if ((Previous && !Capture) || (Capture && Previous == Capture)) Previous->Perform(CM_MOUSELEAVE, 0, 0);
  // The leave may have destroyed the new control, or a nested loop may have moved on from it.
  if (FMouseControl.Get() != Control) return;
  Capture = FCapture.Get();
  if ((Control && !Capture) || (Capture && Control == Capture)) Control->Perform(CM_MOUSEENTER, 0, 0);
}

void TApplication::DeliverMouse(TMouseInput Input) {
  // A menu capture's holder sees the input first, wherever the mouse is, in its own coordinates.
  if (TControl* Holder = MenuCaptureHolder()) {
    Input.Local = Holder->ScreenToClient(Input.ScreenPos);
    auto Token = Holder->AliveToken();
    Holder->MouseInput(Input);
    if (Input.Handled || Token.expired()) return;
  }
  // The controls take the left and right buttons only: the middle one only closes menus.
  if (Input.Button == mbMiddle) return;
  if (Input.Action == maPress && !OrdinaryCaptureHolder()) {
    TForm* F = Screen ? Screen->FormAtPos(Input.ScreenPos) : nullptr;
    if (!F || !FormAcceptsInput(F)) return;
    auto Token = F->AliveToken();
    // Pressing a button on a window that is not active activates it first, and gives the
    // program the keyboard back from another one.
    if (ActiveForm() != F && !F->NoActivate()) {
      RegainKeyboard();
      ActivateForm(F, WA_CLICKACTIVE);
    }
    if (Token.expired() || !F->Visible()) return;
  }
  TControl* Target = MouseTarget(Input.ScreenPos);
  // A wheel turn that a control does not use goes on to its parent, and so on up to the form; from
  // a non-client control (the menu's bar) it goes to its form.
  auto Up = [](TControl* C) -> TControl* { return C->Parent() ? C->Parent() : C->NonClientForm(); };
  for (TControl* C = Target; C && !Input.Handled; C = Input.Action == maWheel ? Up(C) : nullptr) {
    Input.Local = C->ScreenToClient(Input.ScreenPos);
    auto Token = C->AliveToken();
    C->MouseInput(Input);
    if (Token.expired()) return;
  }
}

void TApplication::MouseButton(const TInputEvent& E, bool Down) {
  static constexpr TMouseButton Buttons[] = {mbLeft, mbMiddle, mbRight};
  if (E.Button < 1 || E.Button > 3) return;
  TMouseInput Input;
  Input.Action = Down ? maPress : maRelease;
  Input.Button = Buttons[E.Button - 1];
  Input.Shift = E.Shift;
  Input.ScreenPos = E.ScreenPos;
  DeliverMouse(Input);
}

void TApplication::KeyInput(const TInputEvent& E, bool Down) {
  TKeyInput Input{Down, E.Key, E.Shift, Down ? E.Text : std::string(), false};
  // The menu loop's keys: a menu capture's holder sees every key first, whichever window is
  // active.
  if (TControl* Holder = MenuCaptureHolder()) {
    auto Token = Holder->AliveToken();
    Holder->KeyInput(Input);
    if (Input.Handled || Token.expired()) return;
  }
  TForm* F = FModalStack.empty() ? ActiveForm() : FModalStack.back();
  if (!F || !F->Visible()) return;
  F->KeyInput(Input);
}

void TApplication::DispatchInput(const TInputEvent& E) {
  switch (E.Kind) {
    case ikMouseMove: DeliverMouse({maMove, mbNone, E.Shift, {}, E.ScreenPos, 0, false}); break;
    case ikButtonDown: MouseButton(E, true); break;
    case ikButtonUp: MouseButton(E, false); break;
    case ikWheel: DeliverMouse({maWheel, mbNone, E.Shift, {}, E.ScreenPos, E.Delta, false}); break;
    case ikKeyDown:
    case ikKeyUp:
      if (!FAccessibility || !FAccessibility->HoldKey(E)) KeyInput(E, E.Kind == ikKeyDown);
      break;
    case ikCloseRequest:
      // Whatever window is to close, an open menu closes first.
      CancelCaptureMode();
      if (auto* F = dynamic_cast<TForm*>(FindControl(E.Window)); F && FormAcceptsInput(F)) F->Perform(WM_CLOSE, 0, 0);
      break;
    case ikActivate:
      // A window that never takes activation (a drop-down menu) takes none from the desktop
      // either.
      if (auto* F = dynamic_cast<TForm*>(FindControl(E.Window)); F && F->Visible() && !F->NoActivate()) {
        // Another window than the one the capture is held in ends its mode: an open menu closes.
        if (TControl* Holder = FCapture.Get(); Holder && Holder->GetParentForm() != F) CancelCaptureMode();
        ActivateByDesktop(F);
      }
      break;
    case ikDeactivate:
      CancelCaptureMode();
      DeactivateByDesktop();
      break;
    case ikResize:
      if (auto* F = dynamic_cast<TForm*>(FindControl(E.Window))) F->NativeMovedTo(E.Bounds);
      break;
    case ikWindowState:
      if (auto* F = dynamic_cast<TForm*>(FindControl(E.Window)); F && F->Visible())
        F->SetWindowState(E.Maximized ? wsMaximized : wsNormal);
      break;
    case ikExpose:
      // The back end kept no picture of the exposed part: it is painted again, as damage.
      if (auto* F = dynamic_cast<TForm*>(FindControl(E.Window)); F && !E.Bounds.IsEmpty()) F->InvalidateSurface(E.Bounds);
      break;
    case ikDisplayGone:
      CancelCaptureMode();
      Terminate();
      break;
    case ikScaleChanged: {
      // Pinned popups, check marks, the tour and an open menu stay as they are: only the windows'
      // pixels are new. A form's handlers may close others on the way.
      std::vector<TWeakRef<TForm>> Forms;
      // A window that moved to a denser monitor alone is painted anew.
      for (int I = 0; I < FScreen->FormCount(); ++I)
        if (!E.Window || FScreen->Forms(I)->Handle() == E.Window) Forms.emplace_back(FScreen->Forms(I));
      for (TWeakRef<TForm>& F : Forms)
        if (TForm* Form = F.Get()) Form->ScaleChanged();
      // The screen's size in model pixels went with the factor (a higher factor, a smaller
      // screen): every form hears of it as of a new mode, and one that would hang off the
      // screen now comes back onto it by its own rules.
      for (TWeakRef<TForm>& F : Forms)
        if (TForm* Form = F.Get()) Form->Perform(WM_DISPLAYCHANGE, 0, 0);
      break;
    }
    case ikDisplayChange: {
      // Every form hears of it, shown or not, as the platform tells every top-level window; a
      // form's handler may close others on the way.
      std::vector<TWeakRef<TForm>> Forms;
      for (int I = 0; I < FScreen->FormCount(); ++I) Forms.emplace_back(FScreen->Forms(I));
      for (TWeakRef<TForm>& F : Forms)
        if (TForm* Form = F.Get()) Form->Perform(WM_DISPLAYCHANGE, 0, 0);
      break;
    }
  }
}

TForm* TApplication::ActiveForm() const { return FScreen->ActiveForm(); }

void TApplication::DeactivateByDesktop() {
  if (TForm* Old = ActiveForm()) {
    TWeakRef<TForm> Gone(Old);
    ActivateForm(nullptr);
    // Its OnDeactivate, as when one of our own windows takes over; the focus it had comes back
    // with its activation.
    if (TForm* F = Gone.Get(); F && FScreen->FocusedForm() == F) {
      FScreen->SetFocusedForm(nullptr);
      F->Perform(CM_DEACTIVATE, 0, 0);
    }
  }
  if (!FActive) return;
  FActive = false;
  if (OnDeactivate) OnDeactivate(this);
}

void TApplication::RegainKeyboard() {
  if (FActive) return;
  FActive = true;
  if (OnActivate) OnActivate(this);
}

void TApplication::ActivateByDesktop(TForm* Form) {
  RegainKeyboard();
  // While a modal window is up, the window manager's activation of another of ours goes to it.
  if (!FormAcceptsInput(Form) && !FModalStack.empty()) Form = FModalStack.back();
  if (Form->Visible() && !Form->NoActivate() && FormAcceptsInput(Form)) ActivateForm(Form, WA_ACTIVE);
}

void TApplication::ActivateForm(TForm* Form, uint32_t How) {
  if (Form == ActiveForm()) return;
  // A program in the background cannot take the keyboard from the one the user is working in:
  // a window it shows or focuses now stays inactive (and unraised by the desktop) until the
  // user comes back to one of ours.
  if (Form && !FActive) return;
  TWeakRef<TForm> Old(ActiveForm());
  TWeakRef<TForm> New(Form);
  FScreen->SetActiveForm(Form);
  if (Form) {
    FScreen->BringFormToFront(Form);
    FDisplay->WindowActivated(Form->Handle());
  }
  // The window losing activation hears of it first, then the one gaining it.
  if (TForm* O = Old.Get()) {
    O->Perform(WM_ACTIVATE, WA_INACTIVE, Form ? int32_t(Form->Handle()) : 0);
    NotifyAccessible(Old.Get(), aeWindowDeactivated);
  }
  if (TForm* N = New.Get(); N && ActiveForm() == N) {
    NotifyAccessible(N, aeWindowActivated);
    N->Perform(WM_ACTIVATE, How, Old.Get() ? int32_t(Old.Get()->Handle()) : 0);
  }
}

void TApplication::FormHidden(TForm* Form) {
  if (ActiveForm() != Form) return;
  // Activation passes to the main form, else to the topmost form still showing.
  TForm* Next = nullptr;
  if (FMainForm && FMainForm != Form && FMainForm->Visible() && FormAcceptsInput(FMainForm)) Next = FMainForm;
  if (!Next)
    for (TForm* F : FScreen->ZOrder())
      if (F != Form && F->Visible() && FormAcceptsInput(F)) {
        Next = F;
        break;
      }
  ActivateForm(Next, WA_ACTIVE);
  if (!Next && FScreen->FocusedForm() == Form) {
    FScreen->SetFocusedForm(nullptr);
    Form->Perform(CM_DEACTIVATE, 0, 0);
  }
}

void TApplication::FormDestroyed(TForm* Form) {
  PopModal(Form);
  if (ActiveForm() == Form) FScreen->SetActiveForm(nullptr);
  if (FMainForm == Form) FMainForm = nullptr;
}

void TApplication::Release(TForm* Form) { FReleased.emplace_back(Form); }

void TApplication::PopModal(TForm* Form) {
  FModalStack.erase(std::remove(FModalStack.begin(), FModalStack.end(), Form), FModalStack.end());
}

bool TApplication::FormAcceptsInput(const TForm* Form) const {
  if (!Form || !Form->Enabled()) return false;
  // Forms that never take activation (menus) belong to whatever is active.
  return FModalStack.empty() || FModalStack.back() == Form || Form->NoActivate();
}
