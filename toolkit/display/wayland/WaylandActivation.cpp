/*
 * Getting a window activated takes two steps that may lie far apart. Request queues a record and
 * commits a token object for it; the compositor's answer arrives in Done, which stores the text in
 * that record and calls Deliver. Deliver activates a window only when both its token text and its
 * surface are there, and otherwise leaves the record queued, so it has to run again once a window
 * shows its picture.
 */
#include "toolkit/display/wayland/WaylandActivation.h"

#include <wayland-client.h>

#include <algorithm>

#include "toolkit/display/wayland/WaylandConnection.h"
#include "xdg-activation-v1-client-protocol.h"

namespace {
// The program's desktop entry, which the compositor may match the request by.
constexpr char AppId[] = "qx4410-setup";
}  // namespace

struct TWaylandActivationEvents {
  static void Done(void* Data, xdg_activation_token_v1*, const char* Token) {
    auto* R = static_cast<TWaylandActivation::TRequest*>(Data);
    R->Granted = Token ? Token : "";
    // Deliver may drop and free R, so nothing here may touch R afterwards.
    R->Owner->Deliver();
  }
  static const xdg_activation_token_v1_listener TokenListener;
};

const xdg_activation_token_v1_listener TWaylandActivationEvents::TokenListener = {Done};

TWaylandActivation::TWaylandActivation(TWaylandConnection& Connection, std::function<wl_surface*(HWND)> SurfaceOf)
    : FConnection(Connection), FSurfaceOf(std::move(SurfaceOf)) {}

TWaylandActivation::~TWaylandActivation() {
  for (auto& R : FRequests)
    if (R->Token) xdg_activation_token_v1_destroy(R->Token);
}

bool TWaylandActivation::Offered() const { return FConnection.Activation() != nullptr; }

void TWaylandActivation::Request(HWND Window, uint32_t Serial, wl_surface* From) {
  xdg_activation_v1* A = FConnection.Activation();
  if (!A || !Serial || !Window) return;
  // A newer request for the same window replaces the older one, so at most one is queued per
  // window.
  Forget(Window);
  auto R = std::make_unique<TRequest>();
  R->Owner = this;
  R->Window = Window;
  R->Token = xdg_activation_v1_get_activation_token(A);
  // The listener holds the record's raw address, which stays good when FRequests grows because the
  // records live on the heap.
  xdg_activation_token_v1_add_listener(R->Token, &TWaylandActivationEvents::TokenListener, R.get());
  if (FConnection.Seat()) xdg_activation_token_v1_set_serial(R->Token, Serial, FConnection.Seat());
  if (From) xdg_activation_token_v1_set_surface(R->Token, From);
  xdg_activation_token_v1_set_app_id(R->Token, AppId);
  xdg_activation_token_v1_commit(R->Token);
  FRequests.push_back(std::move(R));
}

void TWaylandActivation::Deliver() {
  xdg_activation_v1* A = FConnection.Activation();
  for (size_t I = 0; I < FRequests.size();) {
    TRequest* R = FRequests[I].get();
    wl_surface* S = R->Granted.empty() ? nullptr : FSurfaceOf(R->Window);
    if (!S || !A) {
      ++I;
      continue;
    }
    xdg_activation_v1_activate(A, R->Granted.c_str(), S);
    Drop(R);
  }
}

void TWaylandActivation::Forget(HWND Window) {
  for (size_t I = 0; I < FRequests.size();) {
    if (FRequests[I]->Window == Window) Drop(FRequests[I].get());
    else ++I;
  }
}

void TWaylandActivation::Drop(TRequest* R) {
  if (R->Token) xdg_activation_token_v1_destroy(R->Token);
  FRequests.erase(std::find_if(FRequests.begin(), FRequests.end(), [&](auto& P) { return P.get() == R; }));
}
