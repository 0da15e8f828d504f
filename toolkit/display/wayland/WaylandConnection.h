// TWaylandConnection: one connection to a Wayland compositor and the globals the back end binds:
// the compositor, shared memory, the shell (xdg_wm_base), server-side frames where offered, the
// seat and the outputs. The shell's pings are answered here.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/core/Types.h"

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_shm;
struct wl_seat;
struct wl_output;
struct xdg_wm_base;
struct zxdg_decoration_manager_v1;
struct wl_subcompositor;
struct xdg_activation_v1;
struct zwp_relative_pointer_manager_v1;
struct wp_fractional_scale_manager_v1;
struct wp_viewporter;
struct wl_data_device_manager;
struct zwp_primary_selection_device_manager_v1;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;

class TWaylandConnection {
 public:
  // Connects to Name (null: $WAYLAND_DISPLAY) and binds the globals. Null, with a one-line
  // reason in Error, when there is no compositor there or it offers no xdg_wm_base.
  static std::unique_ptr<TWaylandConnection> Open(const char* Name, std::string& Error);
  ~TWaylandConnection();
  TWaylandConnection(const TWaylandConnection&) = delete;
  TWaylandConnection& operator=(const TWaylandConnection&) = delete;

  wl_display* Display() const { return FDisplay; }
  wl_compositor* Compositor() const { return FCompositor; }
  wl_shm* Shm() const { return FShm; }
  xdg_wm_base* WmBase() const { return FWmBase; }
  uint32_t WmBaseVersion() const { return FWmBaseVersion; }
  // Null where the compositor draws no frames for us (weston).
  zxdg_decoration_manager_v1* DecorationManager() const { return FDecorations; }
  // Subsurfaces (a ring's popup); null where the compositor offers none.
  wl_subcompositor* Subcompositor() const { return FSubcompositor; }
  // Handing the keyboard to a window we show on the user's action; null where not offered.
  xdg_activation_v1* Activation() const { return FActivation; }
  // The pointer's motion as such, whatever surface it is over; null where not offered.
  zwp_relative_pointer_manager_v1* RelativePointers() const { return FRelativePointers; }
  // Null where the compositor has no seat (a headless weston has no input at all).
  wl_seat* Seat() const { return FSeat; }
  uint32_t SeatVersion() const { return FSeatVersion; }

  // Null where not offered: surfaces then paint at their outputs' integer scale (WaylandScale.h).
  wp_fractional_scale_manager_v1* FractionalScaleManager() const { return FFractionalScale; }
  wp_viewporter* Viewporter() const { return FViewporter; }
  // Null where not offered: the program's text cannot be copied (WaylandClipboard.h).
  wl_data_device_manager* DataDeviceManager() const { return FDataDevices; }
  zwp_primary_selection_device_manager_v1* PrimarySelectionManager() const { return FPrimarySelections; }

  // The integer scale of Output, 0 for an output not (or no longer) known.
  int ScaleOf(wl_output* Output) const;

  // The first output's area in logical pixels at 0,0 (Wayland tells no top-level where it lies):
  // its logical size where the compositor says it (xdg-output: at a fractional scale the only
  // way to know it), else its mode divided by its integer scale; 1024x768 until it has said
  // either.
  TRect ScreenRect() const;
  // The first output's integer scale (wl_output.scale), 1 before it says.
  int OutputScale() const;
  // The factor a window on the first output will likely paint at, before it has a surface to be
  // told of: where the compositor offers fractional scales, the output's mode over its logical
  // size (1920 / 1280 at 150 %), else its integer scale. Not yet rounded.
  double OutputFactor() const;

  // The connection broke or the compositor sent a protocol error.
  bool Gone() const;
  // The compositor's name as WAYLAND_DISPLAY gave it.
  const std::string& Name() const { return FName; }
  // The app id every top-level window carries, which the desktop matches to the program's
  // desktop entry. The program names itself; the toolkit knows no program.
  const std::string& AppId() const { return FAppId; }
  void SetAppId(std::string Value) { FAppId = std::move(Value); }

 private:
  struct TOutput {
    wl_output* Output = nullptr;
    uint32_t Name = 0;
    int Width = 0, Height = 0;  // current mode, device pixels
    int Scale = 1;
    zxdg_output_v1* Xdg = nullptr;
    int LogicalWidth = 0, LogicalHeight = 0;  // from xdg-output, 0 until said
  };
  // Asks for Output's logical size, once both it and the xdg-output manager are known.
  void FollowLogicalSize(TOutput& Output);
  friend struct TWaylandConnectionEvents;
  TWaylandConnection() = default;

  std::string FName;
  std::string FAppId;
  wl_display* FDisplay = nullptr;
  wl_registry* FRegistry = nullptr;
  wl_compositor* FCompositor = nullptr;
  wl_shm* FShm = nullptr;
  xdg_wm_base* FWmBase = nullptr;
  uint32_t FWmBaseVersion = 0;
  zxdg_decoration_manager_v1* FDecorations = nullptr;
  wl_subcompositor* FSubcompositor = nullptr;
  xdg_activation_v1* FActivation = nullptr;
  zwp_relative_pointer_manager_v1* FRelativePointers = nullptr;
  wl_seat* FSeat = nullptr;
  uint32_t FSeatVersion = 0;
  wp_fractional_scale_manager_v1* FFractionalScale = nullptr;
  wp_viewporter* FViewporter = nullptr;
  wl_data_device_manager* FDataDevices = nullptr;
  zwp_primary_selection_device_manager_v1* FPrimarySelections = nullptr;
  zxdg_output_manager_v1* FXdgOutputs = nullptr;
  std::vector<std::unique_ptr<TOutput>> FOutputs;
};
