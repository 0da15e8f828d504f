#include "toolkit/graphics/Bitmap.h"

#include <algorithm>

#include "toolkit/core/Exceptions.h"
#include "toolkit/graphics/Canvas.h"

// A pixel in memory is blue, green, red, fourth byte: as a little-endian word that is
// 0x00RRGGBB, the byte order of a TColor reversed.
static uint32_t ToPixel(TColor C) {
  C = ColorToRGB(C);
  return uint32_t(GetBValue(C)) | (uint32_t(GetGValue(C)) << 8) | (uint32_t(GetRValue(C)) << 16);
}
static TColor FromPixel(uint32_t P) { return RGB((P >> 16) & 0xFF, (P >> 8) & 0xFF, P & 0xFF); }

TBitmap::TBitmap() = default;
TBitmap::TBitmap(int AWidth, int AHeight) { SetSize(AWidth, AHeight); }
TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int AWidth, int AHeight) {
  AWidth = std::max(0, AWidth);
  AHeight = std::max(0, AHeight);
  if (AWidth == FWidth && AHeight == FHeight) return;
  std::vector<uint32_t> NewPixels(size_t(AWidth) * size_t(AHeight), 0);
  int W = std::min(AWidth, FWidth), H = std::min(AHeight, FHeight);
  for (int Y = 0; Y < H; ++Y)
    std::copy_n(FPixels.data() + size_t(Y) * FWidth, W, NewPixels.data() + size_t(Y) * AWidth);
  FPixels.swap(NewPixels);
  FWidth = AWidth;
  FHeight = AHeight;
  Changed();
}

uint8_t* TBitmap::ScanLine(int Row) {
  if (Row < 0 || Row >= FHeight) throw EInvalidGraphic("Scan line index out of range");
  return reinterpret_cast<uint8_t*>(FPixels.data() + size_t(Row) * FWidth);
}

const uint8_t* TBitmap::ScanLine(int Row) const { return const_cast<TBitmap*>(this)->ScanLine(Row); }

TColor TBitmap::GetPixel(int X, int Y) const {
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return clNone;
  return FromPixel(FPixels[size_t(Y) * FWidth + X]);
}

void TBitmap::SetPixel(int X, int Y, TColor Color) {
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return;
  FPixels[size_t(Y) * FWidth + X] = ToPixel(Color);
}

TCanvas& TBitmap::Canvas() {
  if (!FCanvas) FCanvas = std::make_unique<TCanvas>(this);
  return *FCanvas;
}

void TBitmap::Draw(TCanvas& Canvas, const TRect& Dest) const {
  if (Empty() || Dest.IsEmpty() || !Canvas.Target()) return;
  TBitmap& Target = *Canvas.Target();
  TRect Clip = Canvas.ClipRect().Intersect(Dest);
  if (Clip.IsEmpty()) return;
  TPoint O = Canvas.Origin();
  const bool Same = Dest.Width() == FWidth && Dest.Height() == FHeight;
  for (int Y = Clip.Top; Y < Clip.Bottom; ++Y) {
    int SY = Same ? Y - Dest.Top : int((long long)(Y - Dest.Top) * FHeight / Dest.Height());
    uint32_t* Out = Target.Pixels() + size_t(Y + O.Y) * Target.Width();
    const uint32_t* In = FPixels.data() + size_t(SY) * FWidth;
    if (Same) {
      std::copy_n(In + (Clip.Left - Dest.Left), Clip.Width(), Out + Clip.Left + O.X);
    } else {
      for (int X = Clip.Left; X < Clip.Right; ++X)
        Out[X + O.X] = In[(long long)(X - Dest.Left) * FWidth / Dest.Width()];
    }
  }
}

std::unique_ptr<TGraphic> TBitmap::Clone() const {
  auto B = std::make_unique<TBitmap>();
  B->FWidth = FWidth;
  B->FHeight = FHeight;
  B->FPixels = FPixels;
  B->FPixelFormat = FPixelFormat;
  B->FPalette = FPalette;
  B->FTransparent = FTransparent;
  return B;
}
