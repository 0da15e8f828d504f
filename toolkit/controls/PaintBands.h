// Painting a window in bands, where the screen keeps the window's picture and a whole surface on
// our side would only cost memory: one buffer that every form paints through a band at a time,
// and where a band may end so that it does not cut a control that must be painted whole.
#pragma once
#include <utility>
#include <vector>

#include "toolkit/core/Types.h"
#include "toolkit/graphics/Bitmap.h"

class TWinControl;

// The buffer bands are painted in: about 1 MB of pixels (136 rows of a 1920-pixel-wide window).
// It only grows, and only in width; its rows shrink so that it stays near that size.
class TBandBuffer {
 public:
  static constexpr int Pixels = 256 * 1024;
  // The one every form shares: painting happens on one thread, a band at a time.
  static TBandBuffer& Shared();
  // The buffer, at least Width wide, or null while it is taken (a paint inside a paint).
  TBitmap* Take(int Width);
  void Give() { FTaken = false; }

 private:
  TBitmap FBitmap;
  bool FTaken = false;
};

// Rows [first, second) of a control a band must not cut.
using TRowSpan = std::pair<int, int>;

// Where a band from Top to at most Limit ends: Limit when that cuts none of Uncuttable, else the
// furthest row down that cuts none (the top or bottom of one of them), else Limit all the same.
int BandBottom(int Top, int Limit, const std::vector<TRowSpan>& Uncuttable);

// Adds the rows within Area of the showing controls under Parent that are marked csPaintedWhole.
void CollectUncuttable(const TWinControl& Parent, const TRect& Area, std::vector<TRowSpan>& Rows);
