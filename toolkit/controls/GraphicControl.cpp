#include "toolkit/controls/GraphicControl.h"

#include "toolkit/controls/Form.h"

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {
  FControlStyle = csCaptureMouse | csClickEvents;
}

TGraphicControl::~TGraphicControl() = default;

TCanvas& TGraphicControl::Canvas() {
  if (!FCanvas) FCanvas = std::make_unique<TCanvas>();
  TForm* F = GetParentForm();
  TBitmap* Surface = F ? F->Surface() : nullptr;
  if (FCanvas->Target() != Surface) FCanvas->SetTarget(Surface);
  if (Surface) {
    FCanvas->SetOrigin({0, 0});
    FCanvas->ResetClip();
    FCanvas->IntersectClip(FPainting ? FPaintClip.Intersect(VisibleSurfaceRect()) : VisibleSurfaceRect());
    FCanvas->SetOrigin(SurfaceOrigin());
  }
  return *FCanvas;
}

void TGraphicControl::PaintControl(TBitmap&, const TRect& Clip) {
  TRect Vis = VisibleSurfaceRect().Intersect(Clip);
  if (Vis.IsEmpty()) return;
  struct TPaintingFlag {
    bool& Flag;
    ~TPaintingFlag() { Flag = false; }
  } Guard{FPainting};
  FPainting = true;
  FPaintClip = Clip;
  Paint();
}
