// TImage: shows a picture on its parent's face: at its natural size from the top-left corner,
// centred, or stretched over the whole control. With AutoSize the control takes the picture's
// size. With nothing in the picture it draws nothing, so the parent shows through.
#pragma once
#include "toolkit/controls/GraphicControl.h"
#include "toolkit/graphics/Picture.h"

class TImage : public TGraphicControl {
 public:
  T_CLASS(TImage, TGraphicControl)
  explicit TImage(TComponent* AOwner);
  ~TImage() override;
  TAccessibleRole AccessibleRole() const override { return arImage; }

  // Owned by the image; any change to it (a new graphic, or the graphic changing) repaints and
  // re-applies auto-size.
  TPicture& Picture() { return FPicture; }
  const TPicture& Picture() const { return FPicture; }
  bool Stretch() const { return FStretch; }
  void SetStretch(bool Value);
  bool Center() const { return FCenter; }
  void SetCenter(bool Value);
  // Handed on to the graphic: a transparent bitmap leaves out its background colour.
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);

  bool CanAutoSize(int& NewWidth, int& NewHeight) override;
  // Where the picture is drawn, in client coordinates.
  TRect DestRect() const;

 protected:
  void Paint() override;

 private:
  void PictureChanged();
  TPicture FPicture;
  bool FStretch = false;
  bool FCenter = false;
  bool FTransparent = false;
  bool FHandingOn = false;
};
