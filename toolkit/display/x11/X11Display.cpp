#include "toolkit/display/x11/X11Display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <climits>

#include "toolkit/display/x11/X11Selection.h"
#include "toolkit/display/x11/X11Connection.h"
#include "toolkit/display/x11/X11Keys.h"
#include "toolkit/display/x11/X11Window.h"

namespace {

// Root pixels to the logical pixels they lie in.
TRect Divided(const TRect& R, const TDeviceScale& S) {
  return {S.LogicalOf(R.Left), S.LogicalOf(R.Top), S.LogicalOf(R.Right), S.LogicalOf(R.Bottom)};
}

void Erase(std::vector<HWND>& List, HWND H) { List.erase(std::remove(List.begin(), List.end(), H), List.end()); }

// Events handled in one go before the queue is handed out; the rest wait for the next poll,
// so a flood of motion cannot keep the program from painting.
constexpr int EventBudget = 512;
// How long a requested activation is waited for before the focus events of others count again.
constexpr int64_t AwaitFocusMs = 1000;

}  // namespace

TX11Display::TX11Display(std::unique_ptr<TX11Connection> Connection) : FConnection(std::move(Connection)) {}

TX11Display::~TX11Display() {
  FClipboard.reset();
  FPrimary.reset();
  FWindows.clear();
}

int TX11Display::Scale() const { return FConnection->Scale(); }

double TX11Display::ScaleFactor() const { return FConnection->ScaleFactor(); }

TDeviceScale TX11Display::DeviceScale() const { return FConnection->DeviceScale(); }

TRect TX11Display::ScreenRect() const { return Divided(FConnection->RootRect(), DeviceScale()); }

TRect TX11Display::WorkArea() const { return Divided(FConnection->WorkAreaRoot(), DeviceScale()); }

// The window manager tells one work area for the whole desktop; each monitor gets its part.
std::vector<TMonitor> TX11Display::Monitors() const {
  std::vector<TMonitor> Result;
  for (const TMonitor& M : FConnection->MonitorsRoot())
    Result.push_back({Divided(M.Bounds, DeviceScale()), Divided(MonitorWorkArea(M.Bounds, FConnection->WorkAreaRoot()), DeviceScale()), M.Primary});
  return Result;
}

int64_t TX11Display::Now() const {
  timespec T;
  clock_gettime(CLOCK_MONOTONIC, &T);
  return int64_t(T.tv_sec) * 1000 + T.tv_nsec / 1000000;
}

TPoint TX11Display::CursorPos() const {
  if (!FCursorKnown) {
    Window Root = 0, Child = 0;
    int RX = 0, RY = 0, WX = 0, WY = 0;
    unsigned Mask = 0;
    if (XQueryPointer(FConnection->Dpy(), FConnection->Root(), &Root, &Child, &RX, &RY, &WX, &WY, &Mask)) {
      FCursor = DeviceScale().LogicalOf(TPoint{RX, RY});
      FCursorKnown = true;
    }
  }
  return FCursor;
}

TX11Window* TX11Display::Find(HWND Handle) const {
  auto It = FWindows.find(Handle);
  return It == FWindows.end() ? nullptr : It->second.get();
}

TX11Window* TX11Display::FindNative(unsigned long Id) const {
  auto It = FByNative.find(Id);
  return It == FByNative.end() ? nullptr : Find(It->second);
}

unsigned long TX11Display::NativeWindow(HWND Handle) const {
  TX11Window* W = Find(Handle);
  return W ? W->Id() : 0;
}

void TX11Display::Sync() {
  XSync(FConnection->Dpy(), False);
}

bool TX11Display::PixelsThroughSharedMemory() const { return FConnection->SharedSegments().Usable(); }

