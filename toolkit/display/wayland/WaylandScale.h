// TWaylandSurfaceScale: the factor one surface paints at, and how its buffers are shown at it.
//
// Where the compositor offers wp_fractional_scale_v1 and wp_viewporter, the surface paints at
// the scale the compositor prefers for it (in 120ths), rounded as every factor of the toolkit
// is: to the nearest eighth, halves up, within 1 and 4. Its buffers are of the device size, with
// buffer scale 1, and the viewport's destination is the surface's logical size: the compositor
// shows them unenlarged at 1.25, 1.5, 1.75 and 2, and resamples slightly only at a preference
// between two eighths (4/3, say, is painted at 1.375).
//
// Elsewhere the factor is the largest integer scale (wl_output.scale) of the outputs the surface
// is on (wl_surface.enter and leave), with wl_surface.set_buffer_scale; before it has entered
// any, the display's default.
#pragma once
#include <cstdint>
#include <vector>

class TWaylandConnection;
struct wl_surface;
struct wl_output;
struct wp_fractional_scale_v1;
struct wp_viewport;

// The factor for a preferred fractional scale in 120ths: 180 is 1.5, 160 (4/3) is 1.375; 0 (not
// said) and anything below 120 is 1.
double FactorForPreferredScale(uint32_t Scale120);

class TWaylandSurfaceScale {
 public:
  explicit TWaylandSurfaceScale(TWaylandConnection& Connection) : FConnection(Connection) {}
  ~TWaylandSurfaceScale() { Detach(); }
  TWaylandSurfaceScale(const TWaylandSurfaceScale&) = delete;
  TWaylandSurfaceScale& operator=(const TWaylandSurfaceScale&) = delete;

  // Follows Surface from its creation on (the surface gets its listener here); Detach before the
  // surface is destroyed.
  void Attach(wl_surface* Surface);
  void Detach();
  // Whether the buffers are shown through a viewport at a fractional factor.
  bool Fractional() const { return FViewport != nullptr; }

  // The factor the surface paints at now: Default until the compositor has said anything of it.
  double Factor(double Default) const;
  // Before a commit of a buffer painted at Factor for a surface of Width x Height logical
  // pixels: the viewport's destination, or the buffer scale (Factor is whole then).
  void Apply(double Factor, int Width, int Height);

 private:
  friend struct TWaylandSurfaceScaleEvents;

  TWaylandConnection& FConnection;
  wl_surface* FSurface = nullptr;
  wp_fractional_scale_v1* FFractional = nullptr;
  wp_viewport* FViewport = nullptr;
  uint32_t FPreferred120 = 0;          // 0 until preferred_scale
  std::vector<wl_output*> FEntered;    // the outputs the surface is on
  int FAppliedBufferScale = 0;         // what was last set, so that it is set only on a change
  int FAppliedWidth = 0, FAppliedHeight = 0;
};
