// The program's icon: one artwork from which come the files of the desktop entry (a PNG in each
// hicolor size and an SVG) and the images every window of the program carries.
#pragma once
#include <array>

#include "toolkit/display/IconList.h"
#include "toolkit/graphics/VectorArtwork.h"

// The sizes panels, menus and window switchers use, in pixels.
inline constexpr std::array<int, 7> ProgramIconSizes = {16, 24, 32, 48, 64, 128, 256};

// The artwork, on a square of 16 units: each unit one pixel of the smallest size.
const TVectorArtwork& ProgramIconArtwork();
// The icon in every size above, smallest first, for the display.
TIconList DrawProgramIcon();
