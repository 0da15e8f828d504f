/*
 * Offers the program's text to other programs as the clipboard and as the primary selection, two
 * parallel paths of the same shape. A setter stores the text, makes a source that lists the MIME
 * types and hands it to the seat's device; when someone pastes, the source's send event comes back
 * with a pipe, and Send passes pipe and text to FTransfers. A cancelled event ends ownership.
 * Offers from other programs are collected only so that they can be destroyed.
 */
#include "toolkit/display/wayland/WaylandClipboard.h"

#include <unistd.h>
#include <wayland-client.h>

#include <cstring>

#include "primary-selection-unstable-v1-client-protocol.h"
#include "toolkit/display/wayland/WaylandConnection.h"

namespace {

// The forms the text is offered in, all UTF-8: text/plain without a charset is taken as UTF-8
// by every toolkit of today's desktops.
constexpr const char* MimeTypes[] = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain"};

// An exact, case-sensitive match against the offered forms: "text/html" gives false, and Send then
// closes the pipe unwritten.
bool Offered(const char* MimeType) {
  for (const char* M : MimeTypes)
    if (std::strcmp(M, MimeType) == 0) return true;
  return false;
}

}  // namespace

struct TWaylandClipboardEvents {
  // The clipboard's source.
  static void Target(void*, wl_data_source*, const char*) {}
  static void Send(void* Data, wl_data_source*, const char* MimeType, int32_t Fd) {
    auto* C = static_cast<TWaylandClipboard*>(Data);
    C->Send(C->FClipboardText, MimeType, Fd);
  }
  // The pointer is compared because the cancel of an old source can come after SetClipboardText
  // has stored a new one. With A replaced by B, the late cancel of A must leave B in
  // FClipboardSource, or OwnsClipboard would turn false while the text is still ours. The
  // cancelled source is destroyed in both cases.
  static void Cancelled(void* Data, wl_data_source* Source) {
    auto* C = static_cast<TWaylandClipboard*>(Data);
    // Another program took the clipboard (or ours replaced an older source of ours).
    if (C->FClipboardSource == Source) C->FClipboardSource = nullptr;
    wl_data_source_destroy(Source);
  }
  // Dragging: the program drags nothing.
  static void DndDropPerformed(void*, wl_data_source*) {}
  static void DndFinished(void*, wl_data_source*) {}
  static void Action(void*, wl_data_source*, uint32_t) {}

  // The primary selection's source.
  static void PrimarySend(void* Data, zwp_primary_selection_source_v1*, const char* MimeType, int32_t Fd) {
    auto* C = static_cast<TWaylandClipboard*>(Data);
    C->Send(C->FPrimaryText, MimeType, Fd);
  }
  // The same rule as in Cancelled: only the source still on record clears the ownership, but the
  // cancelled one is destroyed either way.
  static void PrimaryCancelled(void* Data, zwp_primary_selection_source_v1* Source) {
    auto* C = static_cast<TWaylandClipboard*>(Data);
    if (C->FPrimarySource == Source) C->FPrimarySource = nullptr;
    zwp_primary_selection_source_v1_destroy(Source);
  }

  // Other programs' offers, and a drag entering our windows.
  static void DataOffer(void* Data, wl_data_device*, wl_data_offer* Offer) {
    // The offer is a new client-side object that we have to destroy. It gets no listener, so the
    // MIME types it announces are dropped unread.
    static_cast<TWaylandClipboard*>(Data)->FOffers.push_back(Offer);
  }
  static void Enter(void* Data, wl_data_device*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t, wl_data_offer*) {
    static_cast<TWaylandClipboard*>(Data)->ForgetOffers();
  }
  static void Leave(void*, wl_data_device*) {}
  static void Motion(void*, wl_data_device*, uint32_t, wl_fixed_t, wl_fixed_t) {}
  static void Drop(void*, wl_data_device*) {}
  // The offer was announced by DataOffer just before this event, so it is already in FOffers and
  // goes with the rest. The same event with a null offer means an empty clipboard and needs
  // nothing else.
  static void Selection(void* Data, wl_data_device*, wl_data_offer*) {
    static_cast<TWaylandClipboard*>(Data)->ForgetOffers();
  }
  static void PrimaryOffer(void* Data, zwp_primary_selection_device_v1*, zwp_primary_selection_offer_v1* Offer) {
    static_cast<TWaylandClipboard*>(Data)->FPrimaryOffers.push_back(Offer);
  }
  static void PrimarySelection(void* Data, zwp_primary_selection_device_v1*, zwp_primary_selection_offer_v1*) {
    static_cast<TWaylandClipboard*>(Data)->ForgetOffers();
  }

  static const wl_data_source_listener SourceListener;
  static const zwp_primary_selection_source_v1_listener PrimarySourceListener;
  static const wl_data_device_listener DeviceListener;
  static const zwp_primary_selection_device_v1_listener PrimaryDeviceListener;
};

