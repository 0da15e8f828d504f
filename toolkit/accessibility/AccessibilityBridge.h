// TAccessibilityBridge: the program's voice for screen readers. It finds the accessibility bus
// the way AT-SPI2's own library does: AT_SPI_BUS_ADDRESS when it is set (then it connects at
// once: the user named the bus); else it asks the session bus whether accessibility is on
// (org.a11y.Status: IsEnabled or ScreenReaderEnabled) and follows that setting as it changes,
// and while it is on connects to the bus the display names (on X, the root window's AT_SPI_BUS)
// or the one org.a11y.Bus.GetAddress answers. Every step is asynchronous, in the application's
// one loop, and none of it starts before the first frame is on the screen (sd-bus itself is only
// loaded then, and only where a bus is there to use): the program starts, paints and runs as it
// would without it, and with no session bus, no accessibility bus or a bus that never answers
// nothing else happens. While nobody has accessibility on, nothing connects to the accessibility
// bus and the model's changes go nowhere.
#pragma once
#include <memory>
#include <string>

#include "toolkit/controls/Accessible.h"

class TApplication;
class TAtspiTree;
class TBusConnection;
class TKeyEventRelay;
typedef struct sd_bus_slot sd_bus_slot;

class TAccessibilityBridge : public TAccessibilityListener {
 public:
  // Starts finding the bus; the application must outlive the bridge.
  explicit TAccessibilityBridge(TApplication& App);
  ~TAccessibilityBridge() override;
  TAccessibilityBridge(const TAccessibilityBridge&) = delete;
  TAccessibilityBridge& operator=(const TAccessibilityBridge&) = delete;

  // Where the bridge is, for tests and diagnostics.
  bool HasSessionBus() const { return FSession != nullptr; }
  bool Enabled() const { return FEnabled; }
  bool ConnectedToAccessibilityBus() const { return FAccessibility != nullptr; }
  TAtspiTree* Tree() const { return FTree.get(); }

  void AccessibleChanged(TAccessible& Source, TAccessibleEvent Event) override;
  void AccessibleGone(TAccessible& Source) override;
  bool HoldKey(const TInputEvent& Key) override;
  // The keys on their way to the screen reader, while connected.
  TKeyEventRelay* Keys() const { return FKeys.get(); }

 private:
  // The bus's answers and signals (AccessibilityBridge.cpp).
  friend struct TBridgeReplies;
  // Finds the bus, from the loop once the first frame is on the screen.
  void Start();
  void AskStatus();
  void SetEnabled(bool Value);
  void Connect(const std::string& Address);
  void Disconnect();
  // Lets go of the calls and signal matches on the session bus.
  void DropSessionCalls();

  TApplication& FApp;
  std::unique_ptr<TBusConnection> FSession;
  std::unique_ptr<TBusConnection> FAccessibility;
  std::unique_ptr<TAtspiTree> FTree;
  std::unique_ptr<TKeyEventRelay> FKeys;
  bool FEnabled = false;
  bool FFixedAddress = false;  // AT_SPI_BUS_ADDRESS named the bus
  sd_bus_slot* FStatusCall = nullptr;
  sd_bus_slot* FAddressCall = nullptr;
  sd_bus_slot* FStatusMatch = nullptr;
  sd_bus_slot* FOwnerMatch = nullptr;
  std::shared_ptr<int> FLifetime = std::make_shared<int>();  // the deferred start's sign that the bridge is still there
};
