// TWaylandDisplay: the display back end for a Wayland compositor, on libwayland-client. One
// surface per visible form (see TWaylandWindow for the roles), input from the seat. The model is
// the truth as on X11; what Wayland leaves to the compositor (where a top-level window lies, its
// size when maximised, the keyboard focus) comes back as input. docs/architecture.md says how
// each window of the program maps onto the protocol.
//
// This header carries no Wayland declarations, so the program can include it next to the toolkit.
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "toolkit/display/Display.h"

class TWaylandActivation;
class TWaylandClipboard;
class TWaylandConnection;
class TWaylandSeat;
class TWaylandWindow;
struct wl_surface;
struct pollfd;

class TWaylandDisplay : public TDisplay {
 public:
  explicit TWaylandDisplay(std::unique_ptr<TWaylandConnection> Connection);
  ~TWaylandDisplay() override;

  TRect ScreenRect() const override;
  TRect WorkArea() const override;
  // The factor a new window starts with: the active window's, else the first output's
  // (TWaylandConnection::OutputFactor). Each window then paints at the factor of the outputs it
  // is on (WaylandScale.h).
  double ScaleFactor() const override;
  double ScaleFactorOf(HWND Handle) const override;
  int64_t Now() const override;
  TPoint CursorPos() const override;

  void WindowUpdated(const TNativeWindow& Window) override;
  void WindowHidden(HWND Handle) override;
  void WindowDestroyed(HWND Handle) override;
  void WindowActivated(HWND Handle) override;
  void WindowRaised(HWND Handle) override;
  void Present(HWND Handle, const TRect& Damage, const TBitmap& Pixels, TPoint PixelsAt) override;
  bool CanPresent(HWND Handle) const override;

  bool PollInput(TInputEvent& Event) override;
  bool Wait(int64_t Deadline) override;
  // The compositor's socket and the others in one poll.
  bool WaitWith(int64_t Deadline, std::vector<TWaitDescriptor>& Others) override;
  void Flush() override;
  void SetClipboardText(const std::string& Text) override;
  void SetPrimarySelectionText(const std::string& Text) override;

 private:
  TWaylandWindow* Find(HWND Handle) const;
  TWaylandWindow* WindowOf(wl_surface* Surface) const;
  // Shows the windows whose showing waited for the model's activation decision, in order.
  void ShowPending();
  // The window a new popup of Window's belongs to.
  TWaylandWindow* ParentFor(const TWaylandWindow& Window) const;
  void CommitFrames();
  // The windows our frames draw active: the one the model has active, none while another
  // program has the keyboard.
  void ShowActive(HWND Active);
  // Reads what the compositor sent, without waiting.
  void ReadEvents();
  void Dispatched();
  bool Gone();
  // The compositor went away: says so on one line and ends the process with exit status 1.
  [[noreturn]] void ConnectionLost();

  std::unique_ptr<TWaylandConnection> FConnection;
  std::deque<TInputEvent> FQueue;
  std::unique_ptr<TWaylandSeat> FSeat;
  std::unique_ptr<TWaylandActivation> FActivation;
  std::unique_ptr<TWaylandClipboard> FClipboard;
  std::unordered_map<HWND, std::unique_ptr<TWaylandWindow>> FWindows;
  std::deque<HWND> FShowQueue;  // windows to show, in the order the model showed them
  std::deque<HWND> FMenus;      // drop-downs on screen, the innermost last
  HWND FActive = 0;             // the form the model last activated
  // The window the model activated as it came up, and since when: until it is up (configured),
  // the keyboard entering another of ours says nothing about the user's choice.
  HWND FAwaitedFocus = 0;
  int64_t FAwaitedSince = 0;
  bool FGoneReported = false;
  // Follows each window's factor, telling the model of a change (ikScaleChanged with the window).
  void FollowFactors();
  double FDefaultFactor = 1;  // what ScaleFactor says
  std::vector<struct pollfd> FPollFds;  // kept from wait to wait: no allocation in an idle loop
};

// Connects to the compositor Name names (null: $WAYLAND_DISPLAY); its top-level windows carry
// AppId. On failure returns null and puts a one-line reason in Error: no compositor, or one
// without xdg_wm_base.
std::unique_ptr<TDisplay> OpenWaylandDisplay(const char* Name, const std::string& AppId, std::string& Error);
std::unique_ptr<TDisplay> OpenWaylandDisplay(const std::string& AppId, std::string& Error);