// The entries are matched by position, in the order of the protocol's events, so the drag handlers
// have to stay even though they do nothing.
const wl_data_source_listener TWaylandClipboardEvents::SourceListener = {Target,           Send,        Cancelled,
                                                                         DndDropPerformed, DndFinished, Action};
const zwp_primary_selection_source_v1_listener TWaylandClipboardEvents::PrimarySourceListener = {PrimarySend,
                                                                                                 PrimaryCancelled};
const wl_data_device_listener TWaylandClipboardEvents::DeviceListener = {DataOffer, Enter,    Leave,
                                                                         Motion,    Drop,     Selection};
const zwp_primary_selection_device_v1_listener TWaylandClipboardEvents::PrimaryDeviceListener = {PrimaryOffer,
                                                                                                 PrimarySelection};

TWaylandClipboard::TWaylandClipboard(TWaylandConnection& Connection, std::function<uint32_t()> Serial)
    : FConnection(Connection), FSerial(std::move(Serial)) {
  // The devices are made only here, so the connection must have bound its seat and managers by
  // now; without a device the matching setter does nothing.
  EnsureDevices();
}

TWaylandClipboard::~TWaylandClipboard() {
  ForgetOffers();
  if (FClipboardSource) wl_data_source_destroy(FClipboardSource);
  if (FPrimarySource) zwp_primary_selection_source_v1_destroy(FPrimarySource);
  if (FDevice) {
    // The release request exists only from a certain version of the device on; for an older one
    // just the client's object is destroyed.
    if (wl_data_device_get_version(FDevice) >= WL_DATA_DEVICE_RELEASE_SINCE_VERSION) wl_data_device_release(FDevice);
    else wl_data_device_destroy(FDevice);
  }
  if (FPrimaryDevice) zwp_primary_selection_device_v1_destroy(FPrimaryDevice);
}

void TWaylandClipboard::EnsureDevices() {
  wl_seat* Seat = FConnection.Seat();
  if (!Seat) return;
  if (!FDevice && FConnection.DataDeviceManager()) {
    FDevice = wl_data_device_manager_get_data_device(FConnection.DataDeviceManager(), Seat);
    wl_data_device_add_listener(FDevice, &TWaylandClipboardEvents::DeviceListener, this);
  }
  // Independent of the clipboard's device: a compositor without the primary selection still gets a
  // working clipboard.
  if (!FPrimaryDevice && FConnection.PrimarySelectionManager()) {
    FPrimaryDevice = zwp_primary_selection_device_manager_v1_get_device(FConnection.PrimarySelectionManager(), Seat);
    zwp_primary_selection_device_v1_add_listener(FPrimaryDevice, &TWaylandClipboardEvents::PrimaryDeviceListener, this);
  }
}

void TWaylandClipboard::ForgetOffers() {
  for (wl_data_offer* O : FOffers) wl_data_offer_destroy(O);
  for (zwp_primary_selection_offer_v1* O : FPrimaryOffers) zwp_primary_selection_offer_v1_destroy(O);
  // The lists are emptied along with the objects, since this runs again at the next selection and
  // would otherwise destroy them twice.
  FOffers.clear();
  FPrimaryOffers.clear();
}

void TWaylandClipboard::SetClipboardText(const std::string& Text) {
  if (!FDevice) return;
  FClipboardText = Text;
  // A new source each time: a paste under way from the old one ends with the old text, and the
  // compositor cancels the old source.
  wl_data_source* Source = wl_data_device_manager_create_data_source(FConnection.DataDeviceManager());
  wl_data_source_add_listener(Source, &TWaylandClipboardEvents::SourceListener, this);
  for (const char* M : MimeTypes) wl_data_source_offer(Source, M);
  // The serial is fetched at this moment, so it is that of the latest press when the text is set.
  wl_data_device_set_selection(FDevice, Source, FSerial());
  // The previous pointer is overwritten without destroying its source; Cancelled does that when
  // the compositor gives the old source up.
  FClipboardSource = Source;
}

void TWaylandClipboard::SetPrimaryText(const std::string& Text) {
  if (!FPrimaryDevice) return;
  FPrimaryText = Text;
  zwp_primary_selection_source_v1* Source =
      zwp_primary_selection_device_manager_v1_create_source(FConnection.PrimarySelectionManager());
  zwp_primary_selection_source_v1_add_listener(Source, &TWaylandClipboardEvents::PrimarySourceListener, this);
  for (const char* M : MimeTypes) zwp_primary_selection_source_v1_offer(Source, M);
  // As for the clipboard, the types are offered first, because a source should be complete when it
  // becomes the selection.
  zwp_primary_selection_device_v1_set_selection(FPrimaryDevice, Source, FSerial());
  FPrimarySource = Source;
}

void TWaylandClipboard::Send(const std::string& Text, const char* MimeType, int Fd) {
  // The pipe must not be left open on the refusing path: the reader waits for its end, and would
  // hang if we kept our side.
  if (Offered(MimeType)) FTransfers.Start(Fd, Text);
  else close(Fd);
}
