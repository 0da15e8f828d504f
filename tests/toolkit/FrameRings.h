// The classic frames read back ring by ring, every pixel of every side: a frame is nested
// one-pixel rings, each with its top-left colour along the top and left sides and its
// bottom-right colour along the right and bottom sides; the two odd corners (top-right and
// bottom-left) go with the bottom-right colour, as the platform draws its edges.
#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "toolkit/core/Types.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Color.h"

struct TFrameRing {
  TColor TopLeft, BottomRight;
};

// The pixels of the rings inside Outer (bitmap coordinates, outermost ring first) that are not
// as the rings say, each named with its place and side; empty when the frame is whole.
inline std::vector<std::string> FrameMismatches(const TBitmap& B, const TRect& Outer, const std::vector<TFrameRing>& Rings) {
  std::vector<std::string> Wrong;
  for (int D = 0; D < int(Rings.size()); ++D) {
    const TRect R{Outer.Left + D, Outer.Top + D, Outer.Right - D, Outer.Bottom - D};
    if (R.IsEmpty()) break;
    const TColor TL = ColorToRGB(Rings[D].TopLeft), BR = ColorToRGB(Rings[D].BottomRight);
    auto Check = [&](int X, int Y, const char* Side) {
      const bool BottomRight = X == R.Right - 1 || Y == R.Bottom - 1;
      const TColor Want = BottomRight ? BR : TL;
      const TColor Got = B.GetPixel(X, Y);
      if (Got == Want) return;
      std::ostringstream S;
      S << "ring " << D << " " << Side << " at " << X << "," << Y << ": " << std::hex << Got << " instead of " << Want;
      Wrong.push_back(S.str());
    };
    for (int X = R.Left; X < R.Right; ++X) {
      Check(X, R.Top, "top");
      Check(X, R.Bottom - 1, "bottom");
    }
    for (int Y = R.Top + 1; Y < R.Bottom - 1; ++Y) {
      Check(R.Left, Y, "left");
      Check(R.Right - 1, Y, "right");
    }
  }
  return Wrong;
}

// For a test's message: the first few mismatches, one a line.
inline std::string FirstMismatches(const std::vector<std::string>& Wrong, size_t Count = 6) {
  std::string S;
  for (size_t I = 0; I < Wrong.size() && I < Count; ++I) S += Wrong[I] + "\n";
  if (Wrong.size() > Count) S += "... " + std::to_string(Wrong.size() - Count) + " more\n";
  return S;
}
