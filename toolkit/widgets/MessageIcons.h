// The four message-box icons of the classic desktop, drawn pixel by pixel rather than loaded:
// warning (yellow triangle, black '!'), error (red disc, white cross), question and information
// (white speech bubble with a blue '?' or 'i'). Hard edges, no smoothing, 32 by 32 pixels.
#pragma once
#include <cstdint>

#include "toolkit/graphics/Canvas.h"

constexpr int MessageIconSize = 32;

// The icon for the MB_ICON... bits of Flags (other bits are ignored) with its top-left corner at
// (X, Y) of the canvas; nothing for flags without an icon. Pixels outside the shape are left.
void DrawMessageIcon(TCanvas& Canvas, int X, int Y, uint32_t Flags);
// Whether Flags ask for one of the four icons.
bool HasMessageIcon(uint32_t Flags);
