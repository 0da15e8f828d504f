// The model's changes as AT-SPI events, each sent only when a screen reader listens for it.

#include <cstring>

#include "toolkit/accessibility/AtspiConstants.h"
#include "toolkit/accessibility/AtspiTree.h"
#include "toolkit/accessibility/BusConnection.h"
#include "toolkit/accessibility/SdBus.h"
#include "toolkit/controls/Form.h"
#include "toolkit/core/Utf8.h"

namespace {

constexpr const char* ObjectEvents = "org.a11y.atspi.Event.Object";
constexpr const char* WindowEvents = "org.a11y.atspi.Event.Window";
constexpr const char* FocusEvents = "org.a11y.atspi.Event.Focus";
constexpr const char* CachePath = "/org/a11y/atspi/cache";
constexpr const char* CacheInterface = "org.a11y.atspi.Cache";

// "StateChanged" as a listener names it: lower case, no dashes ("statechanged").
std::string Folded(const char* Name) {
  std::string R;
  for (const char* C = Name; *C; ++C)
    if (*C != '-') R += char(std::tolower(static_cast<unsigned char>(*C)));
  return R;
}

// The event class of an interface: "org.a11y.atspi.Event.Object" is "object".
const char* ClassOf(const char* Interface) {
  const char* Dot = std::strrchr(Interface, '.');
  return Dot ? Dot + 1 : Interface;
}

}  // namespace

bool TAtspiTree::Wanted(const char* Class, const char* Major, const char* Minor) const {
  if (!FListenersKnown || FUniqueName.empty()) return false;
  const std::string C = Folded(Class), Ma = Folded(Major), Mi = Folded(Minor);
  for (const TListener& L : FListeners)
    if (L.Class == C && (L.Major.empty() || L.Major == Ma) && (L.Minor.empty() || L.Minor == Mi)) return true;
  return false;
}

void TAtspiTree::Emit(TAccessible* Source, const char* Interface, const char* Member, const char* Detail,
                      int32_t Detail1, int32_t Detail2, const char* VariantType, const void* Variant) {
  if (!Wanted(ClassOf(Interface), Member, Detail)) return;
  sd_bus_message* M = nullptr;
  const std::string Path = this->Path(Source);
  int E = SdBus().sd_bus_message_new_signal(FConnection.Bus(), &M, Path.c_str(), Interface, Member);
  if (E >= 0) E = SdBus().sd_bus_message_append(M, "sii", Detail, Detail1, Detail2);
  if (E >= 0) E = SdBus().sd_bus_message_open_container(M, 'v', VariantType);
  if (E >= 0) {
    if (std::strcmp(VariantType, "(so)") == 0) E = AppendReference(M, static_cast<const TAccessible*>(Variant));
    else if (std::strcmp(VariantType, "s") == 0)
      E = SdBus().sd_bus_message_append(M, "s", static_cast<const char*>(Variant));
    else
      E = SdBus().sd_bus_message_append(M, "i", int32_t(0));
  }
  if (E >= 0) E = SdBus().sd_bus_message_close_container(M);
  if (E >= 0) E = SdBus().sd_bus_message_append(M, "a{sv}", 0);
  if (E >= 0) SdBus().sd_bus_send(FConnection.Bus(), M, nullptr);
  SdBus().sd_bus_message_unref(M);
  FConnection.Kick();
}

void TAtspiTree::EmitStateChange(TAccessible* Source, const char* State, bool On) {
  Emit(Source, ObjectEvents, "StateChanged", State, On ? 1 : 0, 0, "i", nullptr);
}

void TAtspiTree::EmitChildrenChanged(TAccessible* Parent, bool Added, int Index, TAccessible* Child) {
  Emit(Parent, ObjectEvents, "ChildrenChanged", Added ? "add" : "remove", Index, 0, "(so)", Child);
}

void TAtspiTree::StatesMayHaveChanged(TAccessible& Source) {
  auto It = FToldStates.find(&Source);
  // A client that never asked for the states holds none that could be out of date.
  if (It == FToldStates.end()) return;
  const TAccessibleStates Old = It->second, New = Source.AccessibleStates();
  It->second = New;
  for (int I = 0; I < Atspi::StateBitCount(); ++I) {
    const TAccessibleStates Bit = Atspi::StateBit(I);
    // Focus has events of its own.
    if (Bit == asFocused || (Old & Bit) == (New & Bit)) continue;
    EmitStateChange(&Source, Atspi::StateName(I), (New & Bit) != 0);
  }
}

void TAtspiTree::FocusMoved(TAccessible& Source) {
  if (FFocused == &Source) return;
  if (FFocused) EmitStateChange(FFocused, "focused", false);
  FFocused = &Source;
  Emit(&Source, FocusEvents, "Focus", "", 0, 0, "i", nullptr);
  EmitStateChange(&Source, "focused", true);
  if (auto It = FToldStates.find(&Source); It != FToldStates.end()) It->second |= asFocused;
}