void TX11Display::WindowUpdated(const TNativeWindow& Form) {
  if (!Form.Handle) return;
  Window TransientFor = 0;
  // A drop-down menu is placed from its owner's surface as the screen has it.
  TPoint PopupShift;
  if (Form.TransientFor && Form.TransientFor != Form.Handle)
    if (TX11Window* T = Find(Form.TransientFor)) {
      TransientFor = T->Id();
      if (Form.Popup) PopupShift = T->SurfaceShift();
    }
  TX11Window* W = Find(Form.Handle);
  if (!W) {
    auto New = std::make_unique<TX11Window>(*FConnection, Form, TransientFor, PopupShift);
    W = New.get();
    FByNative[W->Id()] = Form.Handle;
    FWindows[Form.Handle] = std::move(New);
  } else {
    const unsigned long Before = W->ConfigureSerial();
    W->Update(Form, TransientFor, PopupShift);
    // A size or place read before this request and not yet delivered is one the model has now
    // moved past: delivered, it would undo the request (the model would follow the window
    // manager's restored size after making the window fill the work area, say).
    if (W->ConfigureSerial() != Before)
      FQueue.erase(std::remove_if(FQueue.begin(), FQueue.end(),
                                  [&](const TInputEvent& E) { return E.Kind == ikResize && E.Window == Form.Handle; }),
                   FQueue.end());
  }
  if (W->MapPending() && std::find(FMapQueue.begin(), FMapQueue.end(), Form.Handle) == FMapQueue.end())
    FMapQueue.push_back(Form.Handle);
  FConnection->WatchRequests(true);
  if (!Form.StayOnTop) Erase(FTopmostOrder, Form.Handle);
}

void TX11Display::WindowHidden(HWND Handle) {
  Erase(FMapQueue, Handle);
  if (FAwaitedFocus == Handle) FAwaitedFocus = 0;
  if (TX11Window* W = Find(Handle)) W->Hide(Now());
  WatchRequestsWhileShown();
}

void TX11Display::WatchRequestsWhileShown() {
  bool Any = false;
  for (const auto& [H, W] : FWindows) Any |= W->Shown();
  FConnection->WatchRequests(Any);
}

void TX11Display::WindowDestroyed(HWND Handle) {
  Erase(FMapQueue, Handle);
  Erase(FTopmostOrder, Handle);
  if (FActive == Handle) FActive = 0;
  if (FAwaitedFocus == Handle) FAwaitedFocus = 0;
  auto It = FWindows.find(Handle);
  if (It == FWindows.end()) return;
  FByNative.erase(It->second->Id());
  FWindows.erase(It);
  WatchRequestsWhileShown();
}

void TX11Display::WindowActivated(HWND Handle) {
  FActive = Handle;
  TX11Window* W = Find(Handle);
  if (!W) return;
  // An activation of another window still waiting for its map would take the focus back.
  for (auto& [H, Other] : FWindows)
    if (H != Handle) Other->CancelActivation();
  FActivationSerial = W->Activate();
  if (FConnection->HasWindowManager()) {
    FAwaitedFocus = Handle;
    FAwaitedSince = Now();
  }
}

void TX11Display::WindowRaised(HWND Handle) {
  TX11Window* W = Find(Handle);
  if (!W) return;
  W->Raise();
  if (W->Form().StayOnTop) {
    Erase(FTopmostOrder, Handle);
    FTopmostOrder.push_back(Handle);
  }
  if (!FConnection->HasWindowManager()) RestackTopmost();
}

void TX11Display::RestackTopmost() {
  for (HWND H : FTopmostOrder)
    if (TX11Window* W = Find(H); W && W->Shown() && W->Form().StayOnTop && !W->Form().Modal) W->Raise();
  RaiseModal();
}

// A modal window stays in front of every window it blocks, as the model has it: a stay-on-top
// window that a timer shows while a message box is up must not hide the box.
void TX11Display::RaiseModal() {
  for (HWND H : FTopmostOrder)
    if (TX11Window* W = Find(H); W && W->Shown() && W->Form().Modal) W->Raise();
}

void TX11Display::MapQueuedWindows() {
  if (FMapQueue.empty()) return;
  std::vector<HWND> StillWithdrawing;
  const int64_t T = Now();
  for (HWND H : FMapQueue) {
    TX11Window* W = Find(H);
    if (!W || !W->MapPending()) continue;
    if (W->WithdrawPending(T)) {
      StillWithdrawing.push_back(H);
      continue;
    }
    if (!W->HasIcon()) W->SetIcon(FIcon);
    W->Map(H == FActive);
    if (W->Form().StayOnTop) {
      Erase(FTopmostOrder, H);
      FTopmostOrder.push_back(H);
    }
  }
  FMapQueue = std::move(StillWithdrawing);
  // A window mapped without a window manager lands on top of everything, stay-on-top included.
  if (!FConnection->HasWindowManager() && !FTopmostOrder.empty()) RestackTopmost();
}

