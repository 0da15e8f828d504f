#include "toolkit/graphics/Canvas.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Graphic.h"

static uint32_t ToPixel(TColor C) {
  C = ColorToRGB(C);
  return uint32_t(GetBValue(C)) | (uint32_t(GetGValue(C)) << 8) | (uint32_t(GetRValue(C)) << 16);
}

TCanvas::TCanvas(TBitmap* Target) : FTarget(Target) {}

void TCanvas::SetTarget(TBitmap* Value) {
  FTarget = Value;
  FHasClip = false;
}

TRect TCanvas::TargetClip() const {
  if (!FTarget) return {};
  TRect Whole{0, 0, FTarget->Width(), FTarget->Height()};
  return FHasClip ? Whole.Intersect(FClip) : Whole;
}

void TCanvas::SetScale(const TDeviceScale& Value, TPoint TargetAt) {
  FScale = Value;
  FTargetAt = TargetAt;
  FTargetDevice = FScale.Point(TargetAt);
}

TRect TCanvas::ClipRect() const {
  const TRect D = TargetClip();
  if (FScale.Identity()) return D.Offset(-FOrigin.X, -FOrigin.Y);
  // Rounded among the device pixels of the whole surface, as every edge is.
  return FScale.CoveringLogical(D.Offset(FTargetDevice.X, FTargetDevice.Y))
      .Offset(-FTargetAt.X - FOrigin.X, -FTargetAt.Y - FOrigin.Y);
}

TPoint TCanvas::LogicalPoint(TPoint Device) const {
  const TPoint L = FScale.LogicalOf(TPoint{Device.X + FTargetDevice.X, Device.Y + FTargetDevice.Y});
  return {L.X - FTargetAt.X - FOrigin.X, L.Y - FTargetAt.Y - FOrigin.Y};
}

void TCanvas::IntersectClip(const TRect& R) {
  FClip = TargetClip().Intersect(DeviceRect(R));
  FHasClip = true;
}

void TCanvas::ResetClip() { FHasClip = false; }

void TCanvas::Save() {
  FStack.push_back({FPen, FBrush, std::make_unique<TFont>(), FOrigin, FClip, FHasClip});
  FStack.back().Font->Assign(FFont);
}

void TCanvas::Restore() {
  if (FStack.empty()) return;
  const TState& S = FStack.back();
  FPen = S.Pen;
  FBrush = S.Brush;
  FFont.Assign(*S.Font);
  FOrigin = S.Origin;
  FClip = S.Clip;
  FHasClip = S.HasClip;
  FStack.pop_back();
}

static void Fill(TBitmap& B, const TRect& R, uint32_t P) {
  // The first row pixel by pixel, the others copied from it: a copy moves many pixels a step.
  uint32_t* First = B.Pixels() + size_t(R.Top) * B.Width() + R.Left;
  std::fill_n(First, R.Width(), P);
  for (int Y = R.Top + 1; Y < R.Bottom; ++Y) std::memcpy(B.Pixels() + size_t(Y) * B.Width() + R.Left, First, size_t(R.Width()) * 4);
}

void TCanvas::FillDeviceRect(const TRect& DeviceR) {
  if (!FTarget || FBrush.Style == bsClear) return;
  const TRect T = DeviceR.Intersect(TargetClip());
  if (!T.IsEmpty()) Fill(*FTarget, T, ToPixel(FBrush.Color));
}

void TCanvas::FillRect(const TRect& R) { FillDeviceRect(DeviceRect(R)); }

void TCanvas::PaintShape(const TRect& Box, const std::function<TColor(double X, double Y)>& ColourAt) {
  if (!FTarget) return;
  const TRect D = DeviceRect(Box);
  const TRect Area = D.Intersect(TargetClip());
  const double S = FScale.Factor;
  for (int Y = Area.Top; Y < Area.Bottom; ++Y) {
    const double LY = (Y - D.Top + 0.5) / S;
    uint32_t* Row = FTarget->Pixels() + size_t(Y) * FTarget->Width();
    for (int X = Area.Left; X < Area.Right; ++X) {
      const TColor C = ColourAt((X - D.Left + 0.5) / S, LY);
      if (C != clNone) Row[X] = ToPixel(C);
    }
  }
}

void TCanvas::FillLine(const TRect& R) {
  TRect D = DeviceRect(R);
  const int W = FScale.LineWidth();
  if (R.Width() == 1) D.Right = std::min(D.Right, D.Left + W);
  else if (R.Height() == 1) D.Bottom = std::min(D.Bottom, D.Top + W);
  FillDeviceRect(D);
}

void TCanvas::SetDevicePixel(int X, int Y, TColor Color) {
  if (FTarget && TargetClip().Contains({X, Y})) FTarget->Pixels()[size_t(Y) * FTarget->Width() + X] = ToPixel(Color);
}

