#include "toolkit/widgets/MenuBarLook.h"

#include <cmath>

#include "toolkit/graphics/Bevel.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/graphics/MnemonicText.h"

const TFont& MenuFont() {
  static TFont Font;
  // The lambda runs once, on the first call; later calls return the same font, already set up. A
  // negative height measures the characters without their leading: 8 pt at 96 dpi is 8 * 96 / 72 =
  // 10.7, rounded to 11.
  static const bool Ready = [] {
    Font.SetName("MS Sans Serif");
    Font.SetHeight(-11);
    Font.SetColor(clMenuText);
    return true;
  }();
  (void)Ready;
  return Font;
}

static void CaptionIn(TCanvas& Canvas, int X, int Y, const std::string& Caption, TColor Color) {
  Canvas.Font().SetColor(Color);
  DrawMnemonicText(Canvas, X, Y, Caption, true);
}

void DrawMenuCaption(TCanvas& Canvas, int X, int Y, const std::string& Caption, TMenuCaptionState State) {
  Canvas.Font().Assign(MenuFont());
  const TBrushStyle OldStyle = Canvas.Brush().Style;
  // With a solid brush the text would fill its own background, and the second pass of a disabled
  // caption would wipe out the white copy beneath it.
  Canvas.Brush().Style = bsClear;
  switch (State) {
    case mcsNormal: CaptionIn(Canvas, X, Y, Caption, clMenuText); break;
    case mcsHighlighted: CaptionIn(Canvas, X, Y, Caption, clHighlightText); break;
    case mcsHighlightedDisabled: CaptionIn(Canvas, X, Y, Caption, clGrayText); break;
    case mcsDisabled:
      // Engraved: a white copy one pixel down and right, the shadow-coloured text over it.
      CaptionIn(Canvas, X + 1, Y + 1, Caption, clBtnHighlight);
      CaptionIn(Canvas, X, Y, Caption, clBtnShadow);
      break;
  }
  Canvas.Brush().Style = OldStyle;
}

// Top and left in TopLeft, bottom and right in BottomRight; the bottom-left and top-right
// corners belong to the bottom and right sides, as the platform draws its edges. The brush is
// left as it was.
static void Edge(TCanvas& Canvas, const TRect& R, int Depth, TColor TopLeft, TColor BottomRight) {
  const TBrush Old = Canvas.Brush();
  DrawFrameAt(Canvas, R, Depth, TopLeft, BottomRight);
  Canvas.Brush() = Old;
}

void DrawThinEdge(TCanvas& Canvas, const TRect& R, bool Raised) {
  if (Raised) Edge(Canvas, R, 0, clBtnHighlight, clBtnShadow);
  else Edge(Canvas, R, 0, clBtnShadow, clBtnHighlight);
}

void DrawRaisedFrame(TCanvas& Canvas, const TRect& R) {
  Edge(Canvas, R, 0, cl3DLight, cl3DDkShadow);
  Edge(Canvas, R, 1, clBtnHighlight, clBtnShadow);
}

// Both glyphs are shapes asked at the middle of every device pixel, so that a high-density
// screen gets them at its resolution. At 96 dpi they are the classic pixels.
void DrawCheckMark(TCanvas& Canvas, int X, int Y, TColor Color) {
  // The tick of the classic menus, three pixels thick: a column of three under a top edge that
  // falls from row 2 at the left to row 4 at x = 2.5 and rises to row 0 at the right.
  //   ......#
  //   .....##
  //   #...###
  //   ##.###.
  //   #####..
  //   .###...
  //   ..#....
  Canvas.PaintShape(Bounds(X, Y, 7, 7), [Color](double PX, double PY) {
    const double Top = PX <= 2.5 ? 1.5 + PX : 6.5 - PX;
    return PY >= Top && PY < Top + 3 ? Color : clNone;
  });
}

void DrawSubmenuArrow(TCanvas& Canvas, int X, int Y, TColor Color) {
  // Pointing right: seven pixels high at its base, one at its tip, four long.
  Canvas.PaintShape(Bounds(X, Y, 4, 7), [Color](double PX, double PY) {
    return std::fabs(PY - 3.5) < 4 - PX ? Color : clNone;
  });
}
