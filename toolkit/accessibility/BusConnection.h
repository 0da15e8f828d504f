// TBusConnection: one D-Bus connection (sd-bus) served by the application's one loop: its
// descriptor is polled beside the display's, its timeouts are the loop's deadlines, and what it
// has read is dispatched a message at a time. Nothing here ever waits for the bus: connecting,
// authenticating and every call go on while the program runs, and a bus that never answers
// only leaves calls unanswered. When the connection breaks, OnBroken runs (from the loop).
#pragma once
#include <functional>
#include <string>

#include "toolkit/controls/Application.h"

struct sd_bus;

class TBusConnection : public TLoopSource {
 public:
  // Starts connecting to the session bus, or to Address; null (nothing made) when that fails at
  // once (no session bus, a malformed address, a socket that is not there). sd-bus is loaded
  // here, the first time a bus is there to try: where no session bus is named, OpenSession loads
  // nothing; where the library cannot be loaded, one line on standard error says so, once.
  static std::unique_ptr<TBusConnection> OpenSession(TApplication& App);
  static std::unique_ptr<TBusConnection> OpenAddress(TApplication& App, const std::string& Address);
  ~TBusConnection() override;
  TBusConnection(const TBusConnection&) = delete;
  TBusConnection& operator=(const TBusConnection&) = delete;

  sd_bus* Bus() const { return FBus; }
  // Something was sent: the loop looks at the connection again before it sleeps.
  void Kick() { FWork = true; }
  std::function<void()> OnBroken;

  int Descriptor() const override;
  short WaitEvents() const override;
  int64_t Deadline() const override;
  void Woken(short Ready) override;
  bool Serve() override;

 private:
  TBusConnection(TApplication& App, sd_bus* Bus);
  TApplication& FApp;
  sd_bus* FBus;
  bool FWork = true;  // sd-bus may have something to do: process it before sleeping
  bool FBroken = false;
};
