// TX11Image: the picture one window shows. Where the server's pixel layout is the model's own
// and the screen is not scaled (the usual case), nothing is kept on our side: presented pixels go
// straight to the server, and exposed parts are painted again by the model. Otherwise the picture
// is kept here in the server's layout and at the screen's scale: in a shared-memory segment the
// server reads directly (MIT-SHM), or in plain memory sent with each update where the server has
// no shared memory; each update converts only the damaged rows, and exposures are answered from it.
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

  // Whether the picture is kept here, so that exposed parts can be shown again without the model.
  bool Keeps() const { return !Direct(); }
  // Shows Damage (surface pixels) of a surface of SurfaceWidth x SurfaceHeight in Target. Pixels
  // holds the damage, its top-left pixel being the surface's point At. A kept picture takes the
  // damage even when Visible is false (the window not on screen yet); it grows with the surface
  // and starts blank, the model painting a grown surface whole anyway.
  void Show(Drawable Target, GC Gc, const TRect& Damage, const TBitmap& Pixels, TPoint At, int SurfaceWidth,
            int SurfaceHeight, bool Visible);
  // Sends Area (window pixels) of the kept picture to Target again.
  void PutKept(Drawable Target, GC Gc, const TRect& Area);

 private:
  // The surface is shown as it is, without a copy: the server's layout is ours, unscaled.
  bool Direct() const;
  bool Allocate(int Width, int Height);
  bool AllocateShared(int Width, int Height);
  void Release();
  void CopyRows(const TBitmap& Pixels, TPoint At, const TRect& Damage);
  void PutDirect(Drawable Target, GC Gc, const TRect& Damage, const TBitmap& Pixels, TPoint At);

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
