/*
 * Connects to the compositor and keeps the global objects the rest of the Wayland code works with.
 * Open connects, adds the registry listener and waits one round trip, during which Global binds
 * what is announced; it then fails unless the three required globals are there. Outputs are kept
 * in a list that Global and GlobalRemove change while the connection lives, and their sizes and
 * scales are filled in by later events. The screen queries read whatever has arrived so far and
 * fall back to defaults.
 */
#include "toolkit/display/wayland/WaylandConnection.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "relative-pointer-unstable-v1-client-protocol.h"
#include "xdg-activation-v1-client-protocol.h"
#include "fractional-scale-v1-client-protocol.h"
#include "primary-selection-unstable-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

struct TWaylandConnectionEvents {
  static void Global(void* Data, wl_registry* Registry, uint32_t Name, const char* Interface, uint32_t Version) {
    auto* C = static_cast<TWaylandConnection*>(Data);
    // Binds at the lower of the offered version and the highest one handled here: xdg_wm_base
    // offered at 6 is bound at 3, and offered at 2 is bound at 2. Raising a limit means the
    // listener must first have handlers for the events the newer version adds.
    auto Bind = [&](const wl_interface* I, uint32_t Highest) {
      return wl_registry_bind(Registry, Name, I, std::min(Version, Highest));
    };
    // For the single objects the first announcement wins: once the field is set, a second global
    // of the same interface is passed over. Outputs, at the end of the chain, are the exception
    // and are all kept.
    if (std::strcmp(Interface, wl_compositor_interface.name) == 0 && !C->FCompositor) {
      C->FCompositor = static_cast<wl_compositor*>(Bind(&wl_compositor_interface, 4));
    } else if (std::strcmp(Interface, wl_shm_interface.name) == 0 && !C->FShm) {
      C->FShm = static_cast<wl_shm*>(Bind(&wl_shm_interface, 1));
    } else if (std::strcmp(Interface, xdg_wm_base_interface.name) == 0 && !C->FWmBase) {
      C->FWmBaseVersion = std::min(Version, 3u);
      C->FWmBase = static_cast<xdg_wm_base*>(Bind(&xdg_wm_base_interface, 3));
      // The listener goes on at once because the compositor checks with pings that we are alive,
      // and Ping has to answer them.
      xdg_wm_base_add_listener(C->FWmBase, &WmBaseListener, C);
    } else if (std::strcmp(Interface, zxdg_decoration_manager_v1_interface.name) == 0 && !C->FDecorations) {
      C->FDecorations = static_cast<zxdg_decoration_manager_v1*>(Bind(&zxdg_decoration_manager_v1_interface, 1));
    } else if (std::strcmp(Interface, wl_subcompositor_interface.name) == 0 && !C->FSubcompositor) {
      C->FSubcompositor = static_cast<wl_subcompositor*>(Bind(&wl_subcompositor_interface, 1));
    } else if (std::strcmp(Interface, xdg_activation_v1_interface.name) == 0 && !C->FActivation) {
      C->FActivation = static_cast<xdg_activation_v1*>(Bind(&xdg_activation_v1_interface, 1));
    } else if (std::strcmp(Interface, zwp_relative_pointer_manager_v1_interface.name) == 0 && !C->FRelativePointers) {
      C->FRelativePointers =
          static_cast<zwp_relative_pointer_manager_v1*>(Bind(&zwp_relative_pointer_manager_v1_interface, 1));
    } else if (std::strcmp(Interface, wl_seat_interface.name) == 0 && !C->FSeat) {
      // Version 5 brings the wheel's notches (axis_discrete).
      C->FSeatVersion = std::min(Version, 5u);
      C->FSeat = static_cast<wl_seat*>(Bind(&wl_seat_interface, 5));
    } else if (std::strcmp(Interface, wp_fractional_scale_manager_v1_interface.name) == 0 && !C->FFractionalScale) {
      C->FFractionalScale =
          static_cast<wp_fractional_scale_manager_v1*>(Bind(&wp_fractional_scale_manager_v1_interface, 1));
    } else if (std::strcmp(Interface, wp_viewporter_interface.name) == 0 && !C->FViewporter) {
      C->FViewporter = static_cast<wp_viewporter*>(Bind(&wp_viewporter_interface, 1));
    } else if (std::strcmp(Interface, wl_data_device_manager_interface.name) == 0 && !C->FDataDevices) {
      C->FDataDevices = static_cast<wl_data_device_manager*>(Bind(&wl_data_device_manager_interface, 3));
    } else if (std::strcmp(Interface, zwp_primary_selection_device_manager_v1_interface.name) == 0 &&
               !C->FPrimarySelections) {
      C->FPrimarySelections = static_cast<zwp_primary_selection_device_manager_v1*>(
          Bind(&zwp_primary_selection_device_manager_v1_interface, 1));
    } else if (std::strcmp(Interface, zxdg_output_manager_v1_interface.name) == 0 && !C->FXdgOutputs) {
      C->FXdgOutputs = static_cast<zxdg_output_manager_v1*>(Bind(&zxdg_output_manager_v1_interface, 3));
      // Globals come in no fixed order, so outputs announced before this manager are caught up
      // with here; those that come later are handled as they are added.
      for (auto& O : C->FOutputs) C->FollowLogicalSize(*O);
    } else if (std::strcmp(Interface, wl_output_interface.name) == 0) {
      auto O = std::make_unique<TWaylandConnection::TOutput>();
      O->Name = Name;
      O->Output = static_cast<wl_output*>(Bind(&wl_output_interface, 2));
      // The listener keeps the raw address of the heap-held record, which stays the same when the
      // pointer moves into FOutputs and when that list grows.
      wl_output_add_listener(O->Output, &OutputListener, O.get());
      C->FollowLogicalSize(*O);
      C->FOutputs.push_back(std::move(O));
    }
  }
  // Only outputs are followed when they go. The name of another kind of global matches nothing in
  // the list, and its object stays bound until the destructor.
  static void GlobalRemove(void* Data, wl_registry*, uint32_t Name) {
    auto* C = static_cast<TWaylandConnection*>(Data);
    auto& L = C->FOutputs;
    for (auto It = L.begin(); It != L.end(); ++It)
      if ((*It)->Name == Name) {
        // The extension's object goes before the wl_output it was made from, and both before the
        // record that their listeners point to.
        if ((*It)->Xdg) zxdg_output_v1_destroy((*It)->Xdg);
        wl_output_destroy((*It)->Output);
        L.erase(It);
        // The erase has made the iterator invalid, so the loop must end here; registry names are
        // unique, so there is no second match.
        return;
      }
  }
  static void Ping(void*, xdg_wm_base* Base, uint32_t Serial) { xdg_wm_base_pong(Base, Serial); }
  static void OutputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*,
                             int32_t) {}
  static void OutputMode(void* Data, wl_output*, uint32_t Flags, int32_t Width, int32_t Height, int32_t) {
    // An output may list several modes; only the current one gives the size, in physical pixels
    // and before any rotation.
    if (!(Flags & WL_OUTPUT_MODE_CURRENT)) return;
    auto* O = static_cast<TWaylandConnection::TOutput*>(Data);
    O->Width = Width;
    O->Height = Height;
  }
  static void OutputDone(void*, wl_output*) {}
  // Sent from version 4 on only; version 2 is bound.
  static void OutputName(void*, wl_output*, const char*) {}
  static void OutputScale(void* Data, wl_output*, int32_t Factor) {
    // Kept at 1 or more because ScreenRect divides by it.
    static_cast<TWaylandConnection::TOutput*>(Data)->Scale = std::max(1, int(Factor));
  }

  static void LogicalPosition(void*, zxdg_output_v1*, int32_t, int32_t) {}
  static void LogicalSize(void* Data, zxdg_output_v1*, int32_t Width, int32_t Height) {
    auto* O = static_cast<TWaylandConnection::TOutput*>(Data);
    // The size in the compositor's logical units, with its scale and rotation already applied.
    O->LogicalWidth = Width;
    O->LogicalHeight = Height;
  }
  // Version 3 ends a change with wl_output.done instead; the size is taken as it comes either way.
  static void XdgOutputDone(void*, zxdg_output_v1*) {}
  static void XdgOutputName(void*, zxdg_output_v1*, const char*) {}

  static const wl_registry_listener RegistryListener;
  static const zxdg_output_v1_listener XdgOutputListener;
  static const xdg_wm_base_listener WmBaseListener;
  static const wl_output_listener OutputListener;
};