// The frame runs along the inside of the rectangle's device edges, one line thick on every side.
void TCanvas::FrameRect(const TRect& R) {
  if (!FTarget || R.IsEmpty()) return;
  const TRect D = DeviceRect(R);
  const int T = FScale.LineWidth();
  TBrushStyle Saved = FBrush.Style;
  FBrush.Style = bsSolid;
  FillDeviceRect({D.Left, D.Top, D.Right, std::min(D.Bottom, D.Top + T)});
  FillDeviceRect({D.Left, std::max(D.Top, D.Bottom - T), D.Right, D.Bottom});
  FillDeviceRect({D.Left, D.Top, std::min(D.Right, D.Left + T), D.Bottom});
  FillDeviceRect({std::max(D.Left, D.Right - T), D.Top, D.Right, D.Bottom});
  FBrush.Style = Saved;
}

void TCanvas::FillSquare(int X, int Y) {
  TBrush Saved = FBrush;
  FBrush = {FPen.Color, bsSolid};
  FillRect(Bounds(X, Y, FPen.Width, FPen.Width));
  FBrush = Saved;
}

// A logical pixel is its whole device cell.
void TCanvas::SetPixel(int X, int Y, TColor Color) {
  if (!FTarget) return;
  if (!FScale.Identity()) {
    TBrush Saved = FBrush;
    FBrush = {Color, bsSolid};
    FillRect(Bounds(X, Y, 1, 1));
    FBrush = Saved;
    return;
  }
  TPoint P{X + FOrigin.X, Y + FOrigin.Y};
  if (TargetClip().Contains(P)) FTarget->Pixels()[size_t(P.Y) * FTarget->Width() + P.X] = ToPixel(Color);
}

// The first device pixel of the logical pixel's cell.
TColor TCanvas::GetPixel(int X, int Y) const {
  if (!FTarget) return clNone;
  return FTarget->GetPixel(DeviceX(X), DeviceY(Y));
}

// Pixels of a pen stroke: solid, or the classic dash patterns counted along the stroke.
static bool PenDrawsAt(const TPen& Pen, int Step) {
  if (Pen.Width > 1) return Pen.Style != psClear;
  switch (Pen.Style) {
    case psSolid: return true;
    case psDash: return Step % 24 < 18;
    case psDot: return Step % 6 < 3;
    case psDashDot: { int S = Step % 24; return S < 9 || (S >= 15 && S < 18); }
    case psClear: return false;
  }
  return true;
}

void TCanvas::MoveTo(int X, int Y) { FPenPos = {X, Y}; }

void TCanvas::Stroke(TPoint From, TPoint To, int& Step) {
  int X0 = From.X, Y0 = From.Y, X = To.X, Y = To.Y;
  int DX = std::abs(X - X0), DY = -std::abs(Y - Y0);
  int SX = X0 < X ? 1 : -1, SY = Y0 < Y ? 1 : -1, Err = DX + DY;
  int Half = (FPen.Width - 1) / 2;
  for (; !(X0 == X && Y0 == Y); ++Step) {
    if (PenDrawsAt(FPen, Step)) {
      if (FPen.Width == 1) SetPixel(X0, Y0, FPen.Color);
      else FillSquare(X0 - Half, Y0 - Half);
    }
    int E2 = 2 * Err;
    if (E2 >= DY) { Err += DY; X0 += SX; }
    if (E2 <= DX) { Err += DX; Y0 += SY; }
  }
}

void TCanvas::DeviceStroke(TPoint From, TPoint To, int& Step) {
  int X0 = From.X, Y0 = From.Y, X = To.X, Y = To.Y;
  int DX = std::abs(X - X0), DY = -std::abs(Y - Y0);
  int SX = X0 < X ? 1 : -1, SY = Y0 < Y ? 1 : -1, Err = DX + DY;
  const int W = LineWidth();
  const int Half = FPen.Width > 1 ? FScale.LineWidth((FPen.Width - 1) / 2) : 0;
  TBrush Saved = FBrush;
  FBrush = {FPen.Color, bsSolid};
  for (int DeviceStep = 0; !(X0 == X && Y0 == Y); ++DeviceStep) {
    if (PenDrawsAt(FPen, Step + int(DeviceStep / FScale.Factor))) FillDeviceRect(Bounds(X0 - Half, Y0 - Half, W, W));
    int E2 = 2 * Err;
    if (E2 >= DY) { Err += DY; X0 += SX; }
    if (E2 <= DX) { Err += DX; Y0 += SY; }
  }
  FBrush = Saved;
  Step += int(std::max(std::abs(To.X - From.X), std::abs(To.Y - From.Y)) / FScale.Factor);
}