void TX11Display::Present(HWND Handle, const TRect& Damage, const TBitmap& Pixels, TPoint PixelsAt) {
  MapQueuedWindows();
  if (TX11Window* W = Find(Handle)) W->Present(Damage, Pixels, PixelsAt);
}

void TX11Display::SetIcon(TIconList Icon) {
  FIcon = std::move(Icon);
  // Windows already mapped take it now; those still waiting for their map take it then.
  for (auto& [Handle, W] : FWindows)
    if (W->Shown() && !W->MapPending()) W->SetIcon(FIcon);
}

void TX11Display::Flush() {
  XFlush(FConnection->Dpy());
}

bool TX11Display::CanPresent(HWND Handle) const {
  const TX11Window* W = Find(Handle);
  return W && W->CanPresent();
}

void TX11Display::SetClipboardText(const std::string& Text) {
  if (!FClipboard) FClipboard = std::make_unique<TX11Selection>(*FConnection, FConnection->Atoms().CLIPBOARD);
  FClipboard->SetText(Text);
}

void TX11Display::SetPrimarySelectionText(const std::string& Text) {
  if (!FPrimary) FPrimary = std::make_unique<TX11Selection>(*FConnection, XA_PRIMARY);
  FPrimary->SetText(Text);
}

bool TX11Display::OwnsPrimarySelection() const { return FPrimary && FPrimary->Owned(); }

bool TX11Display::BeginSizingFromCorner(HWND Handle, TPoint ScreenPos) {
  TX11Window* W = Find(Handle);
  const TX11Atoms& At = FConnection->Atoms();
  if (!W || !FConnection->HasWindowManager() ||
      !FConnection->WindowManagerSupports(At._NET_WM_MOVERESIZE))
    return false;
  // The button's implicit grab is ours: the window manager can only take the pointer once we let
  // it go.
  XUngrabPointer(FConnection->Dpy(), CurrentTime);
  const TDeviceScale S = DeviceScale();
  constexpr long SizeBottomRight = 4, LeftButton = 1, FromApplication = 1;
  FConnection->SendToRoot(W->Id(), At._NET_WM_MOVERESIZE, S.Edge(ScreenPos.X), S.Edge(ScreenPos.Y), SizeBottomRight,
                          LeftButton, FromApplication);
  XFlush(FConnection->Dpy());
  return true;
}

bool TX11Display::PollInput(TInputEvent& Event) {
  if (FQueue.empty()) {
    MapQueuedWindows();
    ReadEvents();
  }
  if (FQueue.empty()) return false;
  Event = std::move(FQueue.front());
  FQueue.pop_front();
  return true;
}

bool TX11Display::Wait(int64_t Deadline) {
  std::vector<TWaitDescriptor> NoOthers;
  return WaitWith(Deadline, NoOthers);
}

bool TX11Display::WaitWith(int64_t Deadline, std::vector<TWaitDescriptor>& Others) {
  for (TWaitDescriptor& D : Others) D.Ready = 0;
  if (!FQueue.empty()) return true;
  // The connection's descriptor first, then the others, in one poll.
  std::vector<pollfd>& Fds = FPollFds;
  Fds.clear();
  MapQueuedWindows();
  Display* D = FConnection->Dpy();
  XFlush(D);
  if (XEventsQueued(D, QueuedAlready) > 0) return true;
  Fds.push_back({ConnectionNumber(D), POLLIN, 0});
  for (const TWaitDescriptor& W : Others) Fds.push_back({W.Fd, W.Events, 0});
  // A window waiting for the window manager to let it go is mapped anyway when that takes too long.
  for (HWND H : FMapQueue)
    if (TX11Window* W = Find(H); W && W->WithdrawPending(Now()))
      Deadline = Deadline < 0 ? W->WithdrawnAt() + TX11Window::WithdrawWaitMs
                              : std::min(Deadline, W->WithdrawnAt() + TX11Window::WithdrawWaitMs);
  int Timeout = Deadline < 0 ? -1 : int(std::clamp<int64_t>(Deadline - Now(), 0, INT_MAX));
  // Wakes for input, a broken connection (whose reading ends the process) or the deadline; a
  // signal wakes it early, which the caller's loop takes as nothing having happened.
  if (poll(Fds.data(), Fds.size(), Timeout) > 0)
    for (size_t I = 0; I < Others.size(); ++I) Others[I].Ready = Fds[I + 1].revents;
  return true;
}

