#include "toolkit/display/wayland/WaylandDisplay.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>
#include <time.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "toolkit/display/wayland/WaylandActivation.h"
#include "toolkit/display/wayland/WaylandClipboard.h"
#include "toolkit/display/wayland/WaylandConnection.h"
#include "toolkit/display/wayland/WaylandSeat.h"
#include "toolkit/display/wayland/WaylandWindow.h"
#include "toolkit/graphics/DeviceScale.h"

namespace {

// How long an activation the model decided is waited for before the keyboard entering another
// of our windows counts again.
constexpr int64_t AwaitFocusMs = 1000;
// A top-level shown this soon after the user's latest press or key is shown on the user's
// action: the model shows a window while it handles the input (a menu command, a button), and
// never this soon on its own but for the help window at start.
constexpr int64_t UserActionMs = 1000;

template <class L>
void Erase(L& List, HWND H) {
  List.erase(std::remove(List.begin(), List.end(), H), List.end());
}

}  // namespace

TWaylandDisplay::TWaylandDisplay(std::unique_ptr<TWaylandConnection> Connection) : FConnection(std::move(Connection)) {
  FSeat = std::make_unique<TWaylandSeat>(
      *FConnection, FQueue, [this](wl_surface* S) { return WindowOf(S); }, [this] { return Now(); });
  FActivation = std::make_unique<TWaylandActivation>(*FConnection, [this](HWND H) -> wl_surface* {
    TWaylandWindow* W = Find(H);
    return W && W->Mapped() ? W->Surface() : nullptr;
  });
  FClipboard = std::make_unique<TWaylandClipboard>(*FConnection, [this] { return FSeat->LastPressSerial(); });
  // The outputs' modes, the seat's capabilities, then the keymap of a keyboard it has.
  wl_display_roundtrip(FConnection->Display());
  wl_display_roundtrip(FConnection->Display());
  FDefaultFactor = TDeviceScale::Quantised(FConnection->OutputFactor());
}

double TWaylandDisplay::ScaleFactor() const { return FDefaultFactor; }

double TWaylandDisplay::ScaleFactorOf(HWND Handle) const {
  const TWaylandWindow* W = Find(Handle);
  return W ? W->Factor() : FDefaultFactor;
}

TWaylandDisplay::~TWaylandDisplay() {
  FWindows.clear();
  FActivation.reset();
  FClipboard.reset();
  FSeat.reset();
  if (!Gone()) wl_display_flush(FConnection->Display());
}

TRect TWaylandDisplay::ScreenRect() const { return FConnection->ScreenRect(); }

// Wayland tells a client of no panels: the compositor keeps a maximised window clear of them and
// says its size, which the model follows.
TRect TWaylandDisplay::WorkArea() const { return FConnection->ScreenRect(); }

int64_t TWaylandDisplay::Now() const {
  timespec T;
  clock_gettime(CLOCK_MONOTONIC, &T);
  return int64_t(T.tv_sec) * 1000 + T.tv_nsec / 1000000;
}

TPoint TWaylandDisplay::CursorPos() const { return FSeat->CursorPos(); }

TWaylandWindow* TWaylandDisplay::Find(HWND Handle) const {
  auto It = FWindows.find(Handle);
  return It == FWindows.end() ? nullptr : It->second.get();
}

TWaylandWindow* TWaylandDisplay::WindowOf(wl_surface* Surface) const {
  if (!Surface) return nullptr;
  for (const auto& [H, W] : FWindows)
    if (W->Surface() == Surface) return W.get();
  return nullptr;
}

bool TWaylandDisplay::Gone() { return FConnection->Gone(); }

void TWaylandDisplay::ConnectionLost() {
  // As on X11: nothing of the program outlives its windows, so it ends here with the one line
  // and exit status 1. Only write and _exit: other threads may hold locks that exit's clean-up
  // would wait for.
  FGoneReported = true;
  const std::string Line = std::string(program_invocation_short_name) + ": lost the connection to the Wayland compositor " +
                           FConnection->Name() + "\n";
  if (write(STDERR_FILENO, Line.data(), Line.size()) < 0) {
  }
  _exit(1);
}