void TCanvas::ScaledStroke(TPoint From, TPoint To, int& Step) {
  int X0 = From.X, Y0 = From.Y, X = To.X, Y = To.Y;
  int DX = std::abs(X - X0), DY = -std::abs(Y - Y0);
  int SX = X0 < X ? 1 : -1, SY = Y0 < Y ? 1 : -1, Err = DX + DY;
  const bool Across = DX >= -DY;  // mostly horizontal: whole cells along x, a line width down
  const int W = LineWidth();
  const int Half = (FPen.Width - 1) / 2;
  TBrush Saved = FBrush;
  FBrush = {FPen.Color, bsSolid};
  for (; !(X0 == X && Y0 == Y); ++Step) {
    if (PenDrawsAt(FPen, Step)) {
      const TRect Cell = DeviceRect(Bounds(X0 - Half, Y0 - Half, 1, 1));
      if (Across) FillDeviceRect({Cell.Left, Cell.Top, Cell.Right, Cell.Top + W});
      else FillDeviceRect({Cell.Left, Cell.Top, Cell.Left + W, Cell.Bottom});
    }
    int E2 = 2 * Err;
    if (E2 >= DY) { Err += DY; X0 += SX; }
    if (E2 <= DX) { Err += DX; Y0 += SY; }
  }
  FBrush = Saved;
}

// Lines leave out their last point, as the platform's do; each LineTo starts its dashes anew.
// Scaled, a line covers the device cells of the logical pixels it passes along its length, and
// a line width across it.
void TCanvas::LineTo(int X, int Y) {
  int Step = 0;
  if (FScale.Identity()) Stroke(FPenPos, {X, Y}, Step);
  else ScaledStroke(FPenPos, {X, Y}, Step);
  FPenPos = {X, Y};
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  if (X2 < X1) std::swap(X1, X2);
  if (Y2 < Y1) std::swap(Y1, Y2);
  if (FPen.Style == psClear) {
    if (FBrush.Style != bsClear) FillRect({X1, Y1, X2 - 1, Y2 - 1});
    return;
  }
  if (!FScale.Identity()) {
    // The outline hugs the rectangle's device edges; the fill takes all that lies inside it.
    const TRect D = DeviceRect({X1, Y1, X2, Y2});
    const int W = LineWidth();
    if (FBrush.Style != bsClear) FillDeviceRect({D.Left + W, D.Top + W, D.Right - W, D.Bottom - W});
    const TPoint TopLeft{D.Left, D.Top}, TopRight{std::max(D.Left, D.Right - W), D.Top},
        BottomRight{std::max(D.Left, D.Right - W), std::max(D.Top, D.Bottom - W)},
        BottomLeft{D.Left, std::max(D.Top, D.Bottom - W)};
    int Step = 0;
    DeviceStroke(TopLeft, TopRight, Step);
    DeviceStroke(TopRight, BottomRight, Step);
    DeviceStroke(BottomRight, BottomLeft, Step);
    DeviceStroke(BottomLeft, TopLeft, Step);
    if (TopLeft == BottomRight && PenDrawsAt(FPen, 0)) {
      TBrush Saved = FBrush;
      FBrush = {FPen.Color, bsSolid};
      FillDeviceRect(Bounds(D.Left, D.Top, W, W));
      FBrush = Saved;
    }
    return;
  }
  if (FBrush.Style != bsClear) FillRect({X1 + 1, Y1 + 1, X2 - 1, Y2 - 1});
  // The outline runs along the inside of the rectangle, clockwise from the top-left corner,
  // as one figure: the dash pattern goes on round the corners.
  int Step = 0;
  Stroke({X1, Y1}, {X2 - 1, Y1}, Step);
  Stroke({X2 - 1, Y1}, {X2 - 1, Y2 - 1}, Step);
  Stroke({X2 - 1, Y2 - 1}, {X1, Y2 - 1}, Step);
  Stroke({X1, Y2 - 1}, {X1, Y1}, Step);
  // A single pixel has no length to walk round.
  if (X2 - X1 == 1 && Y2 - Y1 == 1 && PenDrawsAt(FPen, 0)) SetPixel(X1, Y1, FPen.Color);
}

void TCanvas::Draw(int X, int Y, const TGraphic* Graphic) {
  if (Graphic && !Graphic->Empty()) Graphic->Draw(*this, Bounds(X, Y, Graphic->Width(), Graphic->Height()));
}