const wl_registry_listener TWaylandConnectionEvents::RegistryListener = {Global, GlobalRemove};
const xdg_wm_base_listener TWaylandConnectionEvents::WmBaseListener = {Ping};
// XdgOutputName stands in twice, for the name and the description events, which have the same
// signature. Neither slot may be null, since libwayland aborts on an event without a handler in
// its listener.
const zxdg_output_v1_listener TWaylandConnectionEvents::XdgOutputListener = {
    LogicalPosition, LogicalSize, XdgOutputDone, XdgOutputName, XdgOutputName};
const wl_output_listener TWaylandConnectionEvents::OutputListener = {OutputGeometry, OutputMode, OutputDone, OutputScale,
                                                                       OutputName, OutputName};

std::unique_ptr<TWaylandConnection> TWaylandConnection::Open(const char* Name, std::string& Error) {
  // Shown is for the check and the messages. The connect call below gets Name itself, and for null
  // libwayland reads WAYLAND_DISPLAY on its own.
  const char* Shown = Name ? Name : std::getenv("WAYLAND_DISPLAY");
  if (!Shown || !*Shown) {
    Error = "no Wayland compositor: WAYLAND_DISPLAY is not set";
    return nullptr;
  }
  // From here on a failing return destroys a half-filled object, which is why the destructor
  // checks its pointers for null.
  std::unique_ptr<TWaylandConnection> C(new TWaylandConnection);
  C->FName = Shown;
  C->FDisplay = wl_display_connect(Name);
  if (!C->FDisplay) {
    Error = std::string("cannot connect to the Wayland compositor ") + Shown;
    return nullptr;
  }
  C->FRegistry = wl_display_get_registry(C->FDisplay);
  wl_registry_add_listener(C->FRegistry, &TWaylandConnectionEvents::RegistryListener, C.get());
  // The globals. What the outputs and the seat say of themselves comes with the next round trip,
  // once the seat's listener is in place (TWaylandDisplay): an event without one is lost.
  if (wl_display_roundtrip(C->FDisplay) < 0) {
    Error = std::string("the Wayland compositor ") + Shown + " broke the connection";
    return nullptr;
  }
  // Only these three are required. The other globals may stay null, and code that uses them has to
  // check.
  if (!C->FWmBase || !C->FCompositor || !C->FShm) {
    Error = std::string("the Wayland compositor ") + Shown + " offers no " +
            (!C->FWmBase ? "xdg_wm_base" : !C->FCompositor ? "wl_compositor" : "wl_shm");
    return nullptr;
  }
  return C;
}

