/*
 * Tracks the scale of one surface and sets how its buffers map to logical size. Listener callbacks
 * only record what the compositor says; Factor derives the painting factor from those records when
 * asked, and Apply sends the matching surface state. Attach starts the tracking and Detach resets
 * it, so one object can follow several surfaces in turn.
 */
#include "toolkit/display/wayland/WaylandScale.h"

#include <wayland-client.h>

#include <algorithm>
#include <cmath>

#include "fractional-scale-v1-client-protocol.h"
#include "toolkit/display/wayland/WaylandConnection.h"
#include "toolkit/graphics/DeviceScale.h"
#include "viewporter-client-protocol.h"

double FactorForPreferredScale(uint32_t Scale120) {
  if (Scale120 == 0) return TDeviceScale::MinFactor;
  return TDeviceScale::Quantised(Scale120 / 120.0);
}

struct TWaylandSurfaceScaleEvents {
  static void Enter(void* Data, wl_surface*, wl_output* Output) {
    auto* S = static_cast<TWaylandSurfaceScale*>(Data);
    // A repeated enter for the same output adds no second entry.
    if (std::find(S->FEntered.begin(), S->FEntered.end(), Output) == S->FEntered.end()) S->FEntered.push_back(Output);
  }
  static void Leave(void* Data, wl_surface*, wl_output* Output) {
    auto& L = static_cast<TWaylandSurfaceScale*>(Data)->FEntered;
    L.erase(std::remove(L.begin(), L.end(), Output), L.end());
  }
  static void PreferredScale(void* Data, wp_fractional_scale_v1*, uint32_t Scale120) {
    static_cast<TWaylandSurfaceScale*>(Data)->FPreferred120 = Scale120;
  }

  static const wl_surface_listener SurfaceListener;
  static const wp_fractional_scale_v1_listener FractionalListener;
};

// The functions stand in the order of the protocol's events, which is how libwayland finds them.
const wl_surface_listener TWaylandSurfaceScaleEvents::SurfaceListener = {Enter, Leave};
const wp_fractional_scale_v1_listener TWaylandSurfaceScaleEvents::FractionalListener = {PreferredScale};

void TWaylandSurfaceScale::Attach(wl_surface* Surface) {
  Detach();
  FSurface = Surface;
  wl_surface_add_listener(Surface, &TWaylandSurfaceScaleEvents::SurfaceListener, this);
  // Both or neither: a fractional buffer is only shown at its logical size through a viewport.
  if (FConnection.FractionalScaleManager() && FConnection.Viewporter()) {
    FFractional = wp_fractional_scale_manager_v1_get_fractional_scale(FConnection.FractionalScaleManager(), Surface);
    wp_fractional_scale_v1_add_listener(FFractional, &TWaylandSurfaceScaleEvents::FractionalListener, this);
    FViewport = wp_viewporter_get_viewport(FConnection.Viewporter(), Surface);
  }
}

// Clearing the applied values matters as much as destroying the objects: the next surface starts
// with none of this state, so its first Apply must send it again. The surface itself is not
// destroyed here.
void TWaylandSurfaceScale::Detach() {
  if (FViewport) wp_viewport_destroy(FViewport);
  if (FFractional) wp_fractional_scale_v1_destroy(FFractional);
  FViewport = nullptr;
  FFractional = nullptr;
  FSurface = nullptr;
  FPreferred120 = 0;
  FEntered.clear();
  FAppliedBufferScale = 0;
  FAppliedWidth = FAppliedHeight = 0;
}

// The compositor's preference comes first, then the outputs entered, then Default. A surface with
// a fractional object but no preference yet still uses its outputs' whole scales.
double TWaylandSurfaceScale::Factor(double Default) const {
  if (FFractional && FPreferred120) return FactorForPreferredScale(FPreferred120);
  // On two outputs at once, the denser one's: the picture is sharp on both.
  int Largest = 0;
  for (wl_output* O : FEntered) Largest = std::max(Largest, FConnection.ScaleOf(O));
  if (Largest > 0) return TDeviceScale::Quantised(Largest);
  return Default;
}

void TWaylandSurfaceScale::Apply(double Factor, int Width, int Height) {
  if (!FSurface) return;
  // With a viewport the destination does the scaling, so the buffer scale stays 1. Without one a
  // factor of 2 gives 2; the protocol refuses anything below 1.
  const int BufferScale = FViewport ? 1 : std::max(1, int(std::floor(Factor)));
  if (BufferScale != FAppliedBufferScale) {
    wl_surface_set_buffer_scale(FSurface, BufferScale);
    FAppliedBufferScale = BufferScale;
  }
  if (FViewport && (Width != FAppliedWidth || Height != FAppliedHeight)) {
    // Like the buffer scale, this is pending state that takes effect with the surface's next
    // commit.
    wp_viewport_set_destination(FViewport, Width, Height);
    FAppliedWidth = Width;
    FAppliedHeight = Height;
  }
}
