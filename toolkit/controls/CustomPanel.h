// TCustomPanel: a windowed container with a flat face, optional bevels and a centred caption.
#pragma once
#include "toolkit/controls/WinControl.h"

class TCustomPanel : public TWinControl {
 public:
  T_CLASS(TCustomPanel, TWinControl)
  explicit TCustomPanel(TComponent* AOwner);

  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut Value) { if (Value != FBevelOuter) { FBevelOuter = Value; Invalidate(); } }
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut Value) { if (Value != FBevelInner) { FBevelInner = Value; Invalidate(); } }
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int Value) { if (Value != FBevelWidth) { FBevelWidth = Value; Invalidate(); } }
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int Value) { if (Value != FBorderWidth) { FBorderWidth = Value; Invalidate(); } }
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value) { if (Value != FAlignment) { FAlignment = Value; Invalidate(); } }
  bool FullRepaint() const { return FFullRepaint; }
  void SetFullRepaint(bool Value) { FFullRepaint = Value; }

 protected:
  void Paint() override;

 private:
  TBevelCut FBevelOuter = bvRaised;
  TBevelCut FBevelInner = bvNone;
  int FBevelWidth = 1;
  int FBorderWidth = 0;
  TAlignment FAlignment = taCenter;
  bool FFullRepaint = true;
};

// Draws a 3-D frame of the classic look into R and shrinks R by its width.
void Frame3D(TCanvas& Canvas, TRect& R, TColor TopLeft, TColor BottomRight, int Width);