// Objects go before the managers they came from, and the display last, since destroying the others
// still uses the connection. Whatever else was made through this connection, such as the
// clipboard's devices, must be gone before this runs.
TWaylandConnection::~TWaylandConnection() {
  for (auto& O : FOutputs) {
    if (O->Xdg) zxdg_output_v1_destroy(O->Xdg);
    wl_output_destroy(O->Output);
  }
  if (FXdgOutputs) zxdg_output_manager_v1_destroy(FXdgOutputs);
  if (FPrimarySelections) zwp_primary_selection_device_manager_v1_destroy(FPrimarySelections);
  if (FDataDevices) wl_data_device_manager_destroy(FDataDevices);
  if (FViewporter) wp_viewporter_destroy(FViewporter);
  if (FFractionalScale) wp_fractional_scale_manager_v1_destroy(FFractionalScale);
  if (FSeat) wl_seat_destroy(FSeat);
  if (FDecorations) zxdg_decoration_manager_v1_destroy(FDecorations);
  if (FActivation) xdg_activation_v1_destroy(FActivation);
  if (FRelativePointers) zwp_relative_pointer_manager_v1_destroy(FRelativePointers);
  if (FSubcompositor) wl_subcompositor_destroy(FSubcompositor);
  if (FWmBase) xdg_wm_base_destroy(FWmBase);
  if (FShm) wl_shm_destroy(FShm);
  if (FCompositor) wl_compositor_destroy(FCompositor);
  if (FRegistry) wl_registry_destroy(FRegistry);
  if (FDisplay) wl_display_disconnect(FDisplay);
}

