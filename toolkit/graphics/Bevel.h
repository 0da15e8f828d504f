// The classic 3-D look shared by the standard widgets and the window frames of screenshots:
// raised and sunken edges, the push-button face, the dotted focus rectangle, the little arrow
// glyphs of scroll bars, the size grip, the checkered scroll track and embossed (disabled) text.
// Everything is drawn with whole pixels in the system colours, never smoothed, so that it stays
// crisp at 96 dpi.
#pragma once
#include <string>

#include "toolkit/core/Types.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Color.h"

// The Depth-th one-pixel frame inside Outer (0 along its edges), with the corners of
// DrawFrameEdge. On a high-density screen the frames of one edge are nested a line width apart
// from Outer's device edges, so that they touch; what the logical ring leaves over beyond them
// shows what was painted beneath (paint the face first).
void DrawFrameAt(TCanvas& Canvas, const TRect& Outer, int Depth, TColor TopLeft, TColor BottomRight);

// An etched line from X1 to X2: a shadow line at Y and a highlight line right under it, each a
// line width thick.
void DrawEtchedLine(TCanvas& Canvas, int X1, int X2, int Y);

// One-pixel frame: TopLeft along the top and left, BottomRight along the right and bottom (the
// two odd corners belong to BottomRight, as the platform draws it). R shrinks by one pixel.
void DrawFrameEdge(TCanvas& Canvas, TRect& R, TColor TopLeft, TColor BottomRight);

// The two-pixel raised edge of a push button (white, light / dark, grey) or of scroll-bar
// parts and window frames (light, white / dark, grey). R shrinks by two pixels.
void DrawButtonEdge(TCanvas& Canvas, TRect& R);
void DrawRaisedEdge(TCanvas& Canvas, TRect& R);
// The two-pixel sunken edge of edit fields and memos (grey, dark / white, light).
void DrawSunkenEdge(TCanvas& Canvas, TRect& R);

enum TButtonFaceState { bfNormal, bfDefault, bfPressed };
// A whole push button's frame and face in R: raised; with an extra black frame when it is the
// default button; black frame and a grey inner line when pressed. Returns the face inside.
TRect DrawButtonFace(TCanvas& Canvas, const TRect& R, TButtonFaceState State);

// The dotted focus rectangle: every other pixel along the inside of R.
void DrawFocusRect(TCanvas& Canvas, const TRect& R, TColor Color = clBlack);

enum TArrowDirection { adUp, adDown, adLeft, adRight };
// The small solid triangle of a scroll-bar arrow, centred in R (7 by 4 pixels), moved by one
// pixel when pressed; disabled arrows are embossed.
void DrawArrowGlyph(TCanvas& Canvas, const TRect& R, TArrowDirection Direction, bool Enabled, bool Pressed);

// The diagonal ridges of a size grip in the bottom-right corner of R.
void DrawSizeGrip(TCanvas& Canvas, const TRect& R);

// A two-colour checkerboard (the scroll track). The pattern is aligned to the canvas's brush
// origin, so that neighbouring fills join seamlessly, and a window painted in bands shows it as
// one whole paint would.
void FillChecker(TCanvas& Canvas, const TRect& R, TColor Even, TColor Odd);

// Text drawn as disabled: white one pixel down and right, grey on top. Uses the canvas's font;
// the brush is left clear. Mnemonic captions go through DrawMnemonicText when Mnemonic is set.
void DrawEmbossedText(TCanvas& Canvas, int X, int Y, const std::string& Text, bool Mnemonic);