void TWaylandDisplay::WindowUpdated(const TNativeWindow& Form) {
  if (!Form.Handle || Gone()) return;
  TWaylandWindow* W = Find(Form.Handle);
  if (!W) {
    auto New = std::make_unique<TWaylandWindow>(*FConnection, FQueue, Form);
    W = New.get();
    W->SetFactor(FDefaultFactor);
    // The model may have activated it before it told of it.
    W->SetActive(Form.Handle == FActive);
    FWindows[Form.Handle] = std::move(New);
  } else if (!W->Update(Form) && W->Shown()) {
    // A popup that moved, or a window that became another kind: its surface is made anew.
    W->Hide();
    Erase(FMenus, Form.Handle);
  }
  if (!W->Shown() && std::find(FShowQueue.begin(), FShowQueue.end(), Form.Handle) == FShowQueue.end())
    FShowQueue.push_back(Form.Handle);
}

void TWaylandDisplay::WindowHidden(HWND Handle) {
  Erase(FShowQueue, Handle);
  Erase(FMenus, Handle);
  if (FAwaitedFocus == Handle) FAwaitedFocus = 0;
  FActivation->Forget(Handle);
  TWaylandWindow* W = Find(Handle);
  if (!W) return;
  // A subsurface goes with the surface it lies on; it comes back as soon as it has one again.
  for (auto& [H, Other] : FWindows)
    if (Other->SubsurfaceParent() == W) {
      Other->Hide();
      if (std::find(FShowQueue.begin(), FShowQueue.end(), H) == FShowQueue.end()) FShowQueue.push_back(H);
    }
  W->Hide();
}

void TWaylandDisplay::WindowDestroyed(HWND Handle) {
  WindowHidden(Handle);
  if (FActive == Handle) FActive = 0;
  auto It = FWindows.find(Handle);
  if (It == FWindows.end()) return;
  FSeat->Forget(It->second.get());
  FWindows.erase(It);
}

void TWaylandDisplay::ShowActive(HWND Active) {
  for (auto& [H, W] : FWindows) W->SetActive(H == Active);
}

void TWaylandDisplay::WindowActivated(HWND Handle) {
  FActive = Handle;
  ShowActive(Handle);
  // No client can take the keyboard on Wayland; the model's activation stands, and the keyboard
  // coming to a window that is not yet up is not the user's choice.
  TWaylandWindow* W = Find(Handle);
  if (W && W->Role() == TWaylandWindow::wrToplevel && !W->Configured() && FConnection->Seat()) {
    FAwaitedFocus = Handle;
    FAwaitedSince = Now();
  }
}

// Wayland lets no client restack its windows: the compositor raises what the user chooses.
void TWaylandDisplay::WindowRaised(HWND) {}

TWaylandWindow* TWaylandDisplay::ParentFor(const TWaylandWindow& Window) const {
  auto Up = [&](HWND H) -> TWaylandWindow* {
    TWaylandWindow* P = Find(H);
    return P && P != &Window && P->Shown() ? P : nullptr;
  };
  if (Window.Role() == TWaylandWindow::wrMenu) {
    // A drop-down belongs to the innermost one open (a submenu), else to the window it drops
    // from: the active one.
    for (auto It = FMenus.rbegin(); It != FMenus.rend(); ++It)
      if (TWaylandWindow* P = Up(*It)) return P;
    if (TWaylandWindow* P = Up(FActive)) return P;
  }
  TWaylandWindow* Owner = Up(Window.Form().TransientFor);
  // A top-level's parent is a top-level.
  if (Owner && Window.Role() == TWaylandWindow::wrToplevel && Owner->Role() != TWaylandWindow::wrToplevel) return nullptr;
  return Owner;
}

void TWaylandDisplay::ShowPending() {
  std::deque<HWND> Waiting;
  while (!FShowQueue.empty()) {
    HWND H = FShowQueue.front();
    FShowQueue.pop_front();
    TWaylandWindow* W = Find(H);
    if (!W || W->Shown()) continue;
    TWaylandWindow* Parent = ParentFor(*W);
    // A ring's popup lies on its owner's surface: while the owner is hidden it waits for it.
    if (TWaylandWindow::RoleOf(W->Form()) == TWaylandWindow::wrPopup && !Parent && Find(W->Form().TransientFor)) {
      Waiting.push_back(H);
      continue;
    }
    W->Show(Parent, FSeat->LastPressSerial());
    if (W->Role() == TWaylandWindow::wrMenu) FMenus.push_back(H);
    // A top-level shown on the user's action asks for the keyboard with that action's token.
    if (W->Role() == TWaylandWindow::wrToplevel && FSeat->LastPressSerial() && FSeat->LastPressTime() >= 0 &&
        Now() - FSeat->LastPressTime() <= UserActionMs) {
      TWaylandWindow* From = FSeat->LastPressWindow();
      FActivation->Request(H, FSeat->LastPressSerial(), From && From != W ? From->Surface() : nullptr);
    }
  }
  FShowQueue = std::move(Waiting);
}