void TCanvas::StretchDraw(const TRect& Dest, const TGraphic* Graphic) {
  if (Graphic && !Graphic->Empty()) Graphic->Draw(*this, Dest);
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas& Source, const TRect& Src) {
  if (Dest.Width() == Src.Width() && Dest.Height() == Src.Height()) {
    BitBlt(*this, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), Source, Src.Left, Src.Top);
    return;
  }
  if (!FTarget || !Source.FTarget || Src.IsEmpty() || Dest.IsEmpty()) return;
  // Stretched: each target pixel takes the nearest source pixel; source pixels outside the
  // source's clip leave the target pixel as it was. Column sources are the same for every row.
  // Both sides in device pixels.
  const TRect DD = DeviceRect(Dest), SD = Source.DeviceRect(Src);
  if (DD.IsEmpty() || SD.IsEmpty()) return;
  const TRect T = DD.Intersect(TargetClip());
  if (T.IsEmpty()) return;
  const TRect SClip = Source.TargetClip();
  const TBitmap& SB = *Source.FTarget;
  std::vector<int> Columns(T.Width());
  for (int X = T.Left; X < T.Right; ++X)
    Columns[X - T.Left] = SD.Left + int((long long)(X - DD.Left) * SD.Width() / DD.Width());
  // Stretching within one bitmap (rare) reads from a copy, so no pixel is read after it was
  // written.
  std::vector<uint32_t> Copy;
  const uint32_t* SourcePixels = SB.Pixels();
  if (FTarget == Source.FTarget) {
    Copy.assign(SB.Pixels(), SB.Pixels() + size_t(SB.Width()) * SB.Height());
    SourcePixels = Copy.data();
  }
  for (int Y = T.Top; Y < T.Bottom; ++Y) {
    const int SY = SD.Top + int((long long)(Y - DD.Top) * SD.Height() / DD.Height());
    if (SY < SClip.Top || SY >= SClip.Bottom) continue;
    const uint32_t* In = SourcePixels + size_t(SY) * SB.Width();
    uint32_t* Out = FTarget->Pixels() + size_t(Y) * FTarget->Width() + T.Left;
    for (int I = 0; I < T.Width(); ++I)
      if (Columns[I] >= SClip.Left && Columns[I] < SClip.Right) Out[I] = In[Columns[I]];
  }
}

void BitBlt(TCanvas& Dest, int X, int Y, int W, int H, TCanvas& Src, int XSrc, int YSrc, uint32_t) {
  if (!Dest.FTarget || !Src.FTarget || W <= 0 || H <= 0) return;
  // Work in target coordinates; both the destination and the source rectangle are clipped.
  TRect D = Dest.DeviceRect(Bounds(X, Y, W, H));
  TRect S = Bounds(Src.DeviceX(XSrc), Src.DeviceY(YSrc), D.Width(), D.Height());
  TRect SV = S.Intersect(Src.TargetClip());
  if (SV.IsEmpty()) return;
  D = D.Intersect(SV.Offset(D.Left - S.Left, D.Top - S.Top)).Intersect(Dest.TargetClip());
  if (D.IsEmpty()) return;
  int DX = S.Left - Dest.DeviceX(X), DY = S.Top - Dest.DeviceY(Y);
  TBitmap& DB = *Dest.FTarget;
  const TBitmap& SB = *Src.FTarget;
  // Within one bitmap, rows go bottom-up when the source lies above, so no row is read after
  // it was overwritten; memmove keeps overlapping parts of one row right.
  bool BottomUp = (&DB == &SB) && DY < 0;
  for (int I = 0; I < D.Height(); ++I) {
    int Row = BottomUp ? D.Bottom - 1 - I : D.Top + I;
    const uint32_t* In = SB.Pixels() + size_t(Row + DY) * SB.Width() + D.Left + DX;
    uint32_t* Out = DB.Pixels() + size_t(Row) * DB.Width() + D.Left;
    std::memmove(Out, In, size_t(D.Width()) * sizeof(uint32_t));
  }
}

void MaskedCopy(TCanvas& Dest, int X, int Y, const TBitmap& Src, const std::vector<bool>& Mask) {
  const int W = Src.Width(), H = Src.Height();
  if (!Dest.FTarget || W <= 0 || H <= 0 || Mask.size() != size_t(W) * size_t(H)) return;
  const TRect At = Bounds(Dest.DeviceX(X), Dest.DeviceY(Y), W, H);
  const TRect D = At.Intersect(Dest.TargetClip());
  if (D.IsEmpty()) return;
  TBitmap& DB = *Dest.FTarget;
  for (int Row = D.Top; Row < D.Bottom; ++Row) {
    const size_t SrcRow = size_t(Row - At.Top) * W;
    const uint32_t* In = Src.Pixels() + SrcRow;
    uint32_t* Out = DB.Pixels() + size_t(Row) * DB.Width();
    for (int Col = D.Left; Col < D.Right; ++Col)
      if (Mask[SrcRow + size_t(Col - At.Left)]) Out[Col] = In[Col - At.Left];
  }
}
