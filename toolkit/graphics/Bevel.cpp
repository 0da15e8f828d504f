#include "toolkit/graphics/Bevel.h"

#include <algorithm>
#include <cmath>

#include "toolkit/graphics/MnemonicText.h"

namespace {

void Fill(TCanvas& C, const TRect& R, TColor Color) {
  C.Brush().Style = bsSolid;
  C.Brush().Color = Color;
  C.FillRect(R);
}

void FillDevice(TCanvas& C, const TRect& D, TColor Color) {
  C.Brush().Style = bsSolid;
  C.Brush().Color = Color;
  C.FillDeviceRect(D);
}

// The Depth-th one-pixel frame inside Outer (0: along its edges). Scaled, the frames of an edge
// are nested a line width apart from the outer device edges, so that their lines touch; what is
// left of the logical ring beyond the last line shows what was painted beneath.
void FrameAt(TCanvas& C, const TRect& Outer, int Depth, TColor TopLeft, TColor BottomRight) {
  const int T = C.Scale().LineWidth();
  const TRect O = C.DeviceRect(Outer);
  const TRect D{O.Left + Depth * T, O.Top + Depth * T, O.Right - Depth * T, O.Bottom - Depth * T};
  if (D.IsEmpty()) return;
  FillDevice(C, {D.Left, D.Top, D.Right - T, D.Top + T}, TopLeft);
  FillDevice(C, {D.Left, D.Top, D.Left + T, D.Bottom - T}, TopLeft);
  FillDevice(C, {D.Right - T, D.Top, D.Right, D.Bottom}, BottomRight);
  FillDevice(C, {D.Left, D.Bottom - T, D.Right, D.Bottom}, BottomRight);
}

TRect Shrunk(const TRect& R, int N) { return {R.Left + N, R.Top + N, R.Right - N, R.Bottom - N}; }

// A two-line edge: the outer frame, then the inner one.
void TwoLineEdge(TCanvas& C, TRect& R, TColor OuterTopLeft, TColor OuterBottomRight, TColor InnerTopLeft,
                 TColor InnerBottomRight) {
  if (R.IsEmpty()) return;
  FrameAt(C, R, 0, OuterTopLeft, OuterBottomRight);
  if (!Shrunk(R, 1).IsEmpty()) FrameAt(C, R, 1, InnerTopLeft, InnerBottomRight);
  R = Shrunk(R, 2);
}

}  // namespace

void DrawFrameAt(TCanvas& Canvas, const TRect& Outer, int Depth, TColor TopLeft, TColor BottomRight) {
  if (!Shrunk(Outer, Depth).IsEmpty()) FrameAt(Canvas, Outer, Depth, TopLeft, BottomRight);
}

void DrawEtchedLine(TCanvas& Canvas, int X1, int X2, int Y) {
  const int T = Canvas.Scale().LineWidth();
  const int Left = Canvas.DeviceX(X1), Right = Canvas.DeviceX(X2), Top = Canvas.DeviceY(Y);
  FillDevice(Canvas, {Left, Top, Right, Top + T}, clBtnShadow);
  FillDevice(Canvas, {Left, Top + T, Right, Top + 2 * T}, clBtnHighlight);
}

void DrawFrameEdge(TCanvas& Canvas, TRect& R, TColor TopLeft, TColor BottomRight) {
  if (R.IsEmpty()) return;
  FrameAt(Canvas, R, 0, TopLeft, BottomRight);
  R = Shrunk(R, 1);
}

void DrawButtonEdge(TCanvas& Canvas, TRect& R) {
  TwoLineEdge(Canvas, R, clBtnHighlight, cl3DDkShadow, cl3DLight, clBtnShadow);
}

void DrawRaisedEdge(TCanvas& Canvas, TRect& R) {
  TwoLineEdge(Canvas, R, cl3DLight, cl3DDkShadow, clBtnHighlight, clBtnShadow);
}

void DrawSunkenEdge(TCanvas& Canvas, TRect& R) {
  TwoLineEdge(Canvas, R, clBtnShadow, clBtnHighlight, cl3DDkShadow, cl3DLight);
}

TRect DrawButtonFace(TCanvas& Canvas, const TRect& Bounds, TButtonFaceState State) {
  if (Bounds.IsEmpty()) return Bounds;
  // The face first, the frames over it: scaled, the face shows between the lines and the
  // caption's area.
  Fill(Canvas, Bounds, clBtnFace);
  int Depth = 0;
  auto Frame = [&](TColor TopLeft, TColor BottomRight) {
    if (!Shrunk(Bounds, Depth).IsEmpty()) FrameAt(Canvas, Bounds, Depth, TopLeft, BottomRight);
    ++Depth;
  };
  if (State == bfDefault || State == bfPressed) Frame(clBlack, clBlack);
  if (State == bfPressed) {
    Frame(clBtnShadow, clBtnShadow);
  } else {
    Frame(clBtnHighlight, cl3DDkShadow);
    Frame(cl3DLight, clBtnShadow);
  }
  return Shrunk(Bounds, Depth);
}

