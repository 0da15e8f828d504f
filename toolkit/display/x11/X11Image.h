// TX11Image: the picture one window shows. Where the server's pixel layout is the surface's own
// and the screen is not scaled (the usual case), the surface itself is the picture: damaged
// rectangles go straight from it to the server, and no second copy of the window is kept.
// Otherwise the picture is kept on our side in the server's layout and at the screen's scale: in
// a shared-memory segment the server reads directly (MIT-SHM), or in plain memory sent with each
// update where the server has no shared memory; each update converts only the damaged rows.
#pragma once
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <vector>

#include "toolkit/core/Types.h"

class TBitmap;
class TX11Connection;

class TX11Image {
 public:
  explicit TX11Image(TX11Connection& Connection);
  ~TX11Image();
  TX11Image(const TX11Image&) = delete;
  TX11Image& operator=(const TX11Image&) = delete;

  // Takes Damage (surface pixels) of Surface into the picture: nothing to copy when the surface
  // is shown as it is, else copied into the image, scaled, the image growing when the surface
  // outgrew it. Returns the changed rectangle in window pixels (empty: nothing changed).
  TRect Update(const TBitmap& Surface, const TRect& Damage);
  // Sends Area (window pixels) of the image to Target. Surface is the one last updated from.
  void Put(Drawable Target, GC Gc, const TRect& Area, const TBitmap& Surface);
  // Window pixels the last update covered.
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  bool Shared() const { return FShared; }

 private:
  // The surface is shown as it is, without a copy: the server's layout is ours, unscaled.
  bool Direct() const;
  bool Allocate(int Width, int Height);
  bool AllocateShared(int Width, int Height);
  void Release();
  void CopyRows(const TBitmap& Surface, const TRect& Damage);
  void PutDirect(Drawable Target, GC Gc, const TRect& Area, const TBitmap& Surface);

  TX11Connection& FConnection;
  XImage* FImage = nullptr;
  XShmSegmentInfo FSegment{};
  bool FShared = false;
  std::vector<uint32_t> FPlain;  // the pixels when not shared
  int FCapacityWidth = 0;
  int FCapacityHeight = 0;
  int FWidth = 0;
  int FHeight = 0;
};
