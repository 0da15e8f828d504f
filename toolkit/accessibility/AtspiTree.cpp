/*
 * Puts the program's accessible objects on the accessibility bus, under paths that Path gives out
 * and Find resolves through two mirrored maps. The constructor exports the interfaces, subscribes
 * to listener changes and asks which events are wanted; the first reply to that question also
 * leads on to the Embed call. Later replies only refresh the listener list. Client actions are
 * queued by number and run from a posted message, and Gone must be told of an object that goes
 * away, since the maps hold plain pointers.
 */
#include "toolkit/accessibility/AtspiTree.h"

#include <cstdlib>
#include <cstring>

#include "toolkit/accessibility/AtspiConstants.h"
#include "toolkit/accessibility/AtspiInterfaces.h"
#include "toolkit/accessibility/BusConnection.h"
#include "toolkit/accessibility/SdBus.h"
#include "toolkit/controls/Application.h"
#include "toolkit/core/Utf8.h"

namespace {

constexpr const char* RegistryName = "org.a11y.atspi.Registry";
constexpr const char* RegistryPath = "/org/a11y/atspi/registry";
constexpr const char* RegistryInterface = "org.a11y.atspi.Registry";
constexpr const char* ObjectPrefix = "/org/a11y/atspi/accessible/";
constexpr const char* NullPath = "/org/a11y/atspi/null";

}  // namespace

std::u32string CodePointsOf(const std::string& Text) {
  std::u32string Result;
  for (size_t I = 0; I < Text.size();) Result += char32_t(NextCodePoint(Text, I));
  return Result;
}

TAtspiTree::TAtspiTree(TApplication& App, TBusConnection& Connection) : FApp(App), FConnection(Connection) {
  sd_bus* Bus = FConnection.Bus();
  RegisterAtspiInterfaces(*this, Bus, FSlots);
  // Actions asked for from the bus run from the loop, outside the bus's dispatch.
  FDeferWindow = FApp.AllocateHWnd([this](TMessage&) { RunDeferred(); });
  for (const char* Member : {"EventListenerRegistered", "EventListenerDeregistered"}) {
    sd_bus_slot* Slot = nullptr;
    // A match that fails adds no slot, and the tree carries on without that signal.
    if (SdBus().sd_bus_match_signal_async(Bus, &Slot, RegistryName, RegistryPath, RegistryInterface, Member,
                                          OnListenersChanged, nullptr, this) >= 0)
      FSlots.push_back(Slot);
  }
  // The first call's answer comes after the bus's greeting: then our unique name is known, and
  // the application can be embedded.
  AskRegisteredEvents();
}

// The callbacks hold a plain pointer to this tree, so dropping the slots, which cancels pending
// calls and matches, keeps them from reaching it once it is gone.
TAtspiTree::~TAtspiTree() {
  SdBus().sd_bus_slot_unref(FEventsCall);
  SdBus().sd_bus_slot_unref(FEmbedCall);
  for (sd_bus_slot* Slot : FSlots) SdBus().sd_bus_slot_unref(Slot);
  FApp.DeallocateHWnd(FDeferWindow);
}

void TAtspiTree::AskRegisteredEvents() {
  // A question still unanswered is dropped: only the latest list counts.
  FEventsCall = SdBus().sd_bus_slot_unref(FEventsCall);
  SdBus().sd_bus_call_method_async(FConnection.Bus(), &FEventsCall, RegistryName, RegistryPath, RegistryInterface,
                                   "GetRegisteredEvents", OnRegisteredEvents, this, "");
  FConnection.Kick();
}

int TAtspiTree::OnRegisteredEvents(sd_bus_message* M, void* Self, sd_bus_error*) {
  auto* Tree = static_cast<TAtspiTree*>(Self);
  if (!SdBus().sd_bus_message_is_method_error(M, nullptr)) Tree->TakeRegisteredEvents(M);
  // Even an error reply shows that the connection is up, so it counts here too. The empty name
  // lets this happen once; if Greeted could not get the name, the next reply tries again.
  if (!Tree->FEmbedded && Tree->FUniqueName.empty()) Tree->Greeted();
  return 0;
}

void TAtspiTree::TakeRegisteredEvents(sd_bus_message* Reply) {
  FListeners.clear();
  // Set even when the reply cannot be read: the list then counts as known and empty.
  FListenersKnown = true;
  if (SdBus().sd_bus_message_enter_container(Reply, 'a', "(ss)") < 0) return;
  const char* Bus = nullptr;
  const char* Event = nullptr;
  while (SdBus().sd_bus_message_read(Reply, "(ss)", &Bus, &Event) > 0) {
    // "Object:StateChanged:Focused": class, major and minor, compared without case or dashes.
    TListener L;
    std::string* Part = &L.Class;
    for (const char* C = Event; *C; ++C) {
      // The first colon moves on to Major, any later one to Minor. "Object:StateChanged:Focused"
      // becomes "object", "statechanged", "focused"; "window:" leaves Major and Minor empty, which
      // match all.
      if (*C == ':') Part = Part == &L.Class ? &L.Major : &L.Minor;
      else if (*C != '-') *Part += char(std::tolower(static_cast<unsigned char>(*C)));
    }
    FListeners.push_back(std::move(L));
  }
  SdBus().sd_bus_message_exit_container(Reply);
}

int TAtspiTree::OnListenersChanged(sd_bus_message*, void* Self, sd_bus_error*) {
  // A screen reader started or stopped listening for something: ask for the whole list again.
  static_cast<TAtspiTree*>(Self)->AskRegisteredEvents();
  return 0;
}