std::string TX11Display::AccessibilityBusAddress() const {
  Display* D = FConnection->Dpy();
  // Only looked up, never made: the atom exists once the accessibility bus set the property.
  Atom Property = XInternAtom(D, "AT_SPI_BUS", True);
  if (Property == None) return {};
  Atom Type = 0;
  int Format = 0;
  unsigned long Items = 0, After = 0;
  unsigned char* Data = nullptr;
  std::string Address;
  if (XGetWindowProperty(D, FConnection->Root(), Property, 0, 1024, False, XA_STRING, &Type, &Format, &Items, &After,
                         &Data) == Success &&
      Data && Format == 8 && Type == XA_STRING)
    Address.assign(reinterpret_cast<const char*>(Data), Items);
  if (Data) XFree(Data);
  return Address;
}

// With the rounding painting and the pointer use.
TRect TX11Display::DeviceRect(const TRect& Logical) const { return DeviceScale().Rect(Logical); }

TPoint TX11Display::LogicalPoint(TPoint Device) const { return DeviceScale().LogicalOf(Device); }

void TX11Display::ReadEvents() {
  Display* D = FConnection->Dpy();
  for (int I = 0; I < EventBudget && XPending(D) > 0; ++I) {
    XEvent E;
    XNextEvent(D, &E);
    Handle(E);
  }
  if (FFocusMayHaveLeft && XPending(D) == 0) CheckFocusLeft();
  if (FDisplayChanged) {
    // One notice for the root's new size and the monitors' events that come with it.
    FDisplayChanged = false;
    TInputEvent Ev;
    Ev.Kind = ikDisplayChange;
    Push(Ev);
  }
  for (auto& [H, W] : FWindows) {
    if (TRect Lost; W->TakeExposed(Lost)) {
      TInputEvent Ev;
      Ev.Kind = ikExpose;
      Ev.Window = H;
      Ev.Bounds = Lost;
      Push(Ev);
    }
    if (bool Maximized = false; W->TakeStateChange(Maximized)) {
      TInputEvent Ev;
      Ev.Kind = ikWindowState;
      Ev.Window = H;
      Ev.Maximized = Maximized;
      Push(Ev);
    }
    TRect Content;
    if (W->TakeGeometryChange(Content)) {
      TInputEvent Ev;
      Ev.Kind = ikResize;
      Ev.Window = H;
      Ev.Bounds = Content;
      Push(Ev);
    }
  }
}

void TX11Display::Pointer(TInputKind Kind, TX11Window& W, int X, int Y, unsigned State, int Button, int Delta) {
  TInputEvent Ev;
  Ev.Kind = Kind;
  Ev.Window = W.Handle();
  Ev.ScreenPos = W.ToModel(X, Y);
  Ev.Button = Button;
  Ev.Delta = Delta;
  Ev.Shift = ShiftFromState(State);
  FCursor = Ev.ScreenPos;
  FCursorKnown = true;
  Push(Ev);
}

void TX11Display::HandleRoot(XEvent& E) {
  const TX11Atoms& At = FConnection->Atoms();
  if (E.type == PropertyNotify) {
    Atom A = E.xproperty.atom;
    if (A == At._NET_SUPPORTING_WM_CHECK) WindowManagerMayHaveChanged();
    else if (A == At._NET_WORKAREA || A == At._NET_CURRENT_DESKTOP) FConnection->ReadWorkArea();
  } else if (E.type == ConfigureNotify && E.xconfigure.window == FConnection->Root()) {
    FConnection->RootResized(E.xconfigure.width, E.xconfigure.height);
    FDisplayChanged = true;
  } else if (FConnection->TakeMonitorChange(E)) {
    FDisplayChanged = true;
  }
}