void TAtspiTree::Changed(TAccessible& Source, TAccessibleEvent Event) {
  switch (Event) {
    case aeFocused:
      FocusMoved(Source);
      break;
    case aeWindowActivated:
    case aeWindowDeactivated: {
      const bool On = Event == aeWindowActivated;
      const std::string Name = ValidUtf8(Source.AccessibleName());
      Emit(&Source, WindowEvents, On ? "Activate" : "Deactivate", "", 0, 0, "s", Name.c_str());
      EmitStateChange(&Source, "active", On);
      if (auto It = FToldStates.find(&Source); It != FToldStates.end())
        It->second = On ? (It->second | asActive) : (It->second & ~asActive);
      break;
    }
    case aeShown:
    case aeHidden: {
      const bool On = Event == aeShown;
      TAccessible* Parent = ParentOf(&Source);
      // A drop-down menu is no child of the application: it shows through its menu.
      if (auto* F = dynamic_cast<TForm*>(&Source); F && F->NoActivate()) break;
      EmitStateChange(&Source, "showing", On);
      EmitStateChange(&Source, "visible", On);
      // What is shown may be new to clients: a popup built on first use, with its controls.
      if (On) CacheAdded(Source);
      if (Parent) EmitChildrenChanged(Parent, On, On ? IndexOfChild(*Parent, Source) : -1, &Source);
      StatesMayHaveChanged(Source);
      break;
    }
    case aeNameChanged: {
      const std::string Name = ValidUtf8(Source.AccessibleName());
      Emit(&Source, ObjectEvents, "PropertyChange", "accessible-name", 0, 0, "s", Name.c_str());
      break;
    }
    case aeDescriptionChanged: {
      const std::string Text = ValidUtf8(Source.AccessibleDescription());
      Emit(&Source, ObjectEvents, "PropertyChange", "accessible-description", 0, 0, "s", Text.c_str());
      break;
    }
    case aeStatesChanged:
      StatesMayHaveChanged(Source);
      break;
    case aeTextChanged:
      TextChanged(Source);
      break;
    case aeCaretMoved:
      // A text without a caret (a read-only memo) has none to move.
      if (TAccessibleText* T = Source.AccessibleText(); T && T->AccessibleCaretOffset() >= 0)
        Emit(&Source, ObjectEvents, "TextCaretMoved", "", T->AccessibleCaretOffset(), 0, "i", nullptr);
      break;
  }
}

void TAtspiTree::TextChanged(TAccessible& Source) {
  auto It = FToldTexts.find(&Source);
  TAccessibleText* T = Source.AccessibleText();
  // No client can have read a text that was never given a number.
  if (It == FToldTexts.end() || !T) return;
  std::u32string New = CodePointsOf(T->AccessibleTextContents());
  const std::u32string& Old = It->second;
  // What lies between the common start and the common end went, and the new middle came.
  size_t Head = 0;
  while (Head < Old.size() && Head < New.size() && Old[Head] == New[Head]) ++Head;
  size_t Tail = 0;
  while (Tail < Old.size() - Head && Tail < New.size() - Head &&
         Old[Old.size() - 1 - Tail] == New[New.size() - 1 - Tail])
    ++Tail;
  auto Piece = [&](const std::u32string& Text) {
    std::string Utf8;
    for (size_t I = Head; I < Text.size() - Tail; ++I) AppendUtf8(Utf8, Text[I]);
    return Utf8;
  };
  if (const int Deleted = int(Old.size() - Head - Tail); Deleted > 0)
    Emit(&Source, ObjectEvents, "TextChanged", "delete", int32_t(Head), Deleted, "s", Piece(Old).c_str());
  if (const int Inserted = int(New.size() - Head - Tail); Inserted > 0)
    Emit(&Source, ObjectEvents, "TextChanged", "insert", int32_t(Head), Inserted, "s", Piece(New).c_str());
  It->second = std::move(New);
}

// Clients keep a cache of the tree (libatspi's, filled from GetItems) that these signals keep up
// to date. Nobody registers for them, so they go out while any screen reader listens for events
// at all, and never while nobody does.
bool TAtspiTree::CacheSignalsWanted() const { return FEmbedded && FListenersKnown && !FListeners.empty(); }

void TAtspiTree::CacheAdded(TAccessible& Object) {
  if (!CacheSignalsWanted()) return;
  sd_bus_message* M = nullptr;
  int E = SdBus().sd_bus_message_new_signal(FConnection.Bus(), &M, CachePath, CacheInterface, "AddAccessible");
  if (E >= 0) E = AppendCacheItem(M, &Object);
  if (E >= 0) SdBus().sd_bus_send(FConnection.Bus(), M, nullptr);
  SdBus().sd_bus_message_unref(M);
  FConnection.Kick();
  for (int I = 0; I < Object.AccessibleChildCount(); ++I)
    if (TAccessible* C = Object.AccessibleChild(I)) CacheAdded(*C);
}

void TAtspiTree::CacheRemoved(const std::string& Path) {
  if (!CacheSignalsWanted()) return;
  sd_bus_message* M = nullptr;
  int E = SdBus().sd_bus_message_new_signal(FConnection.Bus(), &M, CachePath, CacheInterface, "RemoveAccessible");
  if (E >= 0) E = SdBus().sd_bus_message_append(M, "(so)", FUniqueName.c_str(), Path.c_str());
  if (E >= 0) SdBus().sd_bus_send(FConnection.Bus(), M, nullptr);
  SdBus().sd_bus_message_unref(M);
  FConnection.Kick();
}

int TAtspiTree::IndexOfChild(TAccessible& Parent, TAccessible& Child) {
  for (int I = 0; I < Parent.AccessibleChildCount(); ++I)
    if (Parent.AccessibleChild(I) == &Child) return I;
  return -1;
}