void TWaylandDisplay::Present(HWND Handle, const TRect& Damage, const TBitmap& Pixels, TPoint PixelsAt) {
  if (TWaylandWindow* W = Find(Handle)) W->Present(Damage, Pixels, PixelsAt);
}

bool TWaylandDisplay::CanPresent(HWND Handle) const {
  const TWaylandWindow* W = Find(Handle);
  return W && W->Shown() && W->Configured();
}

void TWaylandDisplay::CommitFrames() {
  for (auto& [H, W] : FWindows) W->CommitIfDue();
  FActivation->Deliver();
}

void TWaylandDisplay::Flush() {
  if (Gone()) return;
  ShowPending();
  CommitFrames();
  wl_display_flush(FConnection->Display());
}

void TWaylandDisplay::SetClipboardText(const std::string& Text) {
  if (!Gone()) FClipboard->SetClipboardText(Text);
}

void TWaylandDisplay::SetPrimarySelectionText(const std::string& Text) {
  if (!Gone()) FClipboard->SetPrimaryText(Text);
}

void TWaylandDisplay::ReadEvents() {
  wl_display* D = FConnection->Display();
  while (wl_display_prepare_read(D) != 0)
    if (wl_display_dispatch_pending(D) < 0) return;
  wl_display_flush(D);
  pollfd P{wl_display_get_fd(D), POLLIN, 0};
  if (poll(&P, 1, 0) > 0 && (P.revents & POLLIN)) wl_display_read_events(D);
  else wl_display_cancel_read(D);
  wl_display_dispatch_pending(D);
  Dispatched();
}

void TWaylandDisplay::Dispatched() {
  // Where the keyboard went, once every event in hand is read: leaving one of our windows for
  // another of ours (a drop-down taking it, a new window) is no loss of it.
  const bool Left = FSeat->TakeKeyboardLeft();
  // Once the awaited window is up, where the compositor puts the keyboard is its choice.
  if (TWaylandWindow* A = Find(FAwaitedFocus); !A || A->Configured()) FAwaitedFocus = 0;
  if (TWaylandWindow* Entered = FSeat->TakeKeyboardEntered()) {
    const HWND H = Entered->Handle();
    if (FAwaitedFocus == H) FAwaitedFocus = 0;
    const bool Stale = FAwaitedFocus && Now() - FAwaitedSince < AwaitFocusMs;
    if (!Stale) FAwaitedFocus = 0;
    if (!Stale && Entered->Role() != TWaylandWindow::wrMenu && H != FActive) {
      TInputEvent E;
      E.Kind = ikActivate;
      E.Window = H;
      FQueue.push_back(E);
    }
  } else if (Left && !FSeat->KeyboardWindow() && FSeat->HasKeyboard() && FActive) {
    // (A keyboard that went away altogether took the focus nowhere: the program stays active.)
    TInputEvent E;
    E.Kind = ikDeactivate;
    E.Window = FActive;
    FQueue.push_back(E);
    // The keyboard coming back to this very window must be reported again.
    FActive = 0;
    ShowActive(0);
  }
  FSeat->TakeRepeats(Now());
  FollowFactors();
}

