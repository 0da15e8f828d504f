// TSdBus: sd-bus, libsystemd's D-Bus library, loaded the moment the program first connects to
// a bus instead of linked. Linked, libsystemd and what it pulls in (libgcrypt, libgpg-error,
// libzstd, liblzma, liblz4, libcap) are mapped and relocated at every start, about 1.2 MB, though
// most sessions never have a screen reader. The types and the vtable macros are the header's;
// every function is called through this table, each member typed from the header's own
// declaration of the function it holds (variadic ones stay variadic), so that no signature can
// differ from the library's.
#pragma once
#include <systemd/sd-bus.h>

#include <string>

// The library's functions the accessibility layer calls, by their own names.
#define SETUP_SD_BUS_FUNCTIONS(F)     \
  F(sd_bus_add_fallback_vtable)       \
  F(sd_bus_add_object_vtable)         \
  F(sd_bus_call_async)                \
  F(sd_bus_call_method_async)         \
  F(sd_bus_close_unref)               \
  F(sd_bus_error_set)                 \
  F(sd_bus_get_events)                \
  F(sd_bus_get_fd)                    \
  F(sd_bus_get_timeout)               \
  F(sd_bus_get_unique_name)           \
  F(sd_bus_match_signal_async)        \
  F(sd_bus_message_append)            \
  F(sd_bus_message_close_container)   \
  F(sd_bus_message_enter_container)   \
  F(sd_bus_message_exit_container)    \
  F(sd_bus_message_get_path)          \
  F(sd_bus_message_is_method_error)   \
  F(sd_bus_message_is_signal)         \
  F(sd_bus_message_new_method_call)   \
  F(sd_bus_message_new_method_return) \
  F(sd_bus_message_new_signal)        \
  F(sd_bus_message_open_container)    \
  F(sd_bus_message_read)              \
  F(sd_bus_message_set_auto_start)    \
  F(sd_bus_message_skip)              \
  F(sd_bus_message_unref)             \
  F(sd_bus_new)                       \
  F(sd_bus_open_user)                 \
  F(sd_bus_process)                   \
  F(sd_bus_reply_method_return)       \
  F(sd_bus_send)                      \
  F(sd_bus_set_address)               \
  F(sd_bus_set_bus_client)            \
  F(sd_bus_slot_unref)                \
  F(sd_bus_start)                     \
  F(sd_bus_unref)

class TSdBus {
 public:
  // Loads the library and finds every function, the first time only; true when all are there.
  // When not, Why says what is missing, and every later call answers the same without trying
  // again. Only the program's loop thread calls it.
  static bool Load(std::string& Why);
  // The functions, once Load has said true.
  static const TSdBus& Functions() { return FTable; }

#define SETUP_SD_BUS_MEMBER(Name) decltype(&::Name) Name = nullptr;
  SETUP_SD_BUS_FUNCTIONS(SETUP_SD_BUS_MEMBER)
#undef SETUP_SD_BUS_MEMBER

  // What the start of each of our vtables refers to (see SETUP_SD_BUS_VTABLE_START).
  static const unsigned VtableFormat;

 private:
  static TSdBus FTable;
};

// The loaded library's functions: SdBus().sd_bus_message_append(M, "s", Text).
inline const TSdBus& SdBus() { return TSdBus::Functions(); }

// SD_BUS_VTABLE_START, but for the format reference: the header's macro takes the address of the
// library's variable sd_bus_object_vtable_format, which would link the library. The library only
// asks whether the reference is set, and then reads the table's features (parameter names); Load
// refuses a library too old to export that variable, whose tables had another layout.
#define SETUP_SD_BUS_VTABLE_START(Flags)                           \
  {                                                                \
    .type = _SD_BUS_VTABLE_START, .flags = Flags, .x = {           \
      .start = {.element_size = sizeof(sd_bus_vtable),             \
                .features = _SD_BUS_VTABLE_PARAM_NAMES,            \
                .vtable_format_reference = &TSdBus::VtableFormat}, \
    }                                                              \
  }
