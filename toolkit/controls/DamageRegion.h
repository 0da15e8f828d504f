// TDamageRegion: the parts of a form's surface that need painting, as a few rectangles rather
// than one box around them all. Rings far apart on a picture change together; one box around
// them would repaint and send everything between them.
#pragma once
#include <vector>

#include "toolkit/core/Types.h"

class TDamageRegion {
 public:
  // Adds R. Rectangles that overlap or touch become their bounding box, so the region never
  // paints a pixel twice; past a handful of rectangles it becomes one box, which is then cheaper
  // than the bookkeeping.
  void Add(const TRect& R);
  bool IsEmpty() const { return FRects.empty(); }
  const std::vector<TRect>& Rects() const { return FRects; }
  // Takes the rectangles out, each limited to Limit (empty ones dropped).
  std::vector<TRect> TakeWithin(const TRect& Limit);
  void Clear() { FRects.clear(); }

  static constexpr size_t MaxRects = 16;

 private:
  std::vector<TRect> FRects;
};