void TX11Display::UserActedIn(const TX11Window& W) {
  // Where the focus goes now is the user's doing. Pressing something in the very window whose
  // focus is awaited says nothing new, though: the manager may still be catching up on requests
  // of ours older than that one, and their focus events still to come are as stale as before.
  if (FAwaitedFocus != W.Handle()) FAwaitedFocus = 0;
}

void TX11Display::ActivationRequested(unsigned long Target, long Source, unsigned long Stamp) {
  constexpr long FromPager = 2;
  TX11Window* W = FindNative(Target);
  if (!W) return;
  // Our own requests come from the application (source 1) stamped with the time of our latest
  // input. A task bar or pager says who it is; a request stamped later follows newer input.
  const unsigned long Ours = FConnection->LastUserTime();
  const bool Newer = Stamp != 0 && (Ours == 0 || long(Stamp - Ours) > 0);
  if (Source != FromPager && !Newer) return;
  // The user's choice: it comes to the model after the input read before it (the key that made
  // the model ask for another window, say), and no wait for an activation of ours stands in its
  // way.
  FAwaitedFocus = 0;
  TInputEvent Ev;
  Ev.Kind = ikActivate;
  Ev.Window = W->Handle();
  Push(Ev);
}

void TX11Display::WindowManagerMayHaveChanged() {
  if (!FConnection->DetectWindowManager()) return;
  FAwaitedFocus = 0;  // the old manager carries out nothing any more
  for (auto& [Handle, W] : FWindows) W->WindowManagerChanged();
  // Without a manager nobody keeps stay-on-top windows above.
  if (!FConnection->HasWindowManager()) RestackTopmost();
}

