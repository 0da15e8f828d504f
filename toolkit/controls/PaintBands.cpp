#include "toolkit/controls/PaintBands.h"

#include <algorithm>

#include "toolkit/controls/WinControl.h"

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

int BandBottom(int Top, int Limit, const std::vector<TRowSpan>& Uncuttable) {
  auto Cuts = [&](int Row) {
    return std::any_of(Uncuttable.begin(), Uncuttable.end(),
                       [&](const TRowSpan& R) { return R.first < Row && Row < R.second; });
  };
  if (!Cuts(Limit)) return Limit;
  int Best = Top;
  for (const auto& [RowsTop, RowsBottom] : Uncuttable)
    for (int Row : {RowsTop, RowsBottom})
      if (Top < Row && Row < Limit && Row > Best && !Cuts(Row)) Best = Row;
  return Best > Top ? Best : Limit;
}

void CollectUncuttable(const TWinControl& Parent, const TRect& Area, std::vector<TRowSpan>& Rows) {
  for (int I = 0; I < Parent.ControlCount(); ++I) {
    const TControl* C = Parent.Controls(I);
    if (!C->Visible()) continue;
    const TRect R = C->VisibleSurfaceRect().Intersect(Area);
    if (R.IsEmpty()) continue;
    if (C->HasStyle(csPaintedWhole)) Rows.emplace_back(R.Top, R.Bottom);
    if (auto* W = dynamic_cast<const TWinControl*>(C)) CollectUncuttable(*W, Area, Rows);
  }
}
