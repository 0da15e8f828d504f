// TWaylandClipboard: the program's text for other programs to paste, as TX11Selection holds it on
// X11: Ctrl+C's text as the clipboard (wl_data_device), what the user has just selected as the
// primary selection (zwp_primary_selection_device_v1, pasted elsewhere with the middle button)
// where the compositor offers it.
//
// Each text is offered as text/plain;charset=utf-8, UTF8_STRING (what XWayland's programs ask
// for) and text/plain, all of them UTF-8. A program that pastes asks the compositor, which hands
// us a pipe to write the text into, without blocking (TWaylandTransfers). The program itself
// pastes nowhere, so nobody else's offers are read.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/display/wayland/WaylandTransfers.h"

class TWaylandConnection;
struct wl_data_device;
struct wl_data_source;
struct wl_data_offer;
struct zwp_primary_selection_device_v1;
struct zwp_primary_selection_source_v1;
struct zwp_primary_selection_offer_v1;

class TWaylandClipboard {
 public:
  // Serial gives the serial of the user's latest press: the compositor takes a selection only as
  // the answer to one.
  TWaylandClipboard(TWaylandConnection& Connection, std::function<uint32_t()> Serial);
  ~TWaylandClipboard();
  TWaylandClipboard(const TWaylandClipboard&) = delete;
  TWaylandClipboard& operator=(const TWaylandClipboard&) = delete;

  // Takes the clipboard (Ctrl+C) or the primary selection with Text. Nothing happens where the
  // compositor has no seat, or offers no primary selection.
  void SetClipboardText(const std::string& Text);
  void SetPrimaryText(const std::string& Text);
  // Whether the selection is ours: from the Set until another program takes it.
  bool OwnsClipboard() const { return FClipboardSource != nullptr; }
  bool OwnsPrimary() const { return FPrimarySource != nullptr; }

  // The texts still going out to programs that paste them: the loop waits on their pipes.
  TWaylandTransfers& Transfers() { return FTransfers; }

 private:
  friend struct TWaylandClipboardEvents;
  // The compositor asks for the text in a form we offered: Fd is the reader's pipe.
  void Send(const std::string& Text, const char* MimeType, int Fd);
  void EnsureDevices();
  // Other programs' offers: the program pastes nowhere, so each goes as soon as it comes.
  void ForgetOffers();

  TWaylandConnection& FConnection;
  std::function<uint32_t()> FSerial;
  wl_data_device* FDevice = nullptr;
  zwp_primary_selection_device_v1* FPrimaryDevice = nullptr;
  wl_data_source* FClipboardSource = nullptr;
  zwp_primary_selection_source_v1* FPrimarySource = nullptr;
  std::string FClipboardText, FPrimaryText;
  std::vector<wl_data_offer*> FOffers;
  std::vector<zwp_primary_selection_offer_v1*> FPrimaryOffers;
  TWaylandTransfers FTransfers;
};
