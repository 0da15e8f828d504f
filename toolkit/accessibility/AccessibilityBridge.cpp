#include "toolkit/accessibility/AccessibilityBridge.h"

#include <cstdlib>
#include <cstring>

#include "toolkit/accessibility/AtspiTree.h"
#include "toolkit/accessibility/BusConnection.h"
#include "toolkit/accessibility/KeyEventRelay.h"
#include "toolkit/accessibility/SdBus.h"
#include "toolkit/controls/Application.h"

namespace {

constexpr const char* A11yService = "org.a11y.Bus";
constexpr const char* A11yPath = "/org/a11y/bus";
constexpr const char* StatusInterface = "org.a11y.Status";

}  // namespace

struct TBridgeReplies {
  static int OnStatus(sd_bus_message* M, void* Self, sd_bus_error* Error);
  static int OnStatusChanged(sd_bus_message* M, void* Self, sd_bus_error* Error);
  static int OnAddress(sd_bus_message* M, void* Self, sd_bus_error* Error);
};

TAccessibilityBridge::TAccessibilityBridge(TApplication& App) : FApp(App) {
  FApp.SetAccessibilityListener(this);
  // Loading sd-bus and connecting cost start-up time that the first frame must not wait for;
  // until then the model's changes go nowhere, as they do while accessibility is off.
  FApp.AfterFirstFrame([this, Alive = std::weak_ptr<int>(FLifetime)] {
    if (!Alive.expired()) Start();
  });
}

void TAccessibilityBridge::Start() {
  if (const char* Address = std::getenv("AT_SPI_BUS_ADDRESS"); Address && *Address) {
    FFixedAddress = true;
    FEnabled = true;
    Connect(Address);
    return;
  }
  FSession = TBusConnection::OpenSession(FApp);
  if (!FSession) return;
  FSession->OnBroken = [this] {
    // The session is gone, and with it what says whether accessibility is on.
    Disconnect();
    FEnabled = false;
    DropSessionCalls();
    FSession.reset();
  };
  sd_bus* Bus = FSession->Bus();
  // The setting changes, or the accessibility bus's launcher comes or goes.
  SdBus().sd_bus_match_signal_async(Bus, &FStatusMatch, A11yService, A11yPath, "org.freedesktop.DBus.Properties",
                                    "PropertiesChanged", TBridgeReplies::OnStatusChanged, nullptr, this);
  SdBus().sd_bus_match_signal_async(Bus, &FOwnerMatch, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                    "org.freedesktop.DBus", "NameOwnerChanged", TBridgeReplies::OnStatusChanged,
                                    nullptr, this);
  AskStatus();
}

TAccessibilityBridge::~TAccessibilityBridge() {
  if (FApp.AccessibilityListener() == this) FApp.SetAccessibilityListener(nullptr);
  DropSessionCalls();
  // Keys still waiting for the screen reader's answer are of no use to a program that ends.
  FKeys.reset();
  Disconnect();
  FSession.reset();
}

void TAccessibilityBridge::DropSessionCalls() {
  // A slot is only ever set once sd-bus is loaded; a bridge that never found a bus has none.
  for (sd_bus_slot** Slot : {&FStatusCall, &FAddressCall, &FStatusMatch, &FOwnerMatch})
    if (*Slot) *Slot = SdBus().sd_bus_slot_unref(*Slot);
}

void TAccessibilityBridge::AskStatus() {
  if (!FSession) return;
  sd_bus_message* M = nullptr;
  if (SdBus().sd_bus_message_new_method_call(FSession->Bus(), &M, A11yService, A11yPath,
                                             "org.freedesktop.DBus.Properties", "GetAll") < 0)
    return;
  // Asking must not start the accessibility bus's launcher: only whoever turns accessibility on
  // does; then it appears, and the bridge asks again.
  SdBus().sd_bus_message_set_auto_start(M, 0);
  if (SdBus().sd_bus_message_append(M, "s", StatusInterface) >= 0) {
    FStatusCall = SdBus().sd_bus_slot_unref(FStatusCall);
    SdBus().sd_bus_call_async(FSession->Bus(), &FStatusCall, M, TBridgeReplies::OnStatus, this, 0);
  }
  SdBus().sd_bus_message_unref(M);
  FSession->Kick();
}

