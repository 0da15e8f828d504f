#include "toolkit/controls/PaintBands.h"

#include <algorithm>

TBandBuffer& TBandBuffer::Shared() {
  static TBandBuffer Buffer;
  return Buffer;
}

TBitmap* TBandBuffer::Take(int Width) {
  if (FTaken) return nullptr;
  if (Width > FBitmap.Width()) {
    const int W = std::max(Width, 64);
    FBitmap.SetSize(0, 0);  // nothing to keep: no copy into the new size
    FBitmap.SetSize(W, std::max(1, Pixels / W));
  }
  FTaken = true;
  return &FBitmap;
}
