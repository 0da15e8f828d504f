// Painting a window in bands: the display keeps the window's picture, and a whole surface on our
// side would only cost memory, so every form paints through one buffer a band at a time.
// A band may cut any control: none reads back what was painted (a control that blends over what
// lies beneath it has that painted into a bitmap of its own).
#pragma once
#include "toolkit/graphics/Bitmap.h"

// The buffer bands are painted in: 128 kB of pixels (17 rows of a 1920-pixel-wide window). A
// larger one paints the first frame no faster in measurements, and costs its memory for good.
// It only grows, and only in width; its rows shrink so that it stays near that size.
class TBandBuffer {
 public:
  static constexpr int Pixels = 32 * 1024;
  // The one every form shares: painting happens on one thread, a band at a time.
  static TBandBuffer& Shared();
  // The buffer, at least Width wide, or null while it is taken (a paint inside a paint).
  TBitmap* Take(int Width);
  void Give() { FTaken = false; }

 private:
  TBitmap FBitmap;
  bool FTaken = false;
};