void TAtspiTree::Greeted() {
  const char* Unique = nullptr;
  if (SdBus().sd_bus_get_unique_name(FConnection.Bus(), &Unique) < 0 || !Unique) return;
  FUniqueName = Unique;
  SdBus().sd_bus_call_method_async(FConnection.Bus(), &FEmbedCall, RegistryName, "/org/a11y/atspi/accessible/root",
                                   "org.a11y.atspi.Socket", "Embed", OnEmbedded, this, "(so)", Unique,
                                   "/org/a11y/atspi/accessible/root");
  FConnection.Kick();
}

int TAtspiTree::OnEmbedded(sd_bus_message* M, void* Self, sd_bus_error*) {
  auto* Tree = static_cast<TAtspiTree*>(Self);
  // After a refusal FEmbedded stays false, and as the unique name is already set, later listener
  // replies do not ask again.
  if (SdBus().sd_bus_message_is_method_error(M, nullptr)) return 0;
  const char* Name = nullptr;
  const char* Path = nullptr;
  // An answer that cannot be read keeps the default desktop reference, yet still counts as
  // embedded.
  if (SdBus().sd_bus_message_read(M, "(so)", &Name, &Path) >= 0 && Name && Path) {
    Tree->FDesktopName = Name;
    Tree->FDesktopPath = Path;
  }
  Tree->FEmbedded = true;
  return 0;
}

std::string TAtspiTree::Path(const TAccessible* Object) {
  if (!Object) return NullPath;
  if (Object == &FRoot) return std::string(ObjectPrefix) + "root";
  auto It = FNumbers.find(Object);
  uint32_t Number;
  if (It != FNumbers.end()) {
    Number = It->second;
  } else {
    // Numbering starts at 1, so the first object named becomes ".../accessible/1". Both maps must
    // get the entry, or Find could not resolve the path returned here.
    Number = FNextNumber++;
    FNumbers[Object] = Number;
    FObjects[Number] = const_cast<TAccessible*>(Object);
    // From now on a client may read the text: its changes are told against what it is now.
    if (TAccessibleText* Text = const_cast<TAccessible*>(Object)->AccessibleText())
      FToldTexts[Object] = CodePointsOf(Text->AccessibleTextContents());
  }
  return std::string(ObjectPrefix) + std::to_string(Number);
}

TAccessible* TAtspiTree::Find(const char* Path) const {
  const size_t N = std::strlen(ObjectPrefix);
  if (!Path || std::strncmp(Path, ObjectPrefix, N) != 0) return nullptr;
  const char* Rest = Path + N;
  if (std::strcmp(Rest, "root") == 0) return const_cast<TApplicationAccessible*>(&FRoot);
  char* End = nullptr;
  const unsigned long Number = std::strtoul(Rest, &End, 10);
  // Rejects an empty rest, which strtoul would read as 0, and trailing characters, as in "12x".
  if (!*Rest || *End) return nullptr;
  auto It = FObjects.find(uint32_t(Number));
  return It == FObjects.end() ? nullptr : It->second;
}

void TAtspiTree::Gone(TAccessible& Source) {
  auto It = FNumbers.find(&Source);
  if (It != FNumbers.end()) {
    // Only a numbered object can be in a client's cache.
    CacheRemoved(std::string(ObjectPrefix) + std::to_string(It->second));
    FObjects.erase(It->second);
    FNumbers.erase(It);
  }
  // Dropped even for an object without a number, since AppendStates records states without giving
  // one. A leftover entry would pass to a new object allocated at the same address.
  FToldStates.erase(&Source);
  FToldTexts.erase(&Source);
  if (FFocused == &Source) FFocused = nullptr;
}

TAccessible* TAtspiTree::ParentOf(const TAccessible* Object) {
  if (!Object || Object == &FRoot) return nullptr;
  if (TAccessible* P = Object->AccessibleParent()) return P;
  // An object without a parent of its own, such as a window, hangs below the application.
  return &FRoot;
}

int TAtspiTree::AppendReference(sd_bus_message* M, const TAccessible* Object) {
  if (!Object) return SdBus().sd_bus_message_append(M, "(so)", "", NullPath);
  return SdBus().sd_bus_message_append(M, "(so)", FUniqueName.c_str(), Path(Object).c_str());
}

int TAtspiTree::AppendParent(sd_bus_message* M, const TAccessible* Object) {
  // The application's parent lives in the registry's process, so its reference carries the
  // desktop's bus name instead of ours.
  if (Object == &FRoot) return SdBus().sd_bus_message_append(M, "(so)", FDesktopName.c_str(), FDesktopPath.c_str());
  return AppendReference(M, ParentOf(Object));
}

int TAtspiTree::AppendStates(sd_bus_message* M, const TAccessible* Object) {
  const TAccessibleStates S = Object->AccessibleStates();
  // Remembers what the client is being told, so that a later change is compared with it.
  FToldStates[Object] = S;
  uint32_t Words[2];
  Atspi::States(S, Words);
  return SdBus().sd_bus_message_append(M, "au", 2, Words[0], Words[1]);
}

void TAtspiTree::DeferAction(TAccessible* Object, int Index) {
  auto It = FNumbers.find(Object);
  if (It == FNumbers.end()) return;
  // Keeps the number, not the pointer: numbers are not reused, so a stale entry finds nothing.
  FDeferred.push_back({It->second, Index});
  FApp.PostMessage(FDeferWindow, WM_USER, 0, 0);
}

void TAtspiTree::RunDeferred() {
  // Taken out first because an action may run its own loop, where DeferAction can add to FDeferred
  // during this iteration. One run takes all that is queued, so messages posted for the rest may
  // find nothing.
  auto Deferred = std::move(FDeferred);
  FDeferred.clear();
  for (const TDeferred& D : Deferred) {
    // The object may have gone since it was asked.
    auto It = FObjects.find(D.Number);
    if (It != FObjects.end()) It->second->DoAccessibleAction(D.Index);
  }
}
