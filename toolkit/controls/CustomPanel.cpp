#include "toolkit/controls/CustomPanel.h"

#include "toolkit/graphics/Bevel.h"

TCustomPanel::TCustomPanel(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle(csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption | csOpaque | csDoubleClicks);
  StoreSize(185, 41);
  StoreColor(clBtnFace);
}

void Frame3D(TCanvas& Canvas, TRect& R, TColor TopLeft, TColor BottomRight, int Width) {
  const TRect Outer = R;
  for (int I = 0; I < Width && !R.IsEmpty(); ++I) {
    DrawFrameAt(Canvas, Outer, I, TopLeft, BottomRight);
    R = {R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1};
  }
}

// The face: outer bevel, border, inner bevel, then the panel colour.
void TCustomPanel::Paint() {
  TCanvas& C = Canvas();
  TRect R = ClientRect();
  // The panel colour first under everything: on a high-density screen it shows between the
  // bevels' lines and the inside.
  C.Brush().Color = Color();
  C.Brush().Style = bsSolid;
  C.FillRect(R);
  auto Bevel = [&](TBevelCut Cut) {
    if (Cut == bvNone) return;
    TColor TL = Cut == bvLowered ? clBtnShadow : clBtnHighlight;
    TColor BR = Cut == bvLowered ? clBtnHighlight : clBtnShadow;
    if (Cut == bvSpace) TL = BR = Color();
    Frame3D(C, R, TL, BR, FBevelWidth);
  };
  Bevel(FBevelOuter);
  Frame3D(C, R, Color(), Color(), FBorderWidth);
  Bevel(FBevelInner);
  C.Brush().Color = Color();
  C.Brush().Style = bsSolid;
  C.FillRect(R);
}
