// TWaylandActivation: hands the keyboard to a window we show on the user's action, through
// xdg-activation-v1. No client may take the keyboard on Wayland; a window shown right after a
// press or key of the user's (the help or support window, a message box) asks the compositor
// with a token made from that input event, which the compositor may honour as the user's own
// choice. Where the compositor lacks the protocol nothing is asked, and nothing changes.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/display/Display.h"

class TWaylandConnection;
struct wl_surface;
struct xdg_activation_token_v1;

class TWaylandActivation {
 public:
  // SurfaceOf finds a window's surface once it shows a picture (null: not yet, or gone): the
  // compositor activates only a window that is on the screen.
  TWaylandActivation(TWaylandConnection& Connection, std::function<wl_surface*(HWND)> SurfaceOf);
  ~TWaylandActivation();
  TWaylandActivation(const TWaylandActivation&) = delete;
  TWaylandActivation& operator=(const TWaylandActivation&) = delete;

  bool Offered() const;
  // Asks for Window to be activated on the user's input event Serial, which reached From (null:
  // a surface of ours that is gone since, such as a drop-down menu's).
  void Request(HWND Window, uint32_t Serial, wl_surface* From);
  // Hands the tokens that came to the windows now on the screen.
  void Deliver();
  // Window is hidden or gone: what was asked for it is dropped.
  void Forget(HWND Window);

 private:
  friend struct TWaylandActivationEvents;
  struct TRequest {
    TWaylandActivation* Owner = nullptr;
    HWND Window = 0;
    xdg_activation_token_v1* Token = nullptr;
    std::string Granted;  // the token's text, once the compositor gave it
  };
  void Drop(TRequest* R);

  TWaylandConnection& FConnection;
  std::function<wl_surface*(HWND)> FSurfaceOf;
  std::vector<std::unique_ptr<TRequest>> FRequests;
};
