// The Accessible and Component interfaces of every object, the application's Application
// interface, and the Cache's GetItems.

#include <cstring>
#include <functional>

#include "toolkit/accessibility/AtspiConstants.h"
#include "toolkit/accessibility/AtspiInterfaces.h"
#include "toolkit/accessibility/AtspiTree.h"
#include "toolkit/accessibility/SdBus.h"
#include "toolkit/controls/Application.h"
#include "toolkit/core/Utf8.h"

#ifndef SETUP_VERSION
// Stands in when the build defines no version; GetVersion answers it for both Version and
// ToolkitVersion.
#define SETUP_VERSION "1.0"
#endif

namespace {

// The tables are registered as fallbacks for this prefix, so objects need no registration of their
// own: each call's path is looked up in the tree when it arrives.
constexpr const char* Prefix = "/org/a11y/atspi/accessible";
constexpr const char* AccessibleInterface = "org.a11y.atspi.Accessible";
constexpr const char* ComponentInterface = "org.a11y.atspi.Component";
constexpr const char* ApplicationInterface = "org.a11y.atspi.Application";
constexpr const char* CacheInterface = "org.a11y.atspi.Cache";

// Data is the tree in every handler: the find callbacks put it in *Found, and the cache's table is
// registered with it directly. The property entries use offset 0, so sd-bus passes the pointer on
// unshifted.
TAtspiTree& TreeOf(void* Data) { return *static_cast<TAtspiTree*>(Data); }

// For method handlers, which get only the message; property getters are handed the path as an
// argument. Null when the tree finds no object for the path.
TAccessible* ObjectOf(sd_bus_message* M, void* Data) { return TreeOf(Data).Find(SdBus().sd_bus_message_get_path(M)); }

int NoObject(sd_bus_error* Error) {
  // Fills in Error and gives back a negative errno, which the handler returns so that sd-bus
  // answers the caller with this error.
  return SdBus().sd_bus_error_set(Error, "org.freedesktop.DBus.Error.UnknownObject", "The object is gone.");
}

// A reply built piece by piece, sent when complete.
int Reply(sd_bus_message* Call, const std::function<int(sd_bus_message*)>& Fill) {
  // Stays null if the reply can't be created; sd-bus accepts null in the unref below.
  sd_bus_message* R = nullptr;
  int E = SdBus().sd_bus_message_new_method_return(Call, &R);
  // Fill runs before Reply returns, so the lambdas may capture the handler's locals by reference.
  // If it fails, the half-built reply is dropped unsent and the negative result makes sd-bus
  // answer with an error instead.
  if (E >= 0) E = Fill(R);
  if (E >= 0) E = SdBus().sd_bus_send(nullptr, R, nullptr);
  // Needed on success too: sending takes a reference of its own, and this one is ours.
  SdBus().sd_bus_message_unref(R);
  return E;
}

// --- Accessible -------------------------------------------------------------------------------

int GetName(sd_bus*, const char* Path, const char*, const char*, sd_bus_message* R, void* Data, sd_bus_error* Error) {
  TAccessible* A = TreeOf(Data).Find(Path);
  if (!A) return NoObject(Error);
  // D-Bus strings must be valid UTF-8, and sd-bus refuses to append others. The temporary string
  // lives until the append has copied it.
  return SdBus().sd_bus_message_append(R, "s", ValidUtf8(A->AccessibleName()).c_str());
}

int GetDescription(sd_bus*, const char* Path, const char*, const char*, sd_bus_message* R, void* Data,
                   sd_bus_error* Error) {
  TAccessible* A = TreeOf(Data).Find(Path);
  if (!A) return NoObject(Error);
  return SdBus().sd_bus_message_append(R, "s", ValidUtf8(A->AccessibleDescription()).c_str());
}

int GetParent(sd_bus*, const char* Path, const char*, const char*, sd_bus_message* R, void* Data, sd_bus_error* Error) {
  TAccessible* A = TreeOf(Data).Find(Path);
  if (!A) return NoObject(Error);
  // AppendCacheItem uses the same AppendParent, so the property and the client's cache name the
  // same parent.
  return TreeOf(Data).AppendParent(R, A);
}

int GetChildCount(sd_bus*, const char* Path, const char*, const char*, sd_bus_message* R, void* Data,
                  sd_bus_error* Error) {
  TAccessible* A = TreeOf(Data).Find(Path);
  if (!A) return NoObject(Error);
  return SdBus().sd_bus_message_append(R, "i", int32_t(A->AccessibleChildCount()));
}

// Serves both AccessibleId and HelpText, and needs no object lookup since the answer doesn't
// depend on one.
int GetEmptyString(sd_bus*, const char*, const char*, const char*, sd_bus_message* R, void*, sd_bus_error*) {
  return SdBus().sd_bus_message_append(R, "s", "");
}

int GetLocale(sd_bus*, const char*, const char*, const char*, sd_bus_message* R, void*, sd_bus_error*) {
  return SdBus().sd_bus_message_append(R, "s", "en_US");
}

int GetChildAtIndex(sd_bus_message* M, void* Data, sd_bus_error* Error) {
  TAccessible* A = ObjectOf(M, Data);
  if (!A) return NoObject(Error);
  int32_t Index = 0;
  if (int E = SdBus().sd_bus_message_read(M, "i", &Index); E < 0) return E;
  // The index comes from the client and is signed, so both ends are checked: with three children,
  // 0 to 2 reach AccessibleChild, while -1 and 3 give a null reference instead of an error.
  TAccessible* Child = Index >= 0 && Index < A->AccessibleChildCount() ? A->AccessibleChild(Index) : nullptr;
  return Reply(M, [&](sd_bus_message* R) { return TreeOf(Data).AppendReference(R, Child); });
}

int GetChildren(sd_bus_message* M, void* Data, sd_bus_error* Error) {
  TAccessible* A = ObjectOf(M, Data);
  if (!A) return NoObject(Error);
  return Reply(M, [&](sd_bus_message* R) {
    int E = SdBus().sd_bus_message_open_container(R, 'a', "(so)");
    // A null child is passed on to AppendReference too and not skipped, unlike in AppendItems. The
    // loop ends at the first failed append.
    for (int I = 0; E >= 0 && I < A->AccessibleChildCount(); ++I)
      E = TreeOf(Data).AppendReference(R, A->AccessibleChild(I));
    return E < 0 ? E : SdBus().sd_bus_message_close_container(R);
  });
}

// Used by GetIndexInParent and AppendCacheItem, so that a client's cache and a direct question
// agree. The application has no parent and gets -1.
int IndexIn(TAtspiTree& Tree, TAccessible* A) {
  if (A == &Tree.Root()) return -1;
  // Windows have no AccessibleParent, although the application lists them as children, so only
  // objects inside a window can be asked for their own index.
  if (A->AccessibleParent()) return A->AccessibleIndexInParent();
  // A window: its place among the application's children.
  TAccessible& Root = Tree.Root();
  for (int I = 0; I < Root.AccessibleChildCount(); ++I)
    if (Root.AccessibleChild(I) == A) return I;
  // A parentless object that the application doesn't list has no place to report.
  return -1;
}

int GetIndexInParent(sd_bus_message* M, void* Data, sd_bus_error* Error) {
  TAccessible* A = ObjectOf(M, Data);
  if (!A) return NoObject(Error);
  return SdBus().sd_bus_reply_method_return(M, "i", int32_t(IndexIn(TreeOf(Data), A)));
}

int GetRelationSet(sd_bus_message* M, void*, sd_bus_error*) {
  return Reply(M, [](sd_bus_message* R) {
    // No relations are kept, but the reply must still hold an array, so an empty one is opened and
    // closed.
    int E = SdBus().sd_bus_message_open_container(R, 'a', "(ua(so))");
    return E < 0 ? E : SdBus().sd_bus_message_close_container(R);
  });
}

int GetRole(sd_bus_message* M, void* Data, sd_bus_error* Error) {
  TAccessible* A = ObjectOf(M, Data);
  if (!A) return NoObject(Error);
  return SdBus().sd_bus_reply_method_return(M, "u", Atspi::Role(A->AccessibleRole()));
}

int GetRoleName(sd_bus_message* M, void* Data, sd_bus_error* Error) {
  TAccessible* A = ObjectOf(M, Data);
  if (!A) return NoObject(Error);
  // Also answers GetLocalizedRoleName, so the localized name is the same English one.
  return SdBus().sd_bus_reply_method_return(M, "s", Atspi::RoleName(A->AccessibleRole()).c_str());
}

int GetState(sd_bus_message* M, void* Data, sd_bus_error* Error) {
  TAccessible* A = ObjectOf(M, Data);
  if (!A) return NoObject(Error);
  // The states go out as an array of numbers, the "au" that the table promises; AppendStates
  // writes the cache item's states as well.
  return Reply(M, [&](sd_bus_message* R) { return TreeOf(Data).AppendStates(R, A); });
}

int GetAttributes(sd_bus_message* M, void* Data, sd_bus_error* Error) {
  TAccessible* A = ObjectOf(M, Data);
  if (!A) return NoObject(Error);
  return Reply(M, [&](sd_bus_message* R) {
    int E = SdBus().sd_bus_message_open_container(R, 'a', "{ss}");
    // Adds one key and value to the open array; a further attribute would be another append of
    // this kind before the container is closed.
    if (E >= 0) E = SdBus().sd_bus_message_append(R, "{ss}", "toolkit", "qx4410");
    return E < 0 ? E : SdBus().sd_bus_message_close_container(R);
  });
}

int GetApplication(sd_bus_message* M, void* Data, sd_bus_error*) {
  // Every object belongs to the one application, so the path is not looked up.
  return Reply(M, [&](sd_bus_message* R) { return TreeOf(Data).AppendReference(R, &TreeOf(Data).Root()); });
}

int GetInterfaces(sd_bus_message* M, void* Data, sd_bus_error* Error) {
  TAccessible* A = ObjectOf(M, Data);
  if (!A) return NoObject(Error);
  return Reply(M, [&](sd_bus_message* R) { return TreeOf(Data).AppendInterfaces(R, A); });
}

// The signatures here must match what the handlers read and append: sd-bus checks a call's
// arguments against the first one before the handler runs. SD_BUS_VTABLE_UNPRIVILEGED opens a
// method to callers without special privileges.
const sd_bus_vtable AccessibleTable[] = {
    SETUP_SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Name", "s", GetName, 0, 0),
    SD_BUS_PROPERTY("Description", "s", GetDescription, 0, 0),
    SD_BUS_PROPERTY("Parent", "(so)", GetParent, 0, 0),
    SD_BUS_PROPERTY("ChildCount", "i", GetChildCount, 0, 0),
    SD_BUS_PROPERTY("Locale", "s", GetLocale, 0, 0),
    SD_BUS_PROPERTY("AccessibleId", "s", GetEmptyString, 0, 0),
    SD_BUS_PROPERTY("HelpText", "s", GetEmptyString, 0, 0),
    SD_BUS_METHOD("GetChildAtIndex", "i", "(so)", GetChildAtIndex, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetChildren", "", "a(so)", GetChildren, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetIndexInParent", "", "i", GetIndexInParent, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetRelationSet", "", "a(ua(so))", GetRelationSet, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetRole", "", "u", GetRole, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetRoleName", "", "s", GetRoleName, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetLocalizedRoleName", "", "s", GetRoleName, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetState", "", "au", GetState, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetAttributes", "", "a{ss}", GetAttributes, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetApplication", "", "(so)", GetApplication, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetInterfaces", "", "as", GetInterfaces, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END};

// --- Component --------------------------------------------------------------------------------

int Contains(sd_bus_message* M, void* Data, sd_bus_error* Error) {
  TAccessible* A = ObjectOf(M, Data);
  if (!A) return NoObject(Error);
  int32_t X = 0, Y = 0;
  uint32_t Coords = 0;
  if (int E = SdBus().sd_bus_message_read(M, "iiu", &X, &Y, &Coords); E < 0) return E;
  // The point and the rectangle must be in the same coordinates, so the caller's Coords decides
  // how the extents are worked out.
  const TRect R = TreeOf(Data).DeviceExtents(A, Coords);
  // sd-bus takes a "b" as an int in its variable arguments.
  return SdBus().sd_bus_reply_method_return(M, "b", int(R.Contains({X, Y})));
}

int GetAccessibleAtPoint(sd_bus_message* M, void* Data, sd_bus_error* Error) {
  TAccessible* A = ObjectOf(M, Data);
  if (!A) return NoObject(Error);
  int32_t X = 0, Y = 0;
  uint32_t Coords = 0;
  if (int E = SdBus().sd_bus_message_read(M, "iiu", &X, &Y, &Coords); E < 0) return E;
  // The child under the point, as AT-SPI asks it: the one drawn on top, none when the point is
  // on the object itself. A screen reader goes down from there.
  TAccessible* Hit = nullptr;
  // The object's own extents are asked first, so a point outside them finds nothing, even where a
  // child reaches beyond its parent.
  if (TreeOf(Data).DeviceExtents(A, Coords).Contains({X, Y})) {
    // AccessibleExtents are in model pixels, so the point is converted once here instead of
    // converting every child's rectangle to the caller's coordinates.
    const TPoint P = TreeOf(Data).ModelPoint(A, X, Y, Coords);
    // Later children lie on top of earlier ones, hence the walk from the end: if children 0 and 2
    // both hold the point, 2 is the answer. Only direct children are tried.
    for (int I = A->AccessibleChildCount() - 1; I >= 0 && !Hit; --I)
      if (TAccessible* C = A->AccessibleChild(I); C && C->AccessibleExtents().Contains(P)) Hit = C;
  }
  return Reply(M, [&](sd_bus_message* R) { return TreeOf(Data).AppendReference(R, Hit); });
}

int GetExtents(sd_bus_message* M, void* Data, sd_bus_error* Error) {
  TAccessible* A = ObjectOf(M, Data);
  if (!A) return NoObject(Error);
  uint32_t Coords = 0;
  if (int E = SdBus().sd_bus_message_read(M, "u", &Coords); E < 0) return E;
  const TRect R = TreeOf(Data).DeviceExtents(A, Coords);
  // AT-SPI wants position and size, not the right and bottom edges that TRect holds, and here as
  // one struct. GetPosition and GetSize reply with two separate numbers instead.
  return SdBus().sd_bus_reply_method_return(M, "(iiii)", R.Left, R.Top, R.Width(), R.Height());
}

int GetPosition(sd_bus_message* M, void* Data, sd_bus_error* Error) {
  TAccessible* A = ObjectOf(M, Data);
  if (!A) return NoObject(Error);
  uint32_t Coords = 0;
  if (int E = SdBus().sd_bus_message_read(M, "u", &Coords); E < 0) return E;
  const TRect R = TreeOf(Data).DeviceExtents(A, Coords);
  return SdBus().sd_bus_reply_method_return(M, "ii", R.Left, R.Top);
}

int GetSize(sd_bus_message* M, void* Data, sd_bus_error* Error) {
  TAccessible* A = ObjectOf(M, Data);
  if (!A) return NoObject(Error);
  // The coordinate type only shifts a rectangle, so the size is the same in each; screen
  // coordinates save working out a base.
  const TRect R = TreeOf(Data).DeviceExtents(A, Atspi::CoordScreen);
  return SdBus().sd_bus_reply_method_return(M, "ii", R.Width(), R.Height());
}

int GetLayer(sd_bus_message* M, void* Data, sd_bus_error* Error) {
  TAccessible* A = ObjectOf(M, Data);
  if (!A) return NoObject(Error);
  const TAccessibleRole Role = A->AccessibleRole();
  // The layer follows from the role alone: frames, dialogs and alerts are in the window layer, 7,
  // and everything else is in the widget layer, 3.
  const bool Window = Role == arFrame || Role == arDialog || Role == arAlert;
  return SdBus().sd_bus_reply_method_return(M, "u", Window ? Atspi::LayerWindow : Atspi::LayerWidget);
}

int GetMDIZOrder(sd_bus_message* M, void*, sd_bus_error*) {
  // A "n" is a 16-bit signed number; -1 is the answer for every object, as none has an MDI order.
  return SdBus().sd_bus_reply_method_return(M, "n", int16_t(-1));
}

int GrabFocus(sd_bus_message* M, void* Data, sd_bus_error* Error) {
  TAccessible* A = ObjectOf(M, Data);
  if (!A) return NoObject(Error);
  // The object decides whether it takes the focus, and its answer goes back to the client
  // unchanged.
  return SdBus().sd_bus_reply_method_return(M, "b", int(A->GrabAccessibleFocus()));
}

int GetAlpha(sd_bus_message* M, void*, sd_bus_error*) { return SdBus().sd_bus_reply_method_return(M, "d", 1.0); }

// The program keeps its windows where its behaviour puts them: moving and sizing are refused.
int Refuse(sd_bus_message* M, void*, sd_bus_error*) { return SdBus().sd_bus_reply_method_return(M, "b", 0); }

// Refuse reads no arguments, so it can stand behind the five methods that set or scroll, whatever
// their signatures. They are listed so that a client gets a plain false instead of an
// unknown-method error.
const sd_bus_vtable ComponentTable[] = {
    SETUP_SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Contains", "iiu", "b", Contains, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetAccessibleAtPoint", "iiu", "(so)", GetAccessibleAtPoint, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetExtents", "u", "(iiii)", GetExtents, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetPosition", "u", "ii", GetPosition, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetSize", "", "ii", GetSize, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetLayer", "", "u", GetLayer, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetMDIZOrder", "", "n", GetMDIZOrder, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GrabFocus", "", "b", GrabFocus, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetAlpha", "", "d", GetAlpha, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SetExtents", "iiiiu", "b", Refuse, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SetPosition", "iiu", "b", Refuse, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SetSize", "ii", "b", Refuse, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("ScrollTo", "u", "b", Refuse, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("ScrollToPoint", "uii", "b", Refuse, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END};

// --- Application ------------------------------------------------------------------------------

int GetToolkitName(sd_bus*, const char*, const char*, const char*, sd_bus_message* R, void*, sd_bus_error*) {
  return SdBus().sd_bus_message_append(R, "s", "qx4410-toolkit");
}

int GetVersion(sd_bus*, const char*, const char*, const char*, sd_bus_message* R, void*, sd_bus_error*) {
  return SdBus().sd_bus_message_append(R, "s", SETUP_VERSION);
}

int GetAtspiVersion(sd_bus*, const char*, const char*, const char*, sd_bus_message* R, void*, sd_bus_error*) {
  return SdBus().sd_bus_message_append(R, "s", "2.1");
}

int GetInterfaceVersion(sd_bus*, const char*, const char*, const char*, sd_bus_message* R, void*, sd_bus_error*) {
  // The cast gives the variable argument the exact type that "u" stands for.
  return SdBus().sd_bus_message_append(R, "u", uint32_t(1));
}

int GetId(sd_bus*, const char*, const char*, const char*, sd_bus_message* R, void* Data, sd_bus_error*) {
  return SdBus().sd_bus_message_append(R, "i", TreeOf(Data).ApplicationId());
}

// For a property setter the message holds the new value, not a reply to fill. The number is handed
// to the tree, which GetId asks for it; a value that can't be read leaves the tree untouched.
int SetId(sd_bus*, const char*, const char*, const char*, sd_bus_message* Value, void* Data, sd_bus_error*) {
  int32_t Id = 0;
  if (int E = SdBus().sd_bus_message_read(Value, "i", &Id); E < 0) return E;
  TreeOf(Data).SetApplicationId(Id);
  return 0;
}

// The "u" argument of GetLocale is not read, as the locale is the same for whatever the client
// asks about. It matches the Locale property.
int GetLocaleOf(sd_bus_message* M, void*, sd_bus_error*) { return SdBus().sd_bus_reply_method_return(M, "s", "en_US"); }

// Everything goes through the accessibility bus: no address of a bus of our own.
int GetApplicationBusAddress(sd_bus_message* M, void*, sd_bus_error*) {
  return SdBus().sd_bus_reply_method_return(M, "s", "");
}

// SD_BUS_VTABLE_PROPERTY_CONST tells clients that a value never changes and may be kept. Id goes
// without it because clients can write it.
const sd_bus_vtable ApplicationTable[] = {
    SETUP_SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("ToolkitName", "s", GetToolkitName, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Version", "s", GetVersion, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("ToolkitVersion", "s", GetVersion, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("AtspiVersion", "s", GetAtspiVersion, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("InterfaceVersion", "u", GetInterfaceVersion, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_WRITABLE_PROPERTY("Id", "i", GetId, SetId, 0, 0),
    SD_BUS_METHOD("GetLocale", "u", "s", GetLocaleOf, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetApplicationBusAddress", "", "s", GetApplicationBusAddress, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END};

// --- Cache ------------------------------------------------------------------------------------

// An object's item and those of everything below it.
int AppendItems(TAtspiTree& Tree, sd_bus_message* R, TAccessible* A) {
  // The object comes before its children, so a client reads a parent's item before those of its
  // descendants.
  int E = Tree.AppendCacheItem(R, A);
  // Null children are left out, as AppendCacheItem calls methods on the object it is given. A
  // failure anywhere below stops the whole walk through E.
  for (int I = 0; E >= 0 && I < A->AccessibleChildCount(); ++I)
    if (TAccessible* C = A->AccessibleChild(I)) E = AppendItems(Tree, R, C);
  return E;
}

int GetItems(sd_bus_message* M, void* Data, sd_bus_error*) {
  TAtspiTree& Tree = TreeOf(Data);
  return Reply(M, [&](sd_bus_message* R) {
    // The array's element is the struct that AppendCacheItem writes, parentheses included. This
    // signature, the one there and the two in CacheTable have to change together.
    int E = SdBus().sd_bus_message_open_container(R, 'a', "((so)(so)(so)iiassusau)");
    // The application's windows and everything in them, the application itself excepted.
    for (int I = 0; E >= 0 && I < Tree.Root().AccessibleChildCount(); ++I)
      if (TAccessible* W = Tree.Root().AccessibleChild(I)) E = AppendItems(Tree, R, W);
    return E < 0 ? E : SdBus().sd_bus_message_close_container(R);
  });
}

// AddAccessible and RemoveAccessible are sent by CacheAdded and CacheRemoved; their entries here
// describe them to clients that introspect the object.
const sd_bus_vtable CacheTable[] = {
    SETUP_SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("GetItems", "", "a((so)(so)(so)iiassusau)", GetItems, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_SIGNAL("AddAccessible", "((so)(so)(so)iiassusau)", 0),
    SD_BUS_SIGNAL("RemoveAccessible", "(so)", 0),
    SD_BUS_VTABLE_END};

// --- Which object answers which interface -----------------------------------------------------

int FindAccessible(sd_bus*, const char* Path, const char*, void* Data, void** Found, sd_bus_error*) {
  // Zero tells sd-bus that the path has no such interface, and 1 that it has. What goes into
  // *Found becomes the handlers' Data; it is the tree and not the object, which the handlers look
  // up again by path.
  if (!TreeOf(Data).Find(Path)) return 0;
  *Found = Data;
  return 1;
}

int FindComponent(sd_bus*, const char* Path, const char*, void* Data, void** Found, sd_bus_error*) {
  TAccessible* A = TreeOf(Data).Find(Path);
  // The application has no place on the screen, so it doesn't answer Component. AppendInterfaces
  // draws the same line and must go on matching these callbacks.
  if (!A || A == &TreeOf(Data).Root()) return 0;
  *Found = Data;
  return 1;
}

int FindApplication(sd_bus*, const char* Path, const char*, void* Data, void** Found, sd_bus_error*) {
  // An unknown path gives null, which never equals the root's address, so this one comparison
  // turns it away too.
  if (TreeOf(Data).Find(Path) != &TreeOf(Data).Root()) return 0;
  *Found = Data;
  return 1;
}

}  // namespace

// Tree and the constant tables must outlive the slots: sd-bus keeps pointers to them and copies
// neither.
void RegisterAtspiInterfaces(TAtspiTree& Tree, sd_bus* Bus, std::vector<sd_bus_slot*>& Slots) {
  struct TTable {
    const char* Interface;
    const sd_bus_vtable* Table;
    sd_bus_object_find_t Find;
  };
  // Only the pairing is local to this function; the tables it points to are constants that live as
  // long as the program.
  const TTable Tables[] = {{AccessibleInterface, AccessibleTable, FindAccessible},
                           {ComponentInterface, ComponentTable, FindComponent},
                           {ApplicationInterface, ApplicationTable, FindApplication}};
  for (const TTable& T : Tables) {
    sd_bus_slot* Slot = nullptr;
    // A registration that fails adds no slot and doesn't stop the others, so Slots holds only what
    // succeeded and needs freeing.
    if (SdBus().sd_bus_add_fallback_vtable(Bus, &Slot, Prefix, T.Interface, T.Table, T.Find, &Tree) >= 0)
      Slots.push_back(Slot);
  }
  sd_bus_slot* Slot = nullptr;
  // The cache is one object at a fixed path, so it needs no find callback, and the tree is given
  // as Data directly.
  if (SdBus().sd_bus_add_object_vtable(Bus, &Slot, "/org/a11y/atspi/cache", CacheInterface, CacheTable, &Tree) >= 0)
    Slots.push_back(Slot);
  RegisterAtspiActionAndText(Tree, Bus, Slots);
}

int TAtspiTree::AppendCacheItem(sd_bus_message* R, TAccessible* A) {
  // sd-bus names a struct container 'r' and wants its contents without the outer parentheses. The
  // appends below must follow this order: object, application, parent, index, child count,
  // interfaces, name, role, description and states. After a failure the struct stays open, and
  // callers drop the message unsent.
  int E = SdBus().sd_bus_message_open_container(R, 'r', "(so)(so)(so)iiassusau");
  if (E >= 0) E = AppendReference(R, A);
  if (E >= 0) E = AppendReference(R, &FRoot);
  if (E >= 0) E = AppendParent(R, A);
  if (E >= 0)
    E = SdBus().sd_bus_message_append(R, "ii", int32_t(IndexIn(*this, A)), int32_t(A->AccessibleChildCount()));
  if (E >= 0) E = AppendInterfaces(R, A);
  if (E >= 0) E = SdBus().sd_bus_message_append(R, "s", ValidUtf8(A->AccessibleName()).c_str());
  if (E >= 0) E = SdBus().sd_bus_message_append(R, "u", Atspi::Role(A->AccessibleRole()));
  if (E >= 0) E = SdBus().sd_bus_message_append(R, "s", ValidUtf8(A->AccessibleDescription()).c_str());
  if (E >= 0) E = AppendStates(R, A);
  return E < 0 ? E : SdBus().sd_bus_message_close_container(R);
}

// Tells clients which interfaces are worth asking for. Action and Text depend on the object as it
// is now: one without actions or without a text leaves them out.
int TAtspiTree::AppendInterfaces(sd_bus_message* M, TAccessible* Object) {
  int E = SdBus().sd_bus_message_open_container(M, 'a', "s");
  if (E >= 0) E = SdBus().sd_bus_message_append(M, "s", AccessibleInterface);
  if (Object == &FRoot) {
    if (E >= 0) E = SdBus().sd_bus_message_append(M, "s", ApplicationInterface);
  } else {
    if (E >= 0) E = SdBus().sd_bus_message_append(M, "s", ComponentInterface);
    if (E >= 0 && Object->AccessibleActionCount() > 0)
      E = SdBus().sd_bus_message_append(M, "s", "org.a11y.atspi.Action");
    if (E >= 0 && Object->AccessibleText()) E = SdBus().sd_bus_message_append(M, "s", "org.a11y.atspi.Text");
  }
  return E < 0 ? E : SdBus().sd_bus_message_close_container(M);
}

TRect TAtspiTree::DeviceExtents(TAccessible* Object, uint32_t CoordType) {
  const TRect R = Object->AccessibleExtents();
  // An empty rectangle must stay empty at zero. Shifted by a window at 100, 50 it would come out
  // at -100, -50 and look like a real position.
  if (R.IsEmpty()) return {};
  return DeviceRectOf(Object, R, CoordType);
}

// Model is in model pixels and need not be the object's own extents; Object only picks what the
// result is relative to.
TRect TAtspiTree::DeviceRectOf(TAccessible* Object, TRect Model, uint32_t CoordType) {
  TDisplay& D = FApp.Display();
  // Object and base are both converted to device pixels before one is taken from the other, so
  // relative and screen positions differ by exactly the base's corner.
  TRect R = D.DeviceRect(Model);
  // Relative to the window (the top-level object holding this one) or to the parent.
  const TAccessible* Base = nullptr;
  // A window asked about itself is its own base and so starts at 0, 0.
  if (CoordType == Atspi::CoordWindow) {
    Base = Object;
    while (Base->AccessibleParent()) Base = Base->AccessibleParent();
  } else if (CoordType == Atspi::CoordParent) {
    // Null for a window, which then keeps its screen coordinates, as does any coordinate type not
    // named here.
    Base = Object->AccessibleParent();
  }
  if (Base) {
    const TRect B = D.DeviceRect(Base->AccessibleExtents());
    // Both edges move by the base's corner, which keeps the size: 110, 70, 190, 100 in a window at
    // 100, 50 becomes 10, 20, 90, 50.
    R = {R.Left - B.Left, R.Top - B.Top, R.Right - B.Left, R.Bottom - B.Top};
  }
  return R;
}

TPoint TAtspiTree::ModelPoint(TAccessible* Object, int X, int Y, uint32_t CoordType) {
  // The point back on the screen in device pixels, then in model pixels.
  const TRect Relative = DeviceExtents(Object, CoordType);
  // The same corner in both systems gives the shift between them, so the base needn't be found
  // again. For screen coordinates the two are equal and the point stays put.
  const TRect Absolute = DeviceExtents(Object, Atspi::CoordScreen);
  // With the object at 10, 20 in its window and at 110, 70 on the screen, the window point 15, 25
  // becomes 115, 75.
  const TPoint Device{X - Relative.Left + Absolute.Left, Y - Relative.Top + Absolute.Top};
  return FApp.Display().LogicalPoint(Device);
}
