#include "toolkit/accessibility/BusConnection.h"

#include <poll.h>
#include <systemd/sd-bus.h>
#include <time.h>

#include <climits>

namespace {

uint64_t MonotonicMicroseconds() {
  timespec T;
  clock_gettime(CLOCK_MONOTONIC, &T);
  return uint64_t(T.tv_sec) * 1000000u + uint64_t(T.tv_nsec) / 1000u;
}

}  // namespace

std::unique_ptr<TBusConnection> TBusConnection::OpenSession(TApplication& App) {
  sd_bus* Bus = nullptr;
  // Connects without waiting: the socket is non-blocking, and authentication and the bus's
  // greeting go on in the loop.
  if (sd_bus_open_user(&Bus) < 0) return nullptr;
  return std::unique_ptr<TBusConnection>(new TBusConnection(App, Bus));
}

std::unique_ptr<TBusConnection> TBusConnection::OpenAddress(TApplication& App, const std::string& Address) {
  sd_bus* Bus = nullptr;
  if (Address.empty() || sd_bus_new(&Bus) < 0) return nullptr;
  if (sd_bus_set_address(Bus, Address.c_str()) < 0 || sd_bus_set_bus_client(Bus, 1) < 0 || sd_bus_start(Bus) < 0) {
    sd_bus_unref(Bus);
    return nullptr;
  }
  return std::unique_ptr<TBusConnection>(new TBusConnection(App, Bus));
}

TBusConnection::TBusConnection(TApplication& App, sd_bus* Bus) : FApp(App), FBus(Bus) { FApp.AddLoopSource(this); }

TBusConnection::~TBusConnection() {
  FApp.RemoveLoopSource(this);
  // Closed without flushing: flushing waits for a bus that may never answer.
  sd_bus_close_unref(FBus);
}

int TBusConnection::Descriptor() const { return FBroken ? -1 : sd_bus_get_fd(FBus); }

short TBusConnection::WaitEvents() const {
  if (FBroken) return 0;
  const int E = sd_bus_get_events(FBus);
  return E < 0 ? 0 : short(E);
}

int64_t TBusConnection::Deadline() const {
  uint64_t Until = 0;
  if (FBroken || sd_bus_get_timeout(FBus, &Until) < 0 || Until == UINT64_MAX) return -1;
  const uint64_t Now = MonotonicMicroseconds();
  const int64_t LeftMs = Until <= Now ? 0 : int64_t((Until - Now + 999) / 1000);
  return FApp.Now() + std::min<int64_t>(LeftMs, INT_MAX);
}

void TBusConnection::Woken(short Ready) {
  if (Ready) FWork = true;
  // A timeout that came due is sd-bus's to handle too.
  if (const int64_t D = Deadline(); D >= 0 && D <= FApp.Now()) FWork = true;
}

bool TBusConnection::Serve() {
  if (!FWork || FBroken) return false;
  const int R = sd_bus_process(FBus, nullptr);
  if (R > 0) return true;
  FWork = false;
  if (R < 0) {
    // The bus went away or refused us: nothing more comes from it.
    FBroken = true;
    if (OnBroken) {
      auto Broken = OnBroken;  // may free this connection
      Broken();
    }
  }
  return false;
}
