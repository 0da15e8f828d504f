/*
 * Draws menu captions, edges and small glyphs directly on the caller's canvas. Captions pass from
 * DrawMenuCaption to CaptionIn; both edge functions pass through Edge, which fills four one-pixel
 * strips with HLine and VLine. Brush settings are put back afterwards, but the canvas keeps the
 * menu font and the last caption colour.
 */
#include "toolkit/widgets/MenuBarLook.h"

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

static void HLine(TCanvas& Canvas, int X1, int X2, int Y, TColor Color) {
  Canvas.Brush().Color = Color;
  Canvas.FillRect({X1, Y, X2, Y + 1});
}

static void VLine(TCanvas& Canvas, int X, int Y1, int Y2, TColor Color) {
  Canvas.Brush().Color = Color;
  Canvas.FillRect({X, Y1, X + 1, Y2});
}

// Top and left in TopLeft, bottom and right in BottomRight; the bottom-left and top-right
// corners belong to the bottom and right sides, as the platform draws its edges.
static void Edge(TCanvas& Canvas, const TRect& R, TColor TopLeft, TColor BottomRight) {
  if (R.IsEmpty()) return;
  const TBrushStyle OldStyle = Canvas.Brush().Style;
  const TColor OldColor = Canvas.Brush().Color;
  Canvas.Brush().Style = bsSolid;
  // For R = {0, 0, 10, 5} the top covers x 0 to 8 and the left y 0 to 3; the bottom covers x 0 to
  // 9 and the right y 0 to 4.
  HLine(Canvas, R.Left, R.Right - 1, R.Top, TopLeft);
  VLine(Canvas, R.Left, R.Top, R.Bottom - 1, TopLeft);
  HLine(Canvas, R.Left, R.Right, R.Bottom - 1, BottomRight);
  VLine(Canvas, R.Right - 1, R.Top, R.Bottom, BottomRight);
  Canvas.Brush().Style = OldStyle;
  Canvas.Brush().Color = OldColor;
}

void DrawThinEdge(TCanvas& Canvas, const TRect& R, bool Raised) {
  if (Raised) Edge(Canvas, R, clBtnHighlight, clBtnShadow);
  else Edge(Canvas, R, clBtnShadow, clBtnHighlight);
}

void DrawRaisedFrame(TCanvas& Canvas, const TRect& R) {
  Edge(Canvas, R, cl3DLight, cl3DDkShadow);
  Edge(Canvas, {R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1}, clBtnHighlight, clBtnShadow);
}

void DrawCheckMark(TCanvas& Canvas, int X, int Y, TColor Color) {
  // The tick of the classic menus, three pixels thick.
  static const char* const Rows[7] = {
      "......#",
      ".....##",
      "#...###",
      "##.###.",
      "#####..",
      ".###...",
      "..#....",
  };
  for (int Row = 0; Row < 7; ++Row)
    for (int Col = 0; Col < 7; ++Col)
      if (Rows[Row][Col] == '#') Canvas.SetPixel(X + Col, Y + Row, Color);
}

void DrawSubmenuArrow(TCanvas& Canvas, int X, int Y, TColor Color) {
  // Column Col runs from row Col to row 6 - Col: 7, 5, 3, then 1 pixel, with the tip at (X + 3, Y
  // + 3).
  for (int Col = 0; Col < 4; ++Col)
    for (int Row = Col; Row < 7 - Col; ++Row) Canvas.SetPixel(X + Col, Y + Row, Color);
}
