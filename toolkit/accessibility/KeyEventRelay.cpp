#include "toolkit/accessibility/KeyEventRelay.h"

#include <memory>

#include "toolkit/accessibility/BusConnection.h"
#include "toolkit/accessibility/SdBus.h"
#include "toolkit/controls/Application.h"
#include "toolkit/core/Messages.h"

namespace {

constexpr const char* RegistryName = "org.a11y.atspi.Registry";
constexpr const char* ControllerPath = "/org/a11y/atspi/registry/deviceeventcontroller";
constexpr const char* ControllerInterface = "org.a11y.atspi.DeviceEventController";
constexpr const char* ListenerInterface = "org.a11y.atspi.DeviceEventListener";
// One keystroke listener, as the registry lists it and tells of it.
constexpr const char* ListenerSignature = "souua(iisi)u(bbb)";

// The event types and modifier bits of a device event, as AT-SPI numbers them (X's own masks).
constexpr uint32_t KeyPressedEvent = 0;
constexpr uint32_t KeyReleasedEvent = 1;
constexpr uint32_t ShiftMask = 1u << 0;
constexpr uint32_t ControlMask = 1u << 2;
constexpr uint32_t AltMask = 1u << 3;

uint32_t Modifiers(uint32_t Shift) {
  return (Shift & ssShift ? ShiftMask : 0) | (Shift & ssCtrl ? ControlMask : 0) | (Shift & ssAlt ? AltMask : 0);
}

}  // namespace

struct TKeyRelayReplies {
  static int OnAnswer(sd_bus_message* M, void* Held, sd_bus_error*);
  static int OnListeners(sd_bus_message* M, void* Self, sd_bus_error*);
  static int OnRegistered(sd_bus_message* M, void* Self, sd_bus_error*);
  static int OnDeregistered(sd_bus_message* M, void* Self, sd_bus_error*);
};

TKeyEventRelay::TKeyEventRelay(TApplication& App, TBusConnection& Connection) : FApp(App), FConnection(Connection) {
  sd_bus* Bus = FConnection.Bus();
  // Listened to before the list is asked for: a listener that comes in between is in the list,
  // which counts afresh, and whatever comes after is told.
  SdBus().sd_bus_match_signal_async(Bus, &FRegisteredMatch, RegistryName, ControllerPath, ListenerInterface,
                                    "KeystrokeListenerRegistered", TKeyRelayReplies::OnRegistered, nullptr, this);
  SdBus().sd_bus_match_signal_async(Bus, &FDeregisteredMatch, RegistryName, ControllerPath, ListenerInterface,
                                    "KeystrokeListenerDeregistered", TKeyRelayReplies::OnDeregistered, nullptr, this);
  AskListeners();
}

TKeyEventRelay::~TKeyEventRelay() {
  for (sd_bus_slot** Slot : {&FListenersCall, &FRegisteredMatch, &FDeregisteredMatch})
    if (*Slot) *Slot = SdBus().sd_bus_slot_unref(*Slot);
  for (THeldKey& Held : FHeld) Held.Call = SdBus().sd_bus_slot_unref(Held.Call);
}

void TKeyEventRelay::AskListeners() {
  FListenersCall = SdBus().sd_bus_slot_unref(FListenersCall);
  SdBus().sd_bus_call_method_async(FConnection.Bus(), &FListenersCall, RegistryName, ControllerPath,
                                   ControllerInterface, "GetKeystrokeListeners", TKeyRelayReplies::OnListeners, this,
                                   "");
  FConnection.Kick();
}

int TKeyRelayReplies::OnListeners(sd_bus_message* M, void* Self, sd_bus_error*) {
  auto* Relay = static_cast<TKeyEventRelay*>(Self);
  Relay->FListenersCall = SdBus().sd_bus_slot_unref(Relay->FListenersCall);
  // A registry that does not know the call has no listeners to serve.
  int Count = 0;
  if (!SdBus().sd_bus_message_is_method_error(M, nullptr) &&
      SdBus().sd_bus_message_enter_container(M, 'a', "(souua(iisi)u(bbb))") >= 0) {
    while (SdBus().sd_bus_message_enter_container(M, 'r', ListenerSignature) > 0) {
      ++Count;
      SdBus().sd_bus_message_exit_container(M);
    }
    SdBus().sd_bus_message_exit_container(M);
  }
  Relay->FListeners = Count;
  return 0;
}

int TKeyRelayReplies::OnRegistered(sd_bus_message*, void* Self, sd_bus_error*) {
  ++static_cast<TKeyEventRelay*>(Self)->FListeners;
  return 0;
}

int TKeyRelayReplies::OnDeregistered(sd_bus_message*, void* Self, sd_bus_error*) {
  auto* Relay = static_cast<TKeyEventRelay*>(Self);
  if (Relay->FListeners > 0) --Relay->FListeners;
  return 0;
}

