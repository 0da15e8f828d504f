// TX11Image: how presented pixels reach one window. Nothing of the window's picture is kept on our
// side: the server keeps it, and exposed parts are painted again by the model. Areas of one colour
// go as fill requests (most of a maximised window is its own face); the rest goes as pixels:
// through shared memory where the server takes it (TX11SharedSegments), else through the socket,
// straight from what was painted where the server's byte order is ours, otherwise byte-swapped a
// few rows at a time through a small buffer. What is presented is device pixels already (forms
// paint at the screen's factor): nothing is enlarged here.
#pragma once
#include <X11/Xlib.h>

#include <cstdint>

#include "toolkit/core/Types.h"

class TBitmap;
class TX11Connection;

class TX11Image {
 public:
  explicit TX11Image(TX11Connection& Connection);
  TX11Image(const TX11Image&) = delete;
  TX11Image& operator=(const TX11Image&) = delete;

  // The most pixels the conversion buffer, shared by every window, holds (1 MB) unless one row of
  // a piece needs more.
  static constexpr int ConvertPixels = 256 * 1024;
  // The most bytes of part-rows handed to Xlib at once (see PutDirect).
  static constexpr int CopiedBytes = 8 * 1024;

  // Shows Damage (device pixels of the surface) of a surface of SurfaceWidth x SurfaceHeight
  // device pixels in Target. Pixels holds the damage, its top-left pixel being the surface's
  // point At.
  void Show(Drawable Target, GC Gc, const TRect& Damage, const TBitmap& Pixels, TPoint At, int SurfaceWidth,
            int SurfaceHeight);

 private:
  // The surface is sent as it is, without a copy: the server's layout is ours.
  bool Direct() const;
  void Fill(Drawable Target, GC Gc, const TRect& Area, uint32_t Color);
  void PutShared(Drawable Target, GC Gc, const TRect& Area, const TBitmap& Pixels, TPoint At);
  void PutDirect(Drawable Target, GC Gc, const TRect& Area, const TBitmap& Pixels, TPoint At);
  void PutConverted(Drawable Target, GC Gc, const TRect& Area, const TBitmap& Pixels, TPoint At);

  TX11Connection& FConnection;
};
