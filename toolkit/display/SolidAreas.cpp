#include "toolkit/display/SolidAreas.h"

#include "toolkit/graphics/Bitmap.h"

namespace {

// How one row splits, relative to the area's left edge: [0, Left) is LeftColor when HasLeft,
// [Right, Width) is RightColor when HasRight, and what lies between is pixels.
struct TRowSplit {
  int Left = 0, Right = 0;
  bool HasLeft = false, HasRight = false;
  uint32_t LeftColor = 0, RightColor = 0;
  friend bool operator==(const TRowSplit&, const TRowSplit&) = default;
};

TRowSplit SplitRow(const uint32_t* P, int Width) {
  TRowSplit S;
  const uint32_t First = P[0];
  int A = 1;
  while (A < Width && P[A] == First) ++A;
  if (A == Width) {
    // One colour throughout, however narrow.
    S.Left = S.Right = Width;
    S.HasLeft = true;
    S.LeftColor = First;
    return S;
  }
  const uint32_t Last = P[Width - 1];
  int B = Width - 1;
  while (B > A && P[B - 1] == Last) --B;
  S.HasLeft = A >= MinSolidRun;
  S.Left = S.HasLeft ? A : 0;
  S.LeftColor = S.HasLeft ? First : 0;
  S.HasRight = Width - B >= MinSolidRun;
  S.Right = S.HasRight ? B : Width;
  S.RightColor = S.HasRight ? Last : 0;
  return S;
}

void AddPieces(std::vector<TAreaPiece>& Out, const TRowSplit& S, int Left, int Top, int Bottom, int Width) {
  if (S.HasLeft && S.Left > 0) Out.push_back({{Left, Top, Left + S.Left, Bottom}, true, S.LeftColor});
  if (S.Right > S.Left) Out.push_back({{Left + S.Left, Top, Left + S.Right, Bottom}, false, 0});
  if (S.HasRight && S.Right < Width) Out.push_back({{Left + S.Right, Top, Left + Width, Bottom}, true, S.RightColor});
}

}  // namespace

std::vector<TAreaPiece> SplitSolidAreas(const TBitmap& Pixels, TPoint At, const TRect& Area) {
  std::vector<TAreaPiece> Out;
  if (Area.IsEmpty()) return Out;
  const int Width = Area.Width();
  TRowSplit Open;
  int OpenTop = Area.Top;
  for (int Y = Area.Top; Y < Area.Bottom; ++Y) {
    const uint32_t* Row = reinterpret_cast<const uint32_t*>(Pixels.ScanLine(Y - At.Y)) + (Area.Left - At.X);
    const TRowSplit S = SplitRow(Row, Width);
    if (Y > Area.Top && S == Open) continue;
    if (Y > Area.Top) AddPieces(Out, Open, Area.Left, OpenTop, Y, Width);
    Open = S;
    OpenTop = Y;
  }
  AddPieces(Out, Open, Area.Left, OpenTop, Area.Bottom, Width);
  return Out;
}