void TX11Display::Handle(XEvent& E) {
  Display* D = FConnection->Dpy();
  // What the server says once it has read an image from shared memory: the segments go by the
  // requests it has answered, and a completion left in the queue says nothing more.
  if (E.type == FConnection->SharedSegments().CompletionType()) return;
  if (E.type == MappingNotify) {
    // The keyboard map changed (xdotool does so to type characters the layout lacks).
    XRefreshKeyboardMapping(&E.xmapping);
    return;
  }
  Window Id = E.xany.window;
  const double OldFactor = ScaleFactor();
  if (bool Changed = false; FConnection->TakeScaleChange(E, Changed)) {
    if (Changed) ScaleChanged(OldFactor);
    return;
  }
  if (Id == FConnection->Root()) {
    HandleRoot(E);
    return;
  }
  if (Id && Id == FConnection->CheckWindow()) {
    // It went (its manager crashed or was killed), or it names itself or its manager now.
    if (E.type == DestroyNotify || E.type == PropertyNotify) WindowManagerMayHaveChanged();
    return;
  }
  for (TX11Selection* S : {FClipboard.get(), FPrimary.get()}) {
    if (!S || Id != S->Owner()) continue;
    if (E.type == SelectionRequest) S->Requested(E.xselectionrequest);
    else if (E.type == SelectionClear) S->Cleared();
    return;
  }
  TX11Window* W = FindNative(Id);
  if (!W) return;  // a window we no longer know
  const TX11Atoms& At = FConnection->Atoms();
  switch (E.type) {
    case MotionNotify: {
      // Only the latest position of a run of motion matters.
      if (XEventsQueued(D, QueuedAlready) > 0) {
        XEvent Next;
        XPeekEvent(D, &Next);
        if (Next.type == MotionNotify && Next.xmotion.window == Id) return;
      }
      Pointer(ikMouseMove, *W, E.xmotion.x, E.xmotion.y, E.xmotion.state);
      break;
    }
    case EnterNotify:
    case LeaveNotify:
      Pointer(ikMouseMove, *W, E.xcrossing.x, E.xcrossing.y, E.xcrossing.state);
      break;
    case ButtonPress:
      UserActedIn(*W);
      FConnection->NoteUserTime(E.xbutton.time);
      if (E.xbutton.button >= 1 && E.xbutton.button <= 3)
        Pointer(ikButtonDown, *W, E.xbutton.x, E.xbutton.y, E.xbutton.state, int(E.xbutton.button));
      else if (E.xbutton.button == 4 || E.xbutton.button == 5)  // wheel notches; 6 and 7 (sideways) are ignored
        Pointer(ikWheel, *W, E.xbutton.x, E.xbutton.y, E.xbutton.state, 0, E.xbutton.button == 4 ? 1 : -1);
      break;
    case ButtonRelease:
      FConnection->NoteUserTime(E.xbutton.time);
      if (E.xbutton.button >= 1 && E.xbutton.button <= 3)
        Pointer(ikButtonUp, *W, E.xbutton.x, E.xbutton.y, E.xbutton.state, int(E.xbutton.button));
      break;
    case KeyPress:
    case KeyRelease:
      if (E.type == KeyPress) UserActedIn(*W);
      HandleKey(E, E.type == KeyPress);
      break;
    case FocusIn: {
      const XFocusChangeEvent& F = E.xfocus;
      // Grabs (the window manager's own key bindings) hand the focus back and forth; focus
      // events sent before our latest activation describe a state the model has moved past.
      if (F.mode == NotifyGrab || F.mode == NotifyUngrab) break;
      if (F.detail != NotifyAncestor && F.detail != NotifyNonlinear) break;
      if (FActivationSerial && long(F.serial - FActivationSerial) < 0) break;
      if (FAwaitedFocus == W->Handle()) FAwaitedFocus = 0;
      if (FAwaitedFocus && Now() - FAwaitedSince < AwaitFocusMs) break;
      FAwaitedFocus = 0;
      if (W->Handle() == FActive) break;
      TInputEvent Ev;
      Ev.Kind = ikActivate;
      Ev.Window = W->Handle();
      Push(Ev);
      break;
    }
    case FocusOut: {
      // Grabs (our own drop-down menus, the window manager's key bindings) take the focus only
      // for a while; a move into or under the window itself leaves it with us.
      const XFocusChangeEvent& F = E.xfocus;
      if (F.mode == NotifyGrab || F.mode == NotifyUngrab) break;
      if (F.detail == NotifyInferior || F.detail == NotifyPointer) break;
      // Moving between our own windows also starts with a FocusOut: where the focus ended up is
      // asked once the events in hand are read, so activation does not flicker.
      FFocusMayHaveLeft = true;
      break;
    }
    case ClientMessage:
      // A copy of a request to the window manager, which names the window it is about.
      if (E.xclient.message_type == At._NET_ACTIVE_WINDOW && E.xclient.format == 32) ActivationRequested(Id, E.xclient.data.l[0], (unsigned long)E.xclient.data.l[1]);
      if (E.xclient.message_type == At.WM_PROTOCOLS && E.xclient.format == 32) {
        Atom Protocol = Atom(E.xclient.data.l[0]);
        if (Protocol == At.WM_DELETE_WINDOW) {
          TInputEvent Ev;
          Ev.Kind = ikCloseRequest;
          Ev.Window = W->Handle();
          Push(Ev);
        } else if (Protocol == At._NET_WM_PING) {
          XEvent Reply = E;
          Reply.xclient.window = FConnection->Root();
          XSendEvent(D, FConnection->Root(), False, SubstructureNotifyMask | SubstructureRedirectMask, &Reply);
        }
      }
      break;
    case ConfigureNotify:
      W->Configured(E.xconfigure);
      break;
    case ReparentNotify:
      W->Reparented(E.xreparent.parent);
      break;
    case MapNotify:
      W->Mapped(Now());
      break;
    case UnmapNotify:
      W->Unmapped();
      break;
    case Expose:
      W->Exposed(Bounds(E.xexpose.x, E.xexpose.y, E.xexpose.width, E.xexpose.height));
      break;
    case PropertyNotify:
      if (E.xproperty.atom == At._NET_FRAME_EXTENTS) W->FrameExtentsChanged();
      else if (E.xproperty.atom == At._NET_WM_STATE) W->StateChanged();
      else if (E.xproperty.atom == At.WM_STATE) W->WmStateChanged();
      break;
    default:
      break;
  }
}

void TX11Display::ScaleChanged(double OldFactor) {
  FCursorKnown = false;
  // Windows are as many root pixels as their model pixels at the factor, fractional or not.
  if (ScaleFactor() != OldFactor) {
    // Sizes read at the old scale are in model pixels that are no more.
    FQueue.erase(std::remove_if(FQueue.begin(), FQueue.end(), [](const TInputEvent& E) { return E.Kind == ikResize; }),
                 FQueue.end());
    for (auto& [H, W] : FWindows) W->ScaleChanged();
  }
  TInputEvent Ev;
  Ev.Kind = ikScaleChanged;
  Push(Ev);
}

