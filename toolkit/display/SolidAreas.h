// Splitting a presented area into what is one colour and what is not. Most of a maximised window
// is its own face, one colour from edge to edge: a display that can have such parts filled where
// the picture is kept (an X server fills a rectangle from a 20-byte request) sends only the rest
// as pixels.
#pragma once
#include <cstdint>
#include <vector>

#include "toolkit/core/Types.h"

class TBitmap;

// One rectangle of a split area: all Color (Solid), or pixels to be sent as they are.
struct TAreaPiece {
  TRect Area;
  bool Solid = false;
  uint32_t Color = 0;  // the pixel value, when Solid
};

// Runs of one colour shorter than this stay with the pixels beside them: a fill request and the
// split it causes cost more than the few pixels it saves.
constexpr int MinSolidRun = 16;

// Splits Area (surface coordinates) of Pixels, whose top-left pixel is the surface's point At,
// into pieces that cover it exactly, without overlap. Each row is split into a run of one colour
// at its left end, the pixels in between and a run at its right end (a row of one colour is one
// run); rows split alike and one above the other form one piece. Area must lie within Pixels.
std::vector<TAreaPiece> SplitSolidAreas(const TBitmap& Pixels, TPoint At, const TRect& Area);
