// BlendRing: tints a highlight ring's bitmap, a copy of the board photograph beneath the ring,
// with a soft elliptical ring of one colour (one call a look: idle, hot, hot-active).
//
// The bitmap's first MaxX + 1 columns and MaxY + 1 rows are mapped onto the square -1 .. 1, so
// the ring is an ellipse touching the middle of each edge. Inside it a pixel is blended with
// the colour by a * colour + (1 - a) * pixel, a = profile * Strength: the profile is 0.16 in
// the inner disc (radius below 0.77) and peaks at 1 on radius 0.875 in the band around it. A
// white core (hot-active) turns the band's strongest part white, fading into the colour.
// Pixels outside the ellipse, and the fourth byte of every pixel, keep their value (the
// fourth byte is 0 where the white core replaces a pixel).
//
// The arithmetic is that of 80-bit extended precision with rounding to 32-bit floats at fixed
// points, blend results rounded half to even; the result is exact to the bit. Preparing a ring
// does the same work three times, and the board repeats sizes, so the shape of a size can be
// worked out once (TRingProfile) and reused.
//
// What is left unchanged:
//   - a null bitmap;
//   - a ring below 2 x 2 pixels (MaxX or MaxY below 1): it would map its pixels onto the square
//     by dividing by zero, and it has no pixel inside the ellipse anyway;
//   - a bitmap smaller than (MaxX + 1) x (MaxY + 1): the ring's shape belongs to its full size,
//     and drawing part of it would hide the caller's mistake; nothing is written outside a
//     bitmap. A larger bitmap is tinted in its top-left (MaxX + 1) x (MaxY + 1) part only;
//   - a Strength that is not a finite number.
// A ring above TRingProfile::MaxArea pixels raises EInvalidGraphic.
// A Strength between 0 and 1 keeps every blend inside 0 .. 255; other finite strengths follow
// the same arithmetic and store the low 8 bits of each result (slowly: no ring uses one).
// Color is read as a plain $00BBGGRR value; a system colour is not resolved.
#pragma once

#include "boardview/RingProfile.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Color.h"

void BlendRing(TBitmap* Bitmap, int MaxX, int MaxY, float Strength, TColor Color, bool WhiteCore);

// The same with the ring's shape worked out beforehand for (Profile.MaxX(), Profile.MaxY()).
void BlendRing(TBitmap* Bitmap, const TRingProfile& Profile, float Strength, TColor Color, bool WhiteCore);
