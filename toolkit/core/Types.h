// Plain geometry shared by every layer: points and rectangles in pixels.
// A rectangle holds its right and bottom edges exclusive, as the platform's own does.
#pragma once
#include <algorithm>
#include <cstdint>

struct TPoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  bool Contains(TPoint P) const { return P.X >= Left && P.X < Right && P.Y >= Top && P.Y < Bottom; }
  TRect Offset(int DX, int DY) const { return {Left + DX, Top + DY, Right + DX, Bottom + DY}; }
  TRect Intersect(const TRect& O) const {
    TRect R{std::max(Left, O.Left), std::max(Top, O.Top), std::min(Right, O.Right), std::min(Bottom, O.Bottom)};
    if (R.IsEmpty()) return {};
    return R;
  }
  TRect Union(const TRect& O) const {
    if (IsEmpty()) return O;
    if (O.IsEmpty()) return *this;
    return {std::min(Left, O.Left), std::min(Top, O.Top), std::max(Right, O.Right), std::max(Bottom, O.Bottom)};
  }
  friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect Rect(int Left, int Top, int Right, int Bottom) { return {Left, Top, Right, Bottom}; }
inline TRect Bounds(int Left, int Top, int Width, int Height) { return {Left, Top, Left + Width, Top + Height}; }
inline TPoint Point(int X, int Y) { return {X, Y}; }
// The platform's point-in-rectangle test: left and top edges inside, right and bottom outside.
inline bool PtInRect(const TRect& R, TPoint P) { return R.Contains(P); }

// Integer division that truncates toward zero, as the layout rules of this program use it.
inline int IntDiv(int A, int B) { return A / B; }
// (A * B) / C with a 64-bit intermediate, rounded to nearest as the platform's MulDiv does.
int MulDiv(int A, int B, int C);
