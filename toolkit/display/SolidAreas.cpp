#include "toolkit/display/SolidAreas.h"

#include <cstring>

#include "toolkit/graphics/Bitmap.h"

namespace {

// The first index in [From, To) whose pixel is not C, or To. Blocks of 16 are compared without a
// branch each, which the compiler turns into vector compares.
int RunEnd(const uint32_t* P, int From, int To, uint32_t C) {
  int X = From;
  for (; X + 16 <= To; X += 16) {
    uint32_t Differs = 0;
    for (int K = 0; K < 16; ++K) Differs |= P[X + K] ^ C;
    if (Differs) break;
  }
  while (X < To && P[X] == C) ++X;
  return X;
}

// The last index + 1 in [From, To) whose pixel is not C, or From: the start of the run of C that
// ends at To.
int RunStart(const uint32_t* P, int From, int To, uint32_t C) {
  int X = To;
  for (; X - 16 >= From; X -= 16) {
    uint32_t Differs = 0;
    for (int K = 1; K <= 16; ++K) Differs |= P[X - K] ^ C;
    if (Differs) break;
  }
  while (X > From && P[X - 1] == C) --X;
  return X;
}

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
  const int A = RunEnd(P, 1, Width, First);
  if (A == Width) {
    // One colour throughout, however narrow.
    S.Left = S.Right = Width;
    S.HasLeft = true;
    S.LeftColor = First;
    return S;
  }
  const uint32_t Last = P[Width - 1];
  const int B = RunStart(P, A, Width - 1, Last);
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
  const uint32_t* Above = nullptr;
  for (int Y = Area.Top; Y < Area.Bottom; ++Y) {
    const uint32_t* Row = reinterpret_cast<const uint32_t*>(Pixels.ScanLine(Y - At.Y)) + (Area.Left - At.X);
    // A row like the one above splits alike (a plain face is many such rows): one memcmp.
    const bool AsAbove = Above && std::memcmp(Row, Above, size_t(Width) * 4) == 0;
    Above = Row;
    if (AsAbove) continue;
    const TRowSplit S = SplitRow(Row, Width);
    if (Y > Area.Top && S == Open) continue;
    if (Y > Area.Top) AddPieces(Out, Open, Area.Left, OpenTop, Y, Width);
    Open = S;
    OpenTop = Y;
  }
  AddPieces(Out, Open, Area.Left, OpenTop, Area.Bottom, Width);
  return Out;
}
