// TKeyEventRelay: the keys a screen reader sees before the program does. A screen reader's own
// commands (its modifier with another key: say all, where am I, flat review) are keys pressed in
// whatever program has the keyboard, so that program hands every key press and release to the
// registry (DeviceEventController.NotifyListenersSync), which asks the screen reader, and drops
// the key when the answer says it was used. Nothing waits for that answer: the key is held in a
// queue and given to the model when its answer comes, and the keys behind it wait their turn, so
// that the model sees the keys it gets in the order they were typed, repeats included. A key whose
// answer does not come in KeyAnswerTimeoutMs goes on as if unused, and when the bus goes every held
// key goes on at once.
//
// A key's release is only sent where the screen reader used its press or has yet to answer for
// it: the release of a key the program already acted on is no command, and Orca, told of it,
// reads the program's windows in the middle of the change the press made.
//
// Keys are only sent while somebody listens for them (the registry's keystroke listeners, as it
// lists them and tells of them coming and going); with nobody listening, each key goes straight to
// the model as it would without a bus.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "toolkit/display/Display.h"

class TApplication;
class TBusConnection;
typedef struct sd_bus_slot sd_bus_slot;

// How long a key waits for the screen reader's answer. Orca answers in a few milliseconds; the
// registry itself gives up on a listener only after seconds, far too long for a key to lag behind
// the hand. A tenth and a half of a second is about where typing starts to feel late, and still
// leaves a loaded machine time to answer before the key goes on unasked.
constexpr uint64_t KeyAnswerTimeoutMs = 150;

class TKeyEventRelay {
 public:
  TKeyEventRelay(TApplication& App, TBusConnection& Connection);
  // Keys still held go nowhere: the owner calls ReleaseAll first where they are still wanted (the
  // bus going away while the program runs), not while the program ends.
  ~TKeyEventRelay();
  TKeyEventRelay(const TKeyEventRelay&) = delete;
  TKeyEventRelay& operator=(const TKeyEventRelay&) = delete;

  // True when Key is held, to be delivered (or dropped) later; false: the model takes it now.
  bool Hold(const TInputEvent& Key);
  // Gives every held key to the model, in order, without waiting for the answers.
  void ReleaseAll();

  // How long later keys wait for their answer (KeyAnswerTimeoutMs unless told): a test that
  // shows what else delivers a key makes it long.
  void SetAnswerTimeout(uint64_t Ms) { FTimeoutMs = Ms; }
  // For tests and diagnostics.
  bool Listened() const { return FListeners > 0; }
  size_t HeldCount() const { return FHeld.size(); }

 private:
  friend struct TKeyRelayReplies;
  enum THeldState { hsAsking, hsUnused, hsUsed };
  struct THeldKey {
    TInputEvent Key;
    THeldState State = hsAsking;
    sd_bus_slot* Call = nullptr;
    TKeyEventRelay* Relay = nullptr;  // for the answer, which only knows its key
  };
  // Whether Key is the screen reader's to see: every press, and the releases of the presses it
  // used or is still asked about.
  bool WantsAsking(const TInputEvent& Key);
  void NoteUsedPress(const TInputEvent& Key);
  // Sends Key to the registry; false when it could not even be sent.
  bool Ask(THeldKey& Held);
  // Delivers the keys at the head of the queue that have their answers.
  void DeliverReady();
  void AskListeners();

  TApplication& FApp;
  TBusConnection& FConnection;
  std::deque<THeldKey> FHeld;
  std::shared_ptr<int> FLifetime = std::make_shared<int>();  // a delivery's sign that the relay is still there
  int FListeners = 0;
  // The keys (virtual key, key code) the screen reader took the press of, until their release.
  std::vector<std::pair<uint32_t, uint32_t>> FUsedPresses;
  uint64_t FTimeoutMs = KeyAnswerTimeoutMs;
  sd_bus_slot* FListenersCall = nullptr;
  sd_bus_slot* FRegisteredMatch = nullptr;
  sd_bus_slot* FDeregisteredMatch = nullptr;
};
