// TMetafile: stands for a vector picture. The program never draws one; it exists so that code
// which treats icons and metafiles apart from other graphics can be written and tested by class.
// It has a size and draws nothing.
#pragma once
#include "toolkit/graphics/Graphic.h"

class TMetafile : public TGraphic {
 public:
  T_CLASS(TMetafile, TGraphic)
  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  void SetSize(int AWidth, int AHeight);
  void Draw(TCanvas&, const TRect&) const override {}
  std::unique_ptr<TGraphic> Clone() const override;

 private:
  int FWidth = 0;
  int FHeight = 0;
};