void TWaylandDisplay::FollowFactors() {
  double Default = TDeviceScale::Quantised(FConnection->OutputFactor());
  if (const TWaylandWindow* A = Find(FActive); A && A->Shown()) Default = A->WantedFactor(Default);
  FDefaultFactor = Default;
  for (auto& [H, W] : FWindows) {
    const double Factor = W->WantedFactor(Default);
    if (Factor == W->Factor()) continue;
    // The window went to a denser or sparser output, or the user set another scale: it is laid
    // out and painted anew; its buffers of the old size go.
    W->SetFactor(Factor);
    TInputEvent E;
    E.Kind = ikScaleChanged;
    E.Window = H;
    // The compositor sizes the window for its new output in the same breath (a configure read
    // with it): the model lays the window out at the new factor first and then takes that size,
    // which its own idea of the output's work area would otherwise override.
    auto SizedAfter = std::find_if(FQueue.begin(), FQueue.end(), [&](const TInputEvent& Q) {
      return Q.Window == H && (Q.Kind == ikResize || Q.Kind == ikWindowState);
    });
    FQueue.insert(SizedAfter, E);
  }
}

bool TWaylandDisplay::PollInput(TInputEvent& Event) {
  if (FQueue.empty()) {
    if (!Gone()) {
      ShowPending();
      ReadEvents();
      // What the events asked for (a frame due, a configure answered) goes out now.
      if (!Gone()) wl_display_flush(FConnection->Display());
    }
    if (Gone() && !FGoneReported) ConnectionLost();
  }
  if (FQueue.empty()) return false;
  Event = std::move(FQueue.front());
  FQueue.pop_front();
  return true;
}

bool TWaylandDisplay::Wait(int64_t Deadline) {
  std::vector<TWaitDescriptor> NoOthers;
  return WaitWith(Deadline, NoOthers);
}

bool TWaylandDisplay::WaitWith(int64_t Deadline, std::vector<TWaitDescriptor>& Others) {
  for (TWaitDescriptor& O : Others) O.Ready = 0;
  if (!FQueue.empty()) return true;
  std::vector<pollfd>& Fds = FPollFds;
  Fds.clear();
  wl_display* D = FConnection->Display();
  if (Gone()) ConnectionLost();
  {
    ShowPending();
    CommitFrames();
    while (wl_display_prepare_read(D) != 0) {
      if (wl_display_dispatch_pending(D) < 0) return true;
    }
    if (!FQueue.empty()) {
      wl_display_cancel_read(D);
      Dispatched();
      return true;
    }
    // Everything sent before sleeping; a full socket waits for the compositor to read.
    while (wl_display_flush(D) < 0 && errno == EAGAIN) {
      pollfd Out{wl_display_get_fd(D), POLLOUT, 0};
      if (poll(&Out, 1, 100) < 0 && errno != EINTR) break;
    }
    Fds.push_back({wl_display_get_fd(D), POLLIN, 0});
  }
  for (const TWaitDescriptor& O : Others) Fds.push_back({O.Fd, O.Events, 0});
  // The clipboard's text still going out to programs that paste it.
  const size_t Transfers = Fds.size();
  FClipboard->Transfers().AddWaitDescriptors(Fds);
  int64_t Wake = Deadline;
  if (int64_t Repeat = FSeat->NextRepeat(); Repeat >= 0 && (Wake < 0 || Repeat < Wake)) Wake = Repeat;
  const int Timeout = Wake < 0 ? -1 : int(std::clamp<int64_t>(Wake - Now(), 0, INT_MAX));
  // Wakes for events, a broken connection (read next time round), another descriptor or the
  // deadline; a signal wakes it early, which the caller's loop takes as nothing having happened.
  const int Ready = poll(Fds.data(), Fds.size(), Timeout);
  if (Ready > 0) {
    for (size_t I = 0; I < Others.size(); ++I) Others[I].Ready = Fds[I + 1].revents;
    FClipboard->Transfers().Serve(Fds.data() + Transfers, Fds.size() - Transfers);
  }
  if (Ready > 0 && (Fds[0].revents & (POLLIN | POLLERR | POLLHUP))) wl_display_read_events(D);
  else wl_display_cancel_read(D);
  wl_display_dispatch_pending(D);
  Dispatched();
  return true;
}

std::unique_ptr<TDisplay> OpenWaylandDisplay(const char* Name, const std::string& AppId, std::string& Error) {
  std::unique_ptr<TWaylandConnection> Connection = TWaylandConnection::Open(Name, Error);
  if (!Connection) return nullptr;
  Connection->SetAppId(AppId);
  return std::make_unique<TWaylandDisplay>(std::move(Connection));
}

std::unique_ptr<TDisplay> OpenWaylandDisplay(const std::string& AppId, std::string& Error) {
  return OpenWaylandDisplay(nullptr, AppId, Error);
}
