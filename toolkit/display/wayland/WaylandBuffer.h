// TWaylandBuffer: one shared-memory picture of a surface, in memory the compositor maps too
// (a memfd). The compositor reads it from the commit that attaches it until it releases it; in
// between the buffer is busy and nothing may be drawn into it.
#pragma once
#include <cstdint>
#include <memory>

#include "toolkit/core/Types.h"

struct wl_buffer;
struct wl_shm;
class TBitmap;

class TWaylandBuffer {
 public:
  // A buffer of Width x Height pixels (XRGB8888, rows packed), black; null when the memory
  // cannot be had.
  static std::unique_ptr<TWaylandBuffer> Create(wl_shm* Shm, int Width, int Height);
  ~TWaylandBuffer();
  TWaylandBuffer(const TWaylandBuffer&) = delete;
  TWaylandBuffer& operator=(const TWaylandBuffer&) = delete;

  wl_buffer* Buffer() const { return FBuffer; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  bool Busy() const { return FBusy; }
  // Attached and committed: the compositor has it until it says it is done.
  void MarkBusy() { FBusy = true; }

  // Where this buffer differs from the surface's picture as last presented (surface pixels):
  // the part to bring over from the newest buffer before drawing into this one.
  TRect Stale;

  // Copies Area (surface pixels) from Pixels, whose top-left pixel is the surface's point At.
  void CopyFrom(const TBitmap& Pixels, TPoint At, const TRect& Area);
  // Copies Area from another buffer of the same size.
  void CopyFrom(const TWaylandBuffer& Other, const TRect& Area);

 private:
  TWaylandBuffer() = default;
  friend struct TWaylandBufferEvents;

  wl_buffer* FBuffer = nullptr;
  uint32_t* FPixels = nullptr;
  size_t FBytes = 0;
  int FWidth = 0;
  int FHeight = 0;
  bool FBusy = false;
};