int TBridgeReplies::OnStatus(sd_bus_message* M, void* Self, sd_bus_error*) {
  auto* Bridge = static_cast<TAccessibilityBridge*>(Self);
  // No launcher, or one that does not know the setting: accessibility is off.
  if (SdBus().sd_bus_message_is_method_error(M, nullptr)) {
    Bridge->SetEnabled(false);
    return 0;
  }
  bool On = false;
  if (SdBus().sd_bus_message_enter_container(M, 'a', "{sv}") >= 0) {
    while (SdBus().sd_bus_message_enter_container(M, 'e', "sv") > 0) {
      const char* Name = nullptr;
      int Value = 0;
      if (SdBus().sd_bus_message_read(M, "s", &Name) >= 0 && Name &&
          (std::strcmp(Name, "IsEnabled") == 0 || std::strcmp(Name, "ScreenReaderEnabled") == 0) &&
          SdBus().sd_bus_message_read(M, "v", "b", &Value) >= 0) {
        if (Value) On = true;
      } else {
        SdBus().sd_bus_message_skip(M, "v");
      }
      SdBus().sd_bus_message_exit_container(M);
    }
    SdBus().sd_bus_message_exit_container(M);
  }
  Bridge->SetEnabled(On);
  return 0;
}

int TBridgeReplies::OnStatusChanged(sd_bus_message* M, void* Self, sd_bus_error*) {
  // NameOwnerChanged comes for every name: only org.a11y.Bus's counts.
  if (SdBus().sd_bus_message_is_signal(M, "org.freedesktop.DBus", "NameOwnerChanged")) {
    const char* Name = nullptr;
    if (SdBus().sd_bus_message_read(M, "s", &Name) < 0 || !Name || std::strcmp(Name, A11yService) != 0) return 0;
  }
  static_cast<TAccessibilityBridge*>(Self)->AskStatus();
  return 0;
}

void TAccessibilityBridge::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  if (!Value) {
    FAddressCall = SdBus().sd_bus_slot_unref(FAddressCall);
    Disconnect();
    return;
  }
  const std::string Address = FApp.Display().AccessibilityBusAddress();
  if (!Address.empty()) {
    Connect(Address);
    return;
  }
  if (!FSession) return;
  sd_bus_message* M = nullptr;
  if (SdBus().sd_bus_message_new_method_call(FSession->Bus(), &M, A11yService, A11yPath, A11yService, "GetAddress") >=
      0) {
    FAddressCall = SdBus().sd_bus_slot_unref(FAddressCall);
    SdBus().sd_bus_call_async(FSession->Bus(), &FAddressCall, M, TBridgeReplies::OnAddress, this, 0);
    SdBus().sd_bus_message_unref(M);
  }
  FSession->Kick();
}

int TBridgeReplies::OnAddress(sd_bus_message* M, void* Self, sd_bus_error*) {
  auto* Bridge = static_cast<TAccessibilityBridge*>(Self);
  const char* Address = nullptr;
  if (!SdBus().sd_bus_message_is_method_error(M, nullptr) && SdBus().sd_bus_message_read(M, "s", &Address) >= 0 &&
      Address && Bridge->FEnabled)
    Bridge->Connect(Address);
  return 0;
}

void TAccessibilityBridge::Connect(const std::string& Address) {
  if (FAccessibility) return;
  FAccessibility = TBusConnection::OpenAddress(FApp, Address);
  if (!FAccessibility) return;
  FAccessibility->OnBroken = [this] {
    // The accessibility bus went away; a named one is not looked for again, a found one is
    // found again when the setting next turns on.
    Disconnect();
    if (!FFixedAddress) FEnabled = false;
  };
  FTree = std::make_unique<TAtspiTree>(FApp, *FAccessibility);
  FKeys = std::make_unique<TKeyEventRelay>(FApp, *FAccessibility);
}

void TAccessibilityBridge::Disconnect() {
  FTree.reset();
  // The keys held for the screen reader's answer go on now, in order: no answer is coming. Taken
  // out first, so that keys typed meanwhile (a handler's own loop) are not held again.
  if (std::unique_ptr<TKeyEventRelay> Keys = std::move(FKeys)) Keys->ReleaseAll();
  FAccessibility.reset();
}

bool TAccessibilityBridge::HoldKey(const TInputEvent& Key) { return FKeys && FKeys->Hold(Key); }

void TAccessibilityBridge::AccessibleChanged(TAccessible& Source, TAccessibleEvent Event) {
  if (FTree) FTree->Changed(Source, Event);
}

void TAccessibilityBridge::AccessibleGone(TAccessible& Source) {
  if (FTree) FTree->Gone(Source);
}
