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

TRect TCanvas::ClipRect() const { return TargetClip().Offset(-FOrigin.X, -FOrigin.Y); }

void TCanvas::IntersectClip(const TRect& R) {
  FClip = TargetClip().Intersect(R.Offset(FOrigin.X, FOrigin.Y));
  FHasClip = true;
}

void TCanvas::ResetClip() { FHasClip = false; }

void TCanvas::Save() { FStack.push_back({FOrigin, FClip, FHasClip}); }

void TCanvas::Restore() {
  if (FStack.empty()) return;
  FOrigin = FStack.back().Origin;
  FClip = FStack.back().Clip;
  FHasClip = FStack.back().HasClip;
  FStack.pop_back();
}

static void Fill(TBitmap& B, const TRect& R, uint32_t P) {
  for (int Y = R.Top; Y < R.Bottom; ++Y) std::fill_n(B.Pixels() + size_t(Y) * B.Width() + R.Left, R.Width(), P);
}

void TCanvas::FillRect(const TRect& R) {
  if (!FTarget || FBrush.Style == bsClear) return;
  TRect T = R.Offset(FOrigin.X, FOrigin.Y).Intersect(TargetClip());
  if (!T.IsEmpty()) Fill(*FTarget, T, ToPixel(FBrush.Color));
}

void TCanvas::FrameRect(const TRect& R) {
  if (!FTarget || R.IsEmpty()) return;
  TBrushStyle Saved = FBrush.Style;
  FBrush.Style = bsSolid;
  FillRect({R.Left, R.Top, R.Right, R.Top + 1});
  FillRect({R.Left, R.Bottom - 1, R.Right, R.Bottom});
  FillRect({R.Left, R.Top, R.Left + 1, R.Bottom});
  FillRect({R.Right - 1, R.Top, R.Right, R.Bottom});
  FBrush.Style = Saved;
}

void TCanvas::SetPixel(int X, int Y, TColor Color) {
  if (!FTarget) return;
  TPoint P{X + FOrigin.X, Y + FOrigin.Y};
  if (TargetClip().Contains(P)) FTarget->Pixels()[size_t(P.Y) * FTarget->Width() + P.X] = ToPixel(Color);
}

TColor TCanvas::GetPixel(int X, int Y) const {
  if (!FTarget) return clNone;
  return FTarget->GetPixel(X + FOrigin.X, Y + FOrigin.Y);
}

// Pixels of a pen stroke: solid, or the classic dash patterns counted along the stroke.
static bool PenDrawsAt(TPenStyle Style, int Step) {
  switch (Style) {
    case psSolid: return true;
    case psDash: return Step % 24 < 18;
    case psDot: return Step % 6 < 3;
    case psDashDot: { int S = Step % 30; return S < 18 || (S >= 21 && S < 24); }
    case psClear: return false;
  }
  return true;
}

void TCanvas::MoveTo(int X, int Y) { FPenPos = {X, Y}; }

// Lines leave out their last point, as the platform's do.
void TCanvas::LineTo(int X, int Y) {
  int X0 = FPenPos.X, Y0 = FPenPos.Y;
  int DX = std::abs(X - X0), DY = -std::abs(Y - Y0);
  int SX = X0 < X ? 1 : -1, SY = Y0 < Y ? 1 : -1, Err = DX + DY;
  int Half = (FPen.Width - 1) / 2;
  for (int Step = 0; !(X0 == X && Y0 == Y); ++Step) {
    if (PenDrawsAt(FPen.Style, Step))
      for (int WY = 0; WY < FPen.Width; ++WY)
        for (int WX = 0; WX < FPen.Width; ++WX) SetPixel(X0 - Half + WX, Y0 - Half + WY, FPen.Color);
    int E2 = 2 * Err;
    if (E2 >= DY) { Err += DY; X0 += SX; }
    if (E2 <= DX) { Err += DX; Y0 += SY; }
  }
  FPenPos = {X, Y};
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  if (FBrush.Style != bsClear) FillRect({X1 + 1, Y1 + 1, X2 - 1, Y2 - 1});
  if (FPen.Style == psClear) return;
  // The outline runs along the inside of the rectangle, clockwise from the top-left corner.
  MoveTo(X1, Y1);
  LineTo(X2 - 1, Y1);
  LineTo(X2 - 1, Y2 - 1);
  LineTo(X1, Y2 - 1);
  LineTo(X1, Y1);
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
  if (!FTarget || !Source.FTarget || Src.IsEmpty()) return;
  TRect T = Dest.Offset(FOrigin.X, FOrigin.Y).Intersect(TargetClip());
  for (int Y = T.Top; Y < T.Bottom; ++Y)
    for (int X = T.Left; X < T.Right; ++X) {
      int SX = Src.Left + int((long long)(X - FOrigin.X - Dest.Left) * Src.Width() / Dest.Width());
      int SY = Src.Top + int((long long)(Y - FOrigin.Y - Dest.Top) * Src.Height() / Dest.Height());
      TColor C = Source.GetPixel(SX, SY);
      if (C != clNone) FTarget->SetPixel(X, Y, C);
    }
}

void BitBlt(TCanvas& Dest, int X, int Y, int W, int H, TCanvas& Src, int XSrc, int YSrc, uint32_t) {
  if (!Dest.FTarget || !Src.FTarget || W <= 0 || H <= 0) return;
  // Work in target coordinates; both the destination and the source rectangle are clipped.
  TRect D = Bounds(X + Dest.FOrigin.X, Y + Dest.FOrigin.Y, W, H);
  TRect S = Bounds(XSrc + Src.FOrigin.X, YSrc + Src.FOrigin.Y, W, H);
  TRect SV = S.Intersect(Src.TargetClip());
  if (SV.IsEmpty()) return;
  D = D.Intersect(SV.Offset(D.Left - S.Left, D.Top - S.Top)).Intersect(Dest.TargetClip());
  if (D.IsEmpty()) return;
  int DX = S.Left - (X + Dest.FOrigin.X), DY = S.Top - (Y + Dest.FOrigin.Y);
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
