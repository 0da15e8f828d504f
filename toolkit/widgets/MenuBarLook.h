// MenuBarLook: the classic look shared by the menu bar and its drop-downs: their metrics at
// 96 dpi, the menu font, and the small drawing jobs both need (captions in their states,
// one-pixel 3-D edges, the check mark and the submenu arrow).
#pragma once
#include <string>

#include "toolkit/core/Types.h"
#include "toolkit/graphics/Canvas.h"

class TFont;

namespace MenuLook {
constexpr int BarItemPadding = 7;   // each side of a heading's caption in the bar
constexpr int EntryHeight = 17;     // one entry of a drop-down
constexpr int SeparatorHeight = 8;
constexpr int DropDownFrame = 3;    // raised 3-D edge (2) and one pixel of menu colour
constexpr int CheckColumn = 18;     // left of an entry's caption: room for the check mark
constexpr int ArrowColumn = 18;     // right of the widest caption: room for a submenu arrow
}  // namespace MenuLook

// The menu font: MS Sans Serif 8 pt (11 pixels), in the menu text colour.
const TFont& MenuFont();

enum TMenuCaptionState { mcsNormal, mcsDisabled, mcsHighlighted, mcsHighlightedDisabled };

// Draws Caption (with its mnemonic underlined) with the top-left of its text at (X, Y) on a
// background already painted: black; grey embossed when disabled; highlight text when
// highlighted; grey on the highlight when both.
void DrawMenuCaption(TCanvas& Canvas, int X, int Y, const std::string& Caption, TMenuCaptionState State);

// A one-pixel edge round R: raised (light top-left, shadow bottom-right) or sunken.
void DrawThinEdge(TCanvas& Canvas, const TRect& R, bool Raised);
// The two-pixel raised edge of a popup window round R.
void DrawRaisedFrame(TCanvas& Canvas, const TRect& R);
// The classic 7 by 7 check mark with its top-left at (X, Y).
void DrawCheckMark(TCanvas& Canvas, int X, int Y, TColor Color);
// A small arrow pointing right (4 wide, 7 high) with its top-left at (X, Y).
void DrawSubmenuArrow(TCanvas& Canvas, int X, int Y, TColor Color);