void TX11Display::CheckFocusLeft() {
  FFocusMayHaveLeft = false;
  if (!FActive) return;
  Window Focus = 0;
  int Revert = 0;
  XGetInputFocus(FConnection->Dpy(), &Focus, &Revert);
  if (IsOursOrFrameOfOurs(Focus)) return;
  TInputEvent Ev;
  Ev.Kind = ikDeactivate;
  Ev.Window = FActive;
  Push(Ev);
  // Focus coming back to this very window must be reported again.
  FActive = 0;
}

bool TX11Display::IsOursOrFrameOfOurs(unsigned long Id) const {
  if (Id == None || Id == PointerRoot || Id == FConnection->Root()) return false;
  if (FindNative(Id)) return true;
  // A window manager may give the focus to the frame it put around one of our windows.
  Display* D = FConnection->Dpy();
  for (const auto& [H, W] : FWindows) {
    if (!W->Shown()) continue;
    Window Current = W->Id();
    for (int Depth = 0; Depth < 8; ++Depth) {
      Window Root = 0, Parent = 0, *Children = nullptr;
      unsigned Count = 0;
      if (!XQueryTree(D, Current, &Root, &Parent, &Children, &Count)) break;
      if (Children) XFree(Children);
      if (Parent == 0 || Parent == Root) break;
      if (Parent == Id) return true;
      Current = Parent;
    }
  }
  return false;
}

void TX11Display::HandleKey(XEvent& E, bool Down) {
  Display* D = FConnection->Dpy();
  XKeyEvent& K = E.xkey;
  FConnection->NoteUserTime(K.time);
  if (!Down && XEventsQueued(D, QueuedAfterReading) > 0) {
    // X repeats a held key as release + press at the same time; the platform sends only the
    // repeated key-down.
    XEvent Next;
    XPeekEvent(D, &Next);
    if (Next.type == KeyPress && Next.xkey.window == K.window && Next.xkey.keycode == K.keycode && Next.xkey.time == K.time)
      return;
  }
  TX11Window* W = FindNative(K.window);
  if (!W) return;
  char Buffer[32];
  KeySym Typed = 0;
  int Length = XLookupString(&K, Buffer, sizeof Buffer, &Typed, nullptr);
  TInputEvent Ev;
  Ev.Kind = Down ? ikKeyDown : ikKeyUp;
  Ev.Window = W->Handle();
  Ev.Key = VirtualKeyFromKeySym(XLookupKeysym(&K, 0));
  Ev.Shift = ShiftFromState(K.state, Ev.Key, Down);
  if (Down) Ev.Text = TextFromKeySym(Typed, Buffer, std::clamp(Length, 0, int(sizeof Buffer)));
  Ev.NativeSym = uint32_t(Typed ? Typed : XLookupKeysym(&K, 0));
  Ev.NativeCode = K.keycode;
  // Xlib names a Unicode keysym in memory it allocates and nobody frees: that name is made here.
  if (Ev.NativeSym >= 0x1000000) {
    char Name[16];
    std::snprintf(Name, sizeof Name, "U%04X", unsigned(Ev.NativeSym - 0x1000000));
    Ev.NativeName = Name;
  } else if (const char* Name = XKeysymToString(KeySym(Ev.NativeSym))) {
    Ev.NativeName = Name;
  }
  Ev.ScreenPos = FCursor;
  Push(Ev);
}

std::unique_ptr<TDisplay> OpenX11Display(const char* DisplayName, const TX11WindowClass& WindowClass,
                                         std::string& Error) {
  std::unique_ptr<TX11Connection> Connection = TX11Connection::Open(DisplayName, Error);
  if (!Connection) return nullptr;
  Connection->SetWindowClass(WindowClass);
  return std::make_unique<TX11Display>(std::move(Connection));
}

std::unique_ptr<TDisplay> OpenX11Display(const TX11WindowClass& WindowClass, std::string& Error) {
  return OpenX11Display(nullptr, WindowClass, Error);
}
