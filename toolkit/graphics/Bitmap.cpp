#include "toolkit/graphics/Bitmap.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "toolkit/core/Exceptions.h"
#include "toolkit/graphics/BmpImage.h"
#include "toolkit/graphics/Resample.h"
#include "toolkit/graphics/Canvas.h"

// A pixel in memory is blue, green, red, fourth byte: as a little-endian word that is
// 0x00RRGGBB, the byte order of a TColor reversed.
static uint32_t ToPixel(TColor C) {
  C = ColorToRGB(C);
  // The fourth byte becomes 0. Pure red, $0000FF as a TColor, turns into 0x00FF0000.
  return uint32_t(GetBValue(C)) | (uint32_t(GetGValue(C)) << 8) | (uint32_t(GetRValue(C)) << 16);
}
static TColor FromPixel(uint32_t P) { return RGB((P >> 16) & 0xFF, (P >> 8) & 0xFF, P & 0xFF); }

TBitmap::TBitmap() = default;
TBitmap::TBitmap(int AWidth, int AHeight) { SetSize(AWidth, AHeight); }
TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int AWidth, int AHeight) {
  AWidth = std::max(0, AWidth);
  AHeight = std::max(0, AHeight);
  // An unchanged size keeps the pixels as they are; to get a black image of the same size, go
  // through 0 by 0 first, as ReadBmp does.
  if (AWidth == FWidth && AHeight == FHeight) return;
  TPixelVector NewPixels(size_t(AWidth) * size_t(AHeight));  // zero (black) as allocated
  int W = std::min(AWidth, FWidth), H = std::min(AHeight, FHeight);
  // Rows are copied one by one because the old and new blocks have different row lengths.
  for (int Y = 0; Y < H; ++Y)
    std::copy_n(FPixels.data() + size_t(Y) * FWidth, W, NewPixels.data() + size_t(Y) * AWidth);
  FPixels.swap(NewPixels);
  FWidth = AWidth;
  FHeight = AHeight;
  Changed();
}

void TBitmap::Assign(const TBitmap& Source) {
  if (&Source == this) return;
  FWidth = Source.FWidth;
  FHeight = Source.FHeight;
  FPixels = Source.FPixels;
  FPixelFormat = Source.FPixelFormat;
  FPalette = Source.FPalette;
  SetPaletteModified(Source.PaletteModified());
  StoreTransparent(Source.Transparent());
  Changed();
}

void TBitmap::TakeImage(TBitmap& Source) {
  if (&Source == this) return;
  FWidth = std::exchange(Source.FWidth, 0);
  FHeight = std::exchange(Source.FHeight, 0);
  FPixels = std::move(Source.FPixels);
  Source.FPixels.clear();
  FPixelFormat = Source.FPixelFormat;
  FPalette = std::move(Source.FPalette);
  Source.FPalette.Entries.clear();
  SetPaletteModified(Source.PaletteModified());
  Changed();
  Source.Changed();
}

uint8_t* TBitmap::ScanLine(int Row) {
  if (Row < 0 || Row >= FHeight) throw EInvalidGraphic("Scan line index out of range");
  return reinterpret_cast<uint8_t*>(FPixels.data() + size_t(Row) * FWidth);
}

const uint8_t* TBitmap::ScanLine(int Row) const {
  if (Row < 0 || Row >= FHeight) throw EInvalidGraphic("Scan line index out of range");
  return reinterpret_cast<const uint8_t*>(FPixels.data() + size_t(Row) * FWidth);
}

TColor TBitmap::GetPixel(int X, int Y) const {
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return clNone;
  return FromPixel(FPixels[size_t(Y) * FWidth + X]);
}

void TBitmap::SetPixel(int X, int Y, TColor Color) {
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return;
  FPixels[size_t(Y) * FWidth + X] = ToPixel(Color);
}

TCanvas& TBitmap::Canvas() {
  // The canvas is made on first use and tied to this object, which is why Assign, TakeImage and
  // Clone leave it out.
  if (!FCanvas) FCanvas = std::make_unique<TCanvas>(this);
  return *FCanvas;
}

TColor TBitmap::TransparentColor() const {
  if (Empty()) return clNone;
  return GetPixel(0, FHeight - 1);
}

void TBitmap::Draw(TCanvas& Canvas, const TRect& Dest) const {
  if (Empty() || Dest.IsEmpty() || !Canvas.Target()) return;
  TBitmap& Target = *Canvas.Target();
  // In the target's device pixels: the image fills the device pixels Dest covers.
  const TRect Dev = Canvas.DeviceRect(Dest);
  const TRect Clip = Canvas.DeviceClip().Intersect(Dev);
  if (Clip.IsEmpty()) return;
  const bool Same = Dev.Width() == FWidth && Dev.Height() == FHeight;
  const bool Keyed = Transparent();
  const uint32_t Key = Keyed ? ToPixel(TransparentColor()) : 0;
  if (!Same && !Canvas.Scale().Identity()) {
    // On a high-density screen a picture is resampled with a filter for its device size, the
    // part in the clip only (the rest the screen keeps, or another band paints).
    ResampleArea(FPixels.data(), FWidth, FHeight, FWidth, Dev.Width(), Dev.Height(), Clip.Offset(-Dev.Left, -Dev.Top),
                 Target.Pixels() + size_t(Clip.Top) * Target.Width() + Clip.Left, Target.Width(), Keyed ? &Key : nullptr);
    return;
  }
  // Columns of a stretched copy are the same for every row: work them out once.
  std::vector<int> Columns;
  if (!Same) {
    Columns.resize(Clip.Width());
    for (int X = Clip.Left; X < Clip.Right; ++X)
      Columns[X - Clip.Left] = int((long long)(X - Dev.Left) * FWidth / Dev.Width());
  }
  for (int Y = Clip.Top; Y < Clip.Bottom; ++Y) {
    int SY = Same ? Y - Dev.Top : int((long long)(Y - Dev.Top) * FHeight / Dev.Height());
    uint32_t* Out = Target.Pixels() + size_t(Y) * Target.Width() + Clip.Left;
    const uint32_t* In = FPixels.data() + size_t(SY) * FWidth;
    if (Same && !Keyed) {
      // memmove: a bitmap may be drawn onto its own canvas.
      std::memmove(Out, In + (Clip.Left - Dev.Left), size_t(Clip.Width()) * sizeof(uint32_t));
    } else if (Same) {
      In += Clip.Left - Dev.Left;
      for (int I = 0; I < Clip.Width(); ++I)
        if ((In[I] & 0xFFFFFF) != Key) Out[I] = In[I];
    } else {
      for (int I = 0; I < Clip.Width(); ++I) {
        uint32_t P = In[Columns[I]];
        if (!Keyed || (P & 0xFFFFFF) != Key) Out[I] = P;
      }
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
  B->SetPaletteModified(PaletteModified());
  B->StoreTransparent(Transparent());
  return B;
}

void TBitmap::LoadFromBytes(const uint8_t* Data, size_t Size) {
  // Decode aside, so that a bad file leaves this bitmap as it was.
  TBitmap Loaded;
  ReadBmp(Loaded, Data, Size);
  Loaded.SetPaletteModified(Loaded.Palette() != nullptr);
  TakeImage(Loaded);
}