bool TKeyEventRelay::Hold(const TInputEvent& Key) {
  // Nothing held and nobody listening: the key goes its way as without a bus.
  if (FHeld.empty() && FListeners <= 0) return false;
  THeldKey& Held = FHeld.emplace_back();
  Held.Key = Key;
  Held.Relay = this;
  if (FListeners > 0 && WantsAsking(Key) && Ask(Held)) return true;
  // Not asked: it only waits for the keys before it, if there are any.
  if (FHeld.size() == 1) {
    FHeld.pop_back();
    return false;
  }
  Held.State = hsUnused;
  return true;
}

bool TKeyEventRelay::WantsAsking(const TInputEvent& Key) {
  if (Key.Kind == ikKeyDown) return true;
  // A release goes to the screen reader when it used the press (its modifier coming up, the end
  // of its command) or has not answered for it yet; the release of a key the program already
  // took is the program's alone. Told of that one, Orca 43 looks at the program's windows while
  // the program is still telling what the press did (a window it opened), takes the new window
  // as known, and then says nothing of it when it is told.
  auto Same = [&](uint32_t VirtualKey, uint32_t Code) { return VirtualKey == Key.Key && Code == Key.NativeCode; };
  for (auto It = FUsedPresses.begin(); It != FUsedPresses.end(); ++It)
    if (Same(It->first, It->second)) {
      FUsedPresses.erase(It);
      return true;
    }
  for (const THeldKey& Held : FHeld)
    if (Held.State == hsAsking && Held.Key.Kind == ikKeyDown && Same(Held.Key.Key, Held.Key.NativeCode)) return true;
  return false;
}

bool TKeyEventRelay::Ask(THeldKey& Held) {
  const TInputEvent& K = Held.Key;
  const bool Press = K.Kind == ikKeyDown;
  // A key that types names itself by its text, any other by its keysym's name, as the toolkits do.
  const std::string& Name = Press && !K.Text.empty() ? K.Text : K.NativeName;
  // The event as the registry reads it: type, keysym, key code, modifiers, time, name, typed.
  sd_bus_message* M = nullptr;
  if (SdBus().sd_bus_message_new_method_call(FConnection.Bus(), &M, RegistryName, ControllerPath, ControllerInterface,
                                             "NotifyListenersSync") < 0)
    return false;
  bool Sent = SdBus().sd_bus_message_append(M, "(uiiiisb)", Press ? KeyPressedEvent : KeyReleasedEvent,
                                            int32_t(K.NativeSym), int32_t(K.NativeCode), int32_t(Modifiers(K.Shift)),
                                            int32_t(FApp.Now() & 0x7fffffff), Name.c_str(),
                                            int(Press && !K.Text.empty())) >= 0 &&
              SdBus().sd_bus_call_async(FConnection.Bus(), &Held.Call, M, TKeyRelayReplies::OnAnswer, &Held,
                                        FTimeoutMs * 1000) >= 0;
  SdBus().sd_bus_message_unref(M);
  FConnection.Kick();
  return Sent;
}

int TKeyRelayReplies::OnAnswer(sd_bus_message* M, void* Data, sd_bus_error*) {
  // Held keys stay where they are in the queue (a deque's elements do not move as it grows at the
  // back and shrinks at the front), and each one's call is cancelled as it leaves.
  auto* Held = static_cast<TKeyEventRelay::THeldKey*>(Data);
  // No answer in time, an error, or the bus closing: the key was not used.
  int Used = 0;
  if (SdBus().sd_bus_message_is_method_error(M, nullptr) || SdBus().sd_bus_message_read(M, "b", &Used) < 0) Used = 0;
  Held->State = Used ? TKeyEventRelay::hsUsed : TKeyEventRelay::hsUnused;
  if (Used && Held->Key.Kind == ikKeyDown) Held->Relay->NoteUsedPress(Held->Key);
  Held->Call = SdBus().sd_bus_slot_unref(Held->Call);
  Held->Relay->DeliverReady();
  return 0;
}

void TKeyEventRelay::NoteUsedPress(const TInputEvent& Key) {
  // A held key repeats its press: its one release ends them all.
  const std::pair<uint32_t, uint32_t> Pressed{Key.Key, Key.NativeCode};
  for (const auto& P : FUsedPresses)
    if (P == Pressed) return;
  FUsedPresses.push_back(Pressed);
}

void TKeyEventRelay::ReleaseAll() {
  for (THeldKey& Held : FHeld) {
    Held.Call = SdBus().sd_bus_slot_unref(Held.Call);
    if (Held.State == hsAsking) Held.State = hsUnused;
  }
  DeliverReady();
}

void TKeyEventRelay::DeliverReady() {
  // A key's handlers may run a loop of their own (a message box), in which later answers come and
  // this runs again, or the bus goes and this relay with it: each key leaves the queue before it
  // is delivered, and the relay is looked for again after each.
  const std::weak_ptr<int> Alive = FLifetime;
  while (!Alive.expired() && !FHeld.empty() && FHeld.front().State != hsAsking) {
    const TInputEvent Key = FHeld.front().Key;
    const bool Deliver = FHeld.front().State == hsUnused;
    FHeld.pop_front();
    if (Deliver) FApp.DeliverHeldKey(Key);
  }
}
