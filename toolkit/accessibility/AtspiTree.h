// TAtspiTree: the program's accessible objects on the accessibility bus. Every TAccessible is
// an AT-SPI object at /org/a11y/atspi/accessible/<number> (the application at .../root), with
// the Accessible interface and, as the object offers them, Component, Action and Text; the
// application also answers Application, and /org/a11y/atspi/cache answers GetItems. The tree
// registers the application with the registry (Socket.Embed) once the bus has greeted it, and
// sends the events of the model's changes, but only those some screen reader listens for
// (GetRegisteredEvents, EventListenerRegistered and -Deregistered).
//
// Numbers are given out as objects are first named and never reused; a number whose object went
// away names nothing. What a client asks it to do (an action) runs from the loop afterwards, not
// inside the bus's dispatch: an action that opens a modal box runs a loop of its own.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "toolkit/accessibility/ApplicationAccessible.h"
#include "toolkit/controls/Accessible.h"

#include <systemd/sd-bus.h>

class TBusConnection;
class TApplication;

// Text as code points, the offsets AT-SPI counts in.
std::u32string CodePointsOf(const std::string& Text);

class TAtspiTree {
 public:
  TAtspiTree(TApplication& App, TBusConnection& Connection);
  ~TAtspiTree();
  TAtspiTree(const TAtspiTree&) = delete;
  TAtspiTree& operator=(const TAtspiTree&) = delete;

  TApplicationAccessible& Root() { return FRoot; }
  // Whether the registry took the application in (Embed answered).
  bool Embedded() const { return FEmbedded; }

  // The model's changes, from the bridge.
  void Changed(TAccessible& Source, TAccessibleEvent Event);
  void Gone(TAccessible& Source);

  // Objects and their paths. Path gives the object a number when it has none yet.
  std::string Path(const TAccessible* Object);
  // The object a path names, or null.
  TAccessible* Find(const char* Path) const;
  const std::string& UniqueName() const { return FUniqueName; }

  // What the handlers of the interfaces need (AtspiObjects.cpp, AtspiActionText.cpp).
  TApplication& App() { return FApp; }
  // Appends an object reference "(so)" for Object (the null reference for none).
  int AppendReference(sd_bus_message* M, const TAccessible* Object);
  // The parent's reference: the registry's desktop for the application, the application for a
  // window.
  int AppendParent(sd_bus_message* M, const TAccessible* Object);
  TAccessible* ParentOf(const TAccessible* Object);
  int AppendStates(sd_bus_message* M, const TAccessible* Object);
  int AppendInterfaces(sd_bus_message* M, TAccessible* Object);
  // The Cache's item for Object: "((so)(so)(so)iiassusau)".
  int AppendCacheItem(sd_bus_message* M, TAccessible* Object);
  // An action asked for from the bus, done once the bus's dispatch is over.
  void DeferAction(TAccessible* Object, int Index);
  void SetApplicationId(int32_t Id) { FApplicationId = Id; }
  int32_t ApplicationId() const { return FApplicationId; }
  // The extents in device pixels, relative to what CoordType says (screen, window, parent).
  TRect DeviceExtents(TAccessible* Object, uint32_t CoordType);
  // Model, a rectangle on the screen in model pixels (a character of Object's text), the same way.
  TRect DeviceRectOf(TAccessible* Object, TRect Model, uint32_t CoordType);
  // The device point (X, Y) given in CoordType relative to Object, as a model point on the screen.
  TPoint ModelPoint(TAccessible* Object, int X, int Y, uint32_t CoordType);

 private:
  // The bus greeted us (the reply to our first call came): ask for the listeners, then register.
  void Greeted();
  void AskRegisteredEvents();
  void TakeRegisteredEvents(sd_bus_message* Reply);
  static int OnRegisteredEvents(sd_bus_message* M, void* Self, sd_bus_error* Error);
  static int OnListenersChanged(sd_bus_message* M, void* Self, sd_bus_error* Error);
  static int OnEmbedded(sd_bus_message* M, void* Self, sd_bus_error* Error);
  void RunDeferred();

  // Events (AtspiEvents.cpp).
  // Whether a listener wants events of Class ("object"), Major ("statechanged") and Minor ("focused").
  bool Wanted(const char* Class, const char* Major, const char* Minor) const;
  void Emit(TAccessible* Source, const char* Interface, const char* Member, const char* Detail, int32_t Detail1,
            int32_t Detail2, const char* VariantType, const void* Variant);
  void EmitStateChange(TAccessible* Source, const char* State, bool On);
  void EmitChildrenChanged(TAccessible* Parent, bool Added, int Index, TAccessible* Child);
  void StatesMayHaveChanged(TAccessible& Source);
  void FocusMoved(TAccessible& Source);
  // The text changed: what went and what came, against the text last known to clients.
  void TextChanged(TAccessible& Source);
  // The Cache's signals: Object and everything below it came; Object went.
  void CacheAdded(TAccessible& Object);
  void CacheRemoved(const std::string& Path);
  bool CacheSignalsWanted() const;
  static int IndexOfChild(TAccessible& Parent, TAccessible& Child);

  struct TListener {
    std::string Class, Major, Minor;  // lower case, without dashes; empty matches all
  };

  TApplication& FApp;
  TBusConnection& FConnection;
  TApplicationAccessible FRoot;
  std::string FUniqueName;
  std::unordered_map<const TAccessible*, uint32_t> FNumbers;
  std::unordered_map<uint32_t, TAccessible*> FObjects;
  uint32_t FNextNumber = 1;
  std::vector<TListener> FListeners;
  bool FListenersKnown = false;
  bool FEmbedded = false;
  std::string FDesktopName = "org.a11y.atspi.Registry";
  std::string FDesktopPath = "/org/a11y/atspi/accessible/root";
  int32_t FApplicationId = 0;
  // The states last told of, so that a change of states is sent as the states that changed.
  std::unordered_map<const TAccessible*, TAccessibleStates> FToldStates;
  // The text of each numbered object with text as clients last could read it (code points), so
  // that a change is told as the characters deleted and inserted.
  std::unordered_map<const TAccessible*, std::u32string> FToldTexts;
  TAccessible* FFocused = nullptr;  // the object last said to have the focus
  struct TDeferred {
    uint32_t Number;
    int Index;
  };
  std::vector<TDeferred> FDeferred;
  uintptr_t FDeferWindow = 0;
  std::vector<sd_bus_slot*> FSlots;  // the interfaces and the signals listened to
  sd_bus_slot* FEventsCall = nullptr;  // the question for the listeners, while unanswered
  sd_bus_slot* FEmbedCall = nullptr;
};
