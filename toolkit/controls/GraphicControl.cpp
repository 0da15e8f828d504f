/*
 * Skips a paint whose clip misses the control's paintable area; otherwise opens the paint scope
 * first, so that Paint runs inside it.
 */
#include "toolkit/controls/GraphicControl.h"

#include "toolkit/controls/Form.h"

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {
  SetControlStyle(csCaptureMouse | csClickEvents);
}

TGraphicControl::~TGraphicControl() = default;

TCanvas& TGraphicControl::Canvas() { return CurrentCanvas(FCanvas); }

void TGraphicControl::PaintControl(const TRect& Clip) {
  if (PaintableSurfaceRect().Intersect(Clip).IsEmpty()) return;
  TPaintScope Scope(*this, Clip);
  Paint();
}
