#include "toolkit/controls/GraphicControl.h"

#include "toolkit/controls/Form.h"

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {
  SetControlStyle(csCaptureMouse | csClickEvents);
}

TGraphicControl::~TGraphicControl() = default;

TCanvas& TGraphicControl::Canvas() {
  if (!FCanvas) FCanvas = std::make_unique<TCanvas>();
  AimCanvas(*FCanvas, FPainting, FPaintClip);
  return *FCanvas;
}

void TGraphicControl::PaintControl(TBitmap&, const TRect& Clip) {
  TRect Vis = PaintableSurfaceRect().Intersect(Clip);
  if (Vis.IsEmpty()) return;
  struct TPaintingFlag {
    bool& Flag;
    ~TPaintingFlag() { Flag = false; }
  } Guard{FPainting};
  FPainting = true;
  FPaintClip = Clip;
  Paint();
}
