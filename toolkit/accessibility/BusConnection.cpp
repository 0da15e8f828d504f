#include "toolkit/accessibility/BusConnection.h"

#include <poll.h>
#include <sys/stat.h>
#include <time.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "toolkit/accessibility/SdBus.h"

namespace {

uint64_t MonotonicMicroseconds() {
  timespec T;
  clock_gettime(CLOCK_MONOTONIC, &T);
  return uint64_t(T.tv_sec) * 1000000u + uint64_t(T.tv_nsec) / 1000u;
}

// Whether sd_bus_open_user would find a session bus to try: DBUS_SESSION_BUS_ADDRESS, else the
// socket "bus" in XDG_RUNTIME_DIR. Asked before the library is loaded, which a program without
// any bus never needs.
bool SessionBusNamed() {
  if (const char* Address = secure_getenv("DBUS_SESSION_BUS_ADDRESS"); Address && *Address) return true;
  const char* Runtime = secure_getenv("XDG_RUNTIME_DIR");
  if (!Runtime || !*Runtime) return false;
  struct stat Socket;
  return stat((std::string(Runtime) + "/bus").c_str(), &Socket) == 0 && S_ISSOCK(Socket.st_mode);
}

// Loads sd-bus for a bus that is there to use; when it cannot be, says so once: the program goes
// on without screen readers.
bool LibraryLoaded() {
  std::string Why;
  if (TSdBus::Load(Why)) return true;
  static bool Told = false;
  if (!Told) {
    Told = true;
    std::fprintf(stderr, "%s: screen readers cannot be served: %s\n", program_invocation_short_name, Why.c_str());
  }
  return false;
}

}  // namespace

std::unique_ptr<TBusConnection> TBusConnection::OpenSession(TApplication& App) {
  if (!SessionBusNamed() || !LibraryLoaded()) return nullptr;
  sd_bus* Bus = nullptr;
  // Connects without waiting: the socket is non-blocking, and authentication and the bus's
  // greeting go on in the loop.
  if (SdBus().sd_bus_open_user(&Bus) < 0) return nullptr;
  return std::unique_ptr<TBusConnection>(new TBusConnection(App, Bus));
}

std::unique_ptr<TBusConnection> TBusConnection::OpenAddress(TApplication& App, const std::string& Address) {
  if (Address.empty() || !LibraryLoaded()) return nullptr;
  sd_bus* Bus = nullptr;
  if (SdBus().sd_bus_new(&Bus) < 0) return nullptr;
  if (SdBus().sd_bus_set_address(Bus, Address.c_str()) < 0 || SdBus().sd_bus_set_bus_client(Bus, 1) < 0 ||
      SdBus().sd_bus_start(Bus) < 0) {
    SdBus().sd_bus_unref(Bus);
    return nullptr;
  }
  return std::unique_ptr<TBusConnection>(new TBusConnection(App, Bus));
}

TBusConnection::TBusConnection(TApplication& App, sd_bus* Bus) : FApp(App), FBus(Bus) { FApp.AddLoopSource(this); }

TBusConnection::~TBusConnection() {
  FApp.RemoveLoopSource(this);
  // Closed without flushing: flushing waits for a bus that may never answer.
  SdBus().sd_bus_close_unref(FBus);
}

int TBusConnection::Descriptor() const { return FBroken ? -1 : SdBus().sd_bus_get_fd(FBus); }

short TBusConnection::WaitEvents() const {
  if (FBroken) return 0;
  const int E = SdBus().sd_bus_get_events(FBus);
  return E < 0 ? 0 : short(E);
}

int64_t TBusConnection::Deadline() const {
  uint64_t Until = 0;
  if (FBroken || SdBus().sd_bus_get_timeout(FBus, &Until) < 0 || Until == UINT64_MAX) return -1;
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
  const int R = SdBus().sd_bus_process(FBus, nullptr);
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
