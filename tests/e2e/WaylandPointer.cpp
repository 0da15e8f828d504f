/*
 * Drives a left button, motion and a wheel on a compositor through libwayland's generic proxy
 * calls, with the protocol's tables written out by hand below. The constructor connects, lets the
 * registry callbacks fill in the seat and the manager, and makes the pointer from both. If any
 * step fails FPointer stays null, and the input methods then do nothing. Each input ends with a
 * frame request and a round trip, so it has reached the compositor when the call returns.
 */
#include "WaylandPointer.h"

#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

// The requests of wlroots' virtual pointer protocol, in its order (the opcodes); the test sends
// only some of them and receives no events.
const wl_interface* NoTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr};
// libwayland reads one type entry per argument, so NoTypes must be as long as the longest
// signature here, the five of motion_absolute.
const wl_message PointerRequests[] = {
    {"motion", "uff", NoTypes},          {"motion_absolute", "uuuuu", NoTypes}, {"button", "uuu", NoTypes},
    {"axis", "uuf", NoTypes},            {"frame", "", NoTypes},                {"axis_source", "u", NoTypes},
    {"axis_stop", "uu", NoTypes},        {"axis_discrete", "uufi", NoTypes},    {"destroy", "", NoTypes},
};
const wl_interface PointerInterface = {"zwlr_virtual_pointer_v1", 1, 9, PointerRequests, 0, nullptr};
const wl_interface* CreateTypes[] = {&wl_seat_interface, &PointerInterface};
const wl_message ManagerRequests[] = {{"create_virtual_pointer", "?on", CreateTypes}, {"destroy", "", NoTypes}};
const wl_interface ManagerInterface = {"zwlr_virtual_pointer_manager_v1", 1, 2, ManagerRequests, 0, nullptr};

// Indexes into the request tables above, counted from 0; reordering a table changes what is sent.
constexpr uint32_t OpMotionAbsolute = 1, OpButton = 2, OpFrame = 4, OpAxisSource = 5, OpAxisDiscrete = 7, OpDestroy = 8,
                   OpManagerDestroy = 1;

}  // namespace

// Stays outside the unnamed namespace: the header's friend declaration names a global struct, and
// only that one may set the private fields.
struct TWaylandPointerEvents {
  static void Global(void* Data, wl_registry* Registry, uint32_t Name, const char* Interface, uint32_t) {
    auto* P = static_cast<TWaylandPointer*>(Data);
    if (std::strcmp(Interface, "wl_seat") == 0 && !P->FSeat)
      P->FSeat = static_cast<wl_proxy*>(wl_registry_bind(Registry, Name, &wl_seat_interface, 1));
    else if (std::strcmp(Interface, ManagerInterface.name) == 0 && !P->FManager)
      P->FManager = static_cast<wl_proxy*>(wl_registry_bind(Registry, Name, &ManagerInterface, 1));
  }
  // Empty but needed: libwayland aborts on an event whose listener entry is null.
  static void GlobalRemove(void*, wl_registry*, uint32_t) {}
};

namespace {
const wl_registry_listener RegistryListener = {TWaylandPointerEvents::Global, TWaylandPointerEvents::GlobalRemove};
}

TWaylandPointer::TWaylandPointer(const std::string& Socket, int Width, int Height) : FWidth(Width), FHeight(Height) {
  FDisplay = wl_display_connect(Socket.c_str());
  if (!FDisplay) return;
  wl_registry* Registry = wl_display_get_registry(FDisplay);
  FRegistry = reinterpret_cast<wl_proxy*>(Registry);
  wl_registry_add_listener(Registry, &RegistryListener, this);
  // Global runs inside this call, so both fields are settled when it returns.
  wl_display_roundtrip(FDisplay);
  if (!FSeat || !FManager) return;
  FPointer = wl_proxy_marshal_constructor(FManager, 0, &PointerInterface, FSeat, nullptr);
  Sync();
}

TWaylandPointer::~TWaylandPointer() {
  // The pointer goes before the manager and the seat it was made from, and all proxies before the
  // connection.
  if (FPointer) wl_proxy_marshal(FPointer, OpDestroy), wl_proxy_destroy(FPointer);
  if (FManager) wl_proxy_marshal(FManager, OpManagerDestroy), wl_proxy_destroy(FManager);
  if (FSeat) wl_proxy_destroy(FSeat);
  if (FRegistry) wl_proxy_destroy(FRegistry);
  if (FDisplay) {
    // The destroy requests are only queued until this sends them.
    wl_display_flush(FDisplay);
    wl_display_disconnect(FDisplay);
  }
}

void TWaylandPointer::Sync() {
  if (FDisplay) wl_display_roundtrip(FDisplay);
}

void TWaylandPointer::MoveTo(int X, int Y) {
  if (!FPointer) return;
  // The output's size goes along as the extent, so X and Y are read as fractions of it. FTime is a
  // made-up clock, 10 ms later with each event.
  wl_proxy_marshal(FPointer, OpMotionAbsolute, FTime += 10, uint32_t(X), uint32_t(Y), uint32_t(FWidth), uint32_t(FHeight));
  wl_proxy_marshal(FPointer, OpFrame);
  Sync();
}

void TWaylandPointer::Click() {
  Button(true);
  Button(false);
}

void TWaylandPointer::Button(bool Down) {
  if (!FPointer) return;
  wl_proxy_marshal(FPointer, OpButton, FTime += 10, uint32_t(BTN_LEFT),
                   uint32_t(Down ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED));
  wl_proxy_marshal(FPointer, OpFrame);
  Sync();
}

void TWaylandPointer::Drag(int FromX, int FromY, int ToX, int ToY) {
  MoveTo(FromX, FromY);
  Button(true);
  // A hand holds a moment before it moves: a compositor asked by the program to move the window
  // moves it by what the pointer does from then on.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // In steps, as a hand moves: a program that follows the pointer sees it on the way.
  constexpr int Steps = 8;
  for (int I = 1; I <= Steps; ++I) {
    // Multiplying before dividing keeps the rounding from adding up: from 0 to 20 gives 2, 5, 7,
    // 10, 12, 15, 17 and exactly 20.
    MoveTo(FromX + (ToX - FromX) * I / Steps, FromY + (ToY - FromY) * I / Steps);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  Button(false);
}

void TWaylandPointer::Wheel(int Notches) {
  if (!FPointer || Notches == 0) return;
  // 15 scroll units a notch, as libinput sends them for a wheel.
  wl_proxy_marshal(FPointer, OpAxisSource, uint32_t(WL_POINTER_AXIS_SOURCE_WHEEL));
  // Two notches give a distance of 30 and a count of 2; minus one gives -15 and -1.
  wl_proxy_marshal(FPointer, OpAxisDiscrete, FTime += 10, uint32_t(WL_POINTER_AXIS_VERTICAL_SCROLL),
                   wl_fixed_from_int(15 * Notches), int32_t(Notches));
  wl_proxy_marshal(FPointer, OpFrame);
  Sync();
}
