/*
 * Keeps an icon as a bitmap plus a mask of one byte a pixel, and draws it by copying only the
 * unmasked pixels. SetImage rebuilds both together, so the mask matches the image's size, which
 * the drawing and the hit test rely on when they index it.
 */
#include "toolkit/graphics/Icon.h"

#include "toolkit/graphics/Canvas.h"

TIcon::TIcon() { StoreTransparent(true); }
TIcon::~TIcon() = default;

void TIcon::SetImage(const TBitmap& Image, TColor TransparentColor) {
  FImage.Assign(Image);
  FMask.assign(size_t(FImage.Width()) * FImage.Height(), 0);
  if (TransparentColor != clNone) {
    const TColor Key = ColorToRGB(TransparentColor);
    // Packed in the bitmap's order, blue lowest: red 255, green 128, blue 0 gives 0xFF8000. The
    // fourth byte is masked off below, so it cannot spoil a match.
    const uint32_t KeyPixel = uint32_t(GetBValue(Key)) | (uint32_t(GetGValue(Key)) << 8) | (uint32_t(GetRValue(Key)) << 16);
    const uint32_t* P = FImage.Pixels();
    for (size_t I = 0; I < FMask.size(); ++I) FMask[I] = (P[I] & 0xFFFFFF) == KeyPixel;
  }
  Changed();
}

bool TIcon::IsTransparentAt(int X, int Y) const {
  if (X < 0 || Y < 0 || X >= Width() || Y >= Height()) return true;
  return FMask[size_t(Y) * Width() + X] != 0;
}

void TIcon::Draw(TCanvas& Canvas, const TRect& Dest) const {
  if (Empty() || Dest.IsEmpty() || !Canvas.Target()) return;
  TBitmap& Target = *Canvas.Target();
  // In the target's device pixels: the icon fills the device pixels Dest covers.
  const TRect Dev = Canvas.DeviceRect(Dest);
  const TRect Clip = Canvas.DeviceClip().Intersect(Dev);
  if (Clip.IsEmpty()) return;
  const int W = Width(), H = Height();
  std::vector<int> Columns(Clip.Width());
  // Measured from Dev, not Clip, so a clipped part keeps its place: 16 columns drawn over 32 take
  // offset 5 from column 2.
  for (int X = Clip.Left; X < Clip.Right; ++X) Columns[X - Clip.Left] = int((long long)(X - Dev.Left) * W / Dev.Width());
  for (int Y = Clip.Top; Y < Clip.Bottom; ++Y) {
    const int SY = int((long long)(Y - Dev.Top) * H / Dev.Height());
    const uint32_t* In = FImage.Pixels() + size_t(SY) * W;
    const uint8_t* Mask = FMask.data() + size_t(SY) * W;
    uint32_t* Out = Target.Pixels() + size_t(Y) * Target.Width() + Clip.Left;
    for (int I = 0; I < Clip.Width(); ++I)
      if (!Mask[Columns[I]]) Out[I] = In[Columns[I]];
  }
}

std::unique_ptr<TGraphic> TIcon::Clone() const {
  auto I = std::make_unique<TIcon>();
  I->FImage.Assign(FImage);
  I->FMask = FMask;
  return I;
}
