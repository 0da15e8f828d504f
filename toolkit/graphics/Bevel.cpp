#include "toolkit/graphics/Bevel.h"

#include "toolkit/graphics/MnemonicText.h"

namespace {

void Fill(TCanvas& C, const TRect& R, TColor Color) {
  C.Brush().Style = bsSolid;
  C.Brush().Color = Color;
  C.FillRect(R);
}

}  // namespace

void DrawFrameEdge(TCanvas& Canvas, TRect& R, TColor TopLeft, TColor BottomRight) {
  if (R.IsEmpty()) return;
  Fill(Canvas, {R.Left, R.Top, R.Right - 1, R.Top + 1}, TopLeft);
  Fill(Canvas, {R.Left, R.Top, R.Left + 1, R.Bottom - 1}, TopLeft);
  Fill(Canvas, {R.Right - 1, R.Top, R.Right, R.Bottom}, BottomRight);
  Fill(Canvas, {R.Left, R.Bottom - 1, R.Right, R.Bottom}, BottomRight);
  R = {R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1};
}

void DrawButtonEdge(TCanvas& Canvas, TRect& R) {
  DrawFrameEdge(Canvas, R, clBtnHighlight, cl3DDkShadow);
  DrawFrameEdge(Canvas, R, cl3DLight, clBtnShadow);
}

void DrawRaisedEdge(TCanvas& Canvas, TRect& R) {
  DrawFrameEdge(Canvas, R, cl3DLight, cl3DDkShadow);
  DrawFrameEdge(Canvas, R, clBtnHighlight, clBtnShadow);
}

void DrawSunkenEdge(TCanvas& Canvas, TRect& R) {
  DrawFrameEdge(Canvas, R, clBtnShadow, clBtnHighlight);
  DrawFrameEdge(Canvas, R, cl3DDkShadow, cl3DLight);
}

TRect DrawButtonFace(TCanvas& Canvas, const TRect& Bounds, TButtonFaceState State) {
  TRect R = Bounds;
  if (State == bfDefault || State == bfPressed) DrawFrameEdge(Canvas, R, clBlack, clBlack);
  if (State == bfPressed) DrawFrameEdge(Canvas, R, clBtnShadow, clBtnShadow);
  else DrawButtonEdge(Canvas, R);
  Fill(Canvas, R, clBtnFace);
  return R;
}

void DrawFocusRect(TCanvas& Canvas, const TRect& R, TColor Color) {
  if (R.IsEmpty()) return;
  // The dots keep their phase on every side, as a checkered brush would lay them.
  auto Dot = [&](int X, int Y) {
    if (((X + Y) & 1) == 0) Canvas.SetPixel(X, Y, Color);
  };
  for (int X = R.Left; X < R.Right; ++X) {
    Dot(X, R.Top);
    Dot(X, R.Bottom - 1);
  }
  for (int Y = R.Top + 1; Y < R.Bottom - 1; ++Y) {
    Dot(R.Left, Y);
    Dot(R.Right - 1, Y);
  }
}

void DrawArrowGlyph(TCanvas& Canvas, const TRect& R, TArrowDirection Direction, bool Enabled, bool Pressed) {
  const bool Vertical = Direction == adUp || Direction == adDown;
  // The glyph box: 7 across the arrow's base, 4 along its direction.
  const int BoxW = Vertical ? 7 : 4, BoxH = Vertical ? 4 : 7;
  int X0 = R.Left + (R.Width() - BoxW) / 2, Y0 = R.Top + (R.Height() - BoxH) / 2;
  if (Pressed) {
    ++X0;
    ++Y0;
  }
  auto Triangle = [&](int DX, int DY, TColor Color) {
    for (int Row = 0; Row < 4; ++Row) {
      // Row 0 is the base (7 wide), row 3 the tip (1 wide).
      const int Half = 3 - Row;
      for (int K = -Half; K <= Half; ++K) {
        int X = 0, Y = 0;
        switch (Direction) {
          case adDown: X = 3 + K; Y = Row; break;
          case adUp: X = 3 + K; Y = 3 - Row; break;
          case adRight: X = Row; Y = 3 + K; break;
          case adLeft: X = 3 - Row; Y = 3 + K; break;
        }
        Canvas.SetPixel(X0 + X + DX, Y0 + Y + DY, Color);
      }
    }
  };
  if (Enabled) {
    Triangle(0, 0, clBtnText);
  } else {
    Triangle(1, 1, clBtnHighlight);
    Triangle(0, 0, clBtnShadow);
  }
}

void DrawSizeGrip(TCanvas& Canvas, const TRect& R) {
  // Three ridges across the corner, each a white line above two grey ones, counted by the
  // distance from the corner pixel.
  constexpr int Size = 12;
  for (int J = 0; J < Size; ++J)
    for (int I = 0; I < Size; ++I) {
      const int D = I + J;  // 0 at the bottom-right pixel
      if (D == 0 || D >= Size) continue;
      const int Phase = D % 4;
      if (Phase == 0) continue;
      Canvas.SetPixel(R.Right - 1 - I, R.Bottom - 1 - J, Phase == 3 ? clBtnHighlight : clBtnShadow);
    }
}

void FillChecker(TCanvas& Canvas, const TRect& R, TColor Even, TColor Odd) {
  const TRect Area = R.Intersect(Canvas.ClipRect());
  // The phase counts from the brush origin: the same on every band of a window.
  const TPoint O = Canvas.Origin(), B = Canvas.BrushOrigin();
  const int Shift = O.X - B.X + O.Y - B.Y;
  for (int Y = Area.Top; Y < Area.Bottom; ++Y)
    for (int X = Area.Left; X < Area.Right; ++X) Canvas.SetPixel(X, Y, ((X + Y + Shift) & 1) ? Odd : Even);
}

void DrawEmbossedText(TCanvas& Canvas, int X, int Y, const std::string& Text, bool Mnemonic) {
  const TColor Saved = Canvas.Font().Color();
  Canvas.Brush().Style = bsClear;
  auto Draw = [&](int DX, int DY, TColor Color) {
    Canvas.Font().SetColor(Color);
    if (Mnemonic) DrawMnemonicText(Canvas, X + DX, Y + DY, Text, true);
    else Canvas.TextOut(X + DX, Y + DY, Text);
  };
  Draw(1, 1, clBtnHighlight);
  Draw(0, 0, clBtnShadow);
  Canvas.Font().SetColor(Saved);
}
