// TIcon: a small image with its own mask of transparent pixels. An icon is always drawn
// through its mask; unlike a bitmap's, its transparency is not a setting and stays as it is.
// Controls tell icons (and metafiles) apart from other graphics by class, because the platform
// sizes and draws them differently.
#pragma once
#include <vector>

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Graphic.h"

class TIcon : public TGraphic {
 public:
  T_CLASS(TIcon, TGraphic)
  TIcon();
  ~TIcon() override;

  int Width() const override { return FImage.Width(); }
  int Height() const override { return FImage.Height(); }
  // Takes the pixels of Image; those of TransparentColor (clNone: none) become transparent.
  void SetImage(const TBitmap& Image, TColor TransparentColor = clNone);
  const TBitmap& Image() const { return FImage; }
  bool IsTransparentAt(int X, int Y) const;
  // Does nothing: an icon's transparency comes from its mask.
  void SetTransparent(bool) override {}

  void Draw(TCanvas& Canvas, const TRect& Dest) const override;
  std::unique_ptr<TGraphic> Clone() const override;

 private:
  TBitmap FImage;
  std::vector<uint8_t> FMask;  // 1 = transparent, one byte a pixel
};
