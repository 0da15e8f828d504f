// TGraphicControl: a control without a window of its own. It paints on its parent's surface at
// its own place, after its parent has painted, so what it draws lies over the parent's face.
#pragma once
#include <memory>

#include "toolkit/controls/Control.h"

class TGraphicControl : public TControl {
 public:
  T_CLASS(TGraphicControl, TControl)
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;

  // Draws on the parent's surface at the control's place, clipped to the control (and, during a
  // paint, to what is being painted).
  TCanvas& Canvas();
  // Called by the parent's paint with the clip of the paint (surface coordinates).
  void PaintControl(const TRect& Clip);

 protected:
  // Draws the control on Canvas(), which the paint made for it. Changes nothing else: what the
  // control needs to change before it is drawn belongs in LayOut.
  virtual void Paint() {}

 private:
  std::unique_ptr<TCanvas> FCanvas;
};