void DrawFocusRect(TCanvas& Canvas, const TRect& R, TColor Color) {
  if (R.IsEmpty()) return;
  if (!Canvas.Scale().Identity()) {
    // Dots of one device pixel along a frame one line wide, in the phase of the whole surface.
    const TRect D = Canvas.DeviceRect(R);
    const int T = std::min({Canvas.Scale().LineWidth(), D.Width(), D.Height()});
    const TPoint Shift = Canvas.Mapping().DeviceShift;
    const TRect Clip = Canvas.DeviceClip().Intersect(D);
    auto Dot = [&](int X, int Y) {
      if (((X + Shift.X + Y + Shift.Y) & 1) == 0 && Clip.Contains({X, Y})) Canvas.SetDevicePixel(X, Y, Color);
    };
    for (int Y = D.Top; Y < D.Bottom; ++Y) {
      const bool Edge = Y < D.Top + T || Y >= D.Bottom - T;
      for (int X = D.Left; X < D.Right; ++X)
        if (Edge || X < D.Left + T || X >= D.Right - T) Dot(X, Y);
    }
    return;
  }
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
  if (!Canvas.Scale().Identity()) {
    // At device resolution: the same triangle, its base the glyph box's full side and its tip
    // half a logical pixel wide, filled row by row of device pixels.
    const double S = Canvas.Scale().Factor;
    const int T = Canvas.Scale().LineWidth();
    auto Smooth = [&](int Shift, TColor Color) {
      const TRect Box = Canvas.DeviceRect(Bounds(X0, Y0, BoxW, BoxH)).Offset(Shift, Shift);
      const bool Forward = Direction == adDown || Direction == adRight;
      const int Length = Vertical ? Box.Height() : Box.Width();
      const double Middle = Vertical ? (Box.Left + Box.Right) / 2.0 : (Box.Top + Box.Bottom) / 2.0;
      for (int I = 0; I < Length; ++I) {
        // Distance from the base in logical pixels, at the middle of this device line.
        const double V = (I + 0.5) / S;
        const double Half = std::min(3.5, 4 - V) * S;  // never wider than the box
        const int From = int(std::floor(Middle - Half + 0.5)), To = int(std::floor(Middle + Half + 0.5));
        const int Along = Forward ? I : Length - 1 - I;
        const TRect Line = Vertical ? TRect{From, Box.Top + Along, To, Box.Top + Along + 1}
                                    : TRect{Box.Left + Along, From, Box.Left + Along + 1, To};
        FillDevice(Canvas, Line, Color);
      }
    };
    if (Enabled) {
      Smooth(0, clBtnText);
    } else {
      Smooth(T, clBtnHighlight);
      Smooth(0, clBtnShadow);
    }
    return;
  }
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
  if (!Canvas.Scale().Identity()) {
    // The same ridges at device resolution: the distance is measured in logical pixels from
    // the corner pixel's middle, so every ridge is its logical width and its edge a clean
    // diagonal of device pixels.
    const double S = Canvas.Scale().Factor;
    const TRect D = Canvas.DeviceRect(R);
    const int N = int(std::ceil(Size * S));
    const TRect Clip = Canvas.DeviceClip();
    for (int J = 0; J < N; ++J)
      for (int I = 0; I < N; ++I) {
        const int X = D.Right - 1 - I, Y = D.Bottom - 1 - J;
        if (!Clip.Contains({X, Y}) || X < D.Left || Y < D.Top) continue;
        const int Dist = int(std::floor((I + J + 1) / S - 0.5 + 1e-9));
        if (Dist <= 0 || Dist >= Size) continue;
        const int Phase = Dist % 4;
        if (Phase != 0) Canvas.SetDevicePixel(X, Y, Phase == 3 ? clBtnHighlight : clBtnShadow);
      }
    return;
  }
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
  if (!Canvas.Scale().Identity()) {
    // A checker of device pixels, in the phase of the brush origin's device pixel.
    const TRect Area = Canvas.DeviceRect(R).Intersect(Canvas.DeviceClip());
    const TRect B = Canvas.DeviceRect(Bounds(Canvas.BrushOrigin().X - Canvas.Origin().X,
                                             Canvas.BrushOrigin().Y - Canvas.Origin().Y, 0, 0));
    for (int Y = Area.Top; Y < Area.Bottom; ++Y)
      for (int X = Area.Left; X < Area.Right; ++X)
        Canvas.SetDevicePixel(X, Y, ((X - B.Left + Y - B.Top) & 1) ? Odd : Even);
    return;
  }
  const TRect Area = R.Intersect(Canvas.ClipRect());
  // The phase counts from the brush origin: the same on every band of a window.
  const TPoint O = Canvas.Origin(), B = Canvas.BrushOrigin();
  const int Shift = O.X - B.X + O.Y - B.Y;
  for (int Y = Area.Top; Y < Area.Bottom; ++Y)
    for (int X = Area.Left; X < Area.Right; ++X) Canvas.SetPixel(X, Y, ((X + Y + Shift) & 1) ? Odd : Even);
}

void DrawEmbossedText(TCanvas& Canvas, int X, int Y, const std::string& Text, bool Mnemonic) {
  const TColor Saved = Canvas.Font().Color();
  // With a solid brush the second pass could paint its background over the white copy.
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