void TWaylandConnection::FollowLogicalSize(TOutput& Output) {
  // Called both when an output and when the manager appears; it waits for the manager and makes
  // the object only once per output, whichever comes first.
  if (!FXdgOutputs || Output.Xdg) return;
  Output.Xdg = zxdg_output_manager_v1_get_xdg_output(FXdgOutputs, Output.Output);
  zxdg_output_v1_add_listener(Output.Xdg, &TWaylandConnectionEvents::XdgOutputListener, &Output);
}

// Takes the first output with a known size, placed at the origin wherever it lies on the desktop.
// The logical size is preferred; without it the mode is divided by the whole scale, so 3840x2160
// at scale 2 gives 1920x1080. The fixed size at the end serves while no output has reported one.
TRect TWaylandConnection::ScreenRect() const {
  for (const auto& O : FOutputs) {
    if (O->LogicalWidth > 0 && O->LogicalHeight > 0) return {0, 0, O->LogicalWidth, O->LogicalHeight};
    if (O->Width > 0 && O->Height > 0) return {0, 0, O->Width / O->Scale, O->Height / O->Scale};
  }
  return {0, 0, 1024, 768};
}

// Gives 0, which no known output can have, for an output that is not in the list, such as one just
// removed.
int TWaylandConnection::ScaleOf(wl_output* Output) const {
  for (const auto& O : FOutputs)
    if (O->Output == Output) return O->Scale;
  return 0;
}

// The first output stands for all of them, and with none the scale is 1.
int TWaylandConnection::OutputScale() const { return FOutputs.empty() ? 1 : FOutputs.front()->Scale; }

// The fractional scale of the first output, as physical pixels per logical one: a mode 2560 wide
// shown as 2048 logical units gives 1.25. It needs both the fractional scale manager and the
// viewporter, and both sizes known; otherwise the whole scale is returned.
double TWaylandConnection::OutputFactor() const {
  if (FOutputs.empty()) return 1;
  const TOutput& O = *FOutputs.front();
  if (!FFractionalScale || !FViewporter || O.LogicalWidth <= 0 || O.LogicalHeight <= 0 || O.Width <= 0 || O.Height <= 0)
    return O.Scale;
  // A rotated output's mode is the other way round from its logical size.
  const bool Turned = (O.Width > O.Height) != (O.LogicalWidth > O.LogicalHeight);
  // With the mode 2560x1440 turned to a logical 1152x2048, the mode's width belongs to the logical
  // height: 2560 / 2048 is 1.25, where dividing by 1152 would give about 2.22.
  return double(O.Width) / (Turned ? O.LogicalHeight : O.LogicalWidth);
}

// A display error is fatal in libwayland and is never cleared, so once this is true it stays true
// for this connection.
bool TWaylandConnection::Gone() const { return wl_display_get_error(FDisplay) != 0; }
