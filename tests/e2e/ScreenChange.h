// What changed between two screenshots of a test compositor's output, for scenarios that see
// a window come or go by the pixels it covers.
#pragma once
#include <algorithm>

#include "WaylandCompositor.h"

// The area (left, top, right, bottom) of the pixels that differ between two screenshots of one
// size outside the rectangle Except, and how many they are.
struct TChange {
  int Count = 0;
  int Left = 1 << 30, Top = 1 << 30, Right = 0, Bottom = 0;
};
inline TChange ChangedOutside(const TTestCompositor::TPicture& A, const TTestCompositor::TPicture& B, int L, int T, int R, int Bt) {
  TChange C;
  for (int Y = 0; Y < A.Height; ++Y)
    for (int X = 0; X < A.Width; ++X)
      if ((X < L || X >= R || Y < T || Y >= Bt) && A.At(X, Y) != B.At(X, Y)) {
        ++C.Count;
        C.Left = std::min(C.Left, X), C.Top = std::min(C.Top, Y);
        C.Right = std::max(C.Right, X + 1), C.Bottom = std::max(C.Bottom, Y + 1);
      }
  return C;
}
// Pixels that differ between two screenshots of one size within the rectangle.
inline int ChangedWithin(const TTestCompositor::TPicture& A, const TTestCompositor::TPicture& B, int L, int T, int R, int Bt) {
  int N = 0;
  for (int Y = T; Y < Bt; ++Y)
    for (int X = L; X < R; ++X) N += A.At(X, Y) != B.At(X, Y);
  return N;
}

