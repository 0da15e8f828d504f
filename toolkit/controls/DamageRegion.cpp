/*
 * Keeps damage as a short list of rectangles: Add merges neighbours into boxes, and TakeWithin
 * hands the list out clipped and leaves it empty.
 */
#include "toolkit/controls/DamageRegion.h"

namespace {
// Overlapping, or sharing an edge along its whole length so that the box adds nothing.
bool ShouldMerge(const TRect& A, const TRect& B) {
  // Columns 0 to 10 with rows 0 to 10 and 10 to 20 merge below; shifted sideways by 5, the two
  // stay apart.
  if (!A.Intersect(B).IsEmpty()) return true;
  const bool SameColumns = A.Left == B.Left && A.Right == B.Right && (A.Bottom == B.Top || B.Bottom == A.Top);
  const bool SameRows = A.Top == B.Top && A.Bottom == B.Bottom && (A.Right == B.Left || B.Right == A.Left);
  return SameColumns || SameRows;
}
}  // namespace

void TDamageRegion::Add(const TRect& R) {
  if (R.IsEmpty()) return;
  TRect Box = R;
  for (bool Merged = true; Merged;) {
    Merged = false;
    for (size_t I = 0; I < FRects.size(); ++I) {
      if (!ShouldMerge(FRects[I], Box)) continue;
      Box = Box.Union(FRects[I]);
      FRects.erase(FRects.begin() + long(I));
      Merged = true;
      // The grown box may now meet rectangles already passed over, so the search starts again from
      // the first.
      break;
    }
  }
  FRects.push_back(Box);
  if (FRects.size() > MaxRects) {
    TRect All;
    for (const TRect& Each : FRects) All = All.Union(Each);
    FRects.assign(1, All);
  }
}

std::vector<TRect> TDamageRegion::TakeWithin(const TRect& Limit) {
  std::vector<TRect> Taken;
  for (const TRect& Each : FRects)
    if (TRect Inside = Each.Intersect(Limit); !Inside.IsEmpty()) Taken.push_back(Inside);
  FRects.clear();
  return Taken;
}
