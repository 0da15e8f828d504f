/*
 * Draws a picture into the rectangle DestRect works out from the stretch and centre settings.
 * Changes to the picture arrive through its OnChange handler, which passes on the transparency
 * setting, fits the control to the graphic under AutoSize and repaints.
 */
#include "toolkit/widgets/Image.h"

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetControlStyle(ControlStyle() | csReplicatable);
  StoreSize(105, 105);
  FPicture.OnChange = [this](TObject*) { PictureChanged(); };
}

// Detached first, so that the picture's own destruction can't call back into an image that is
// being torn down.
TImage::~TImage() { FPicture.OnChange = nullptr; }

void TImage::SetStretch(bool Value) {
  if (Value == FStretch) return;
  FStretch = Value;
  Invalidate();
}

void TImage::SetCenter(bool Value) {
  if (Value == FCenter) return;
  FCenter = Value;
  Invalidate();
}

void TImage::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  // Stored before the graphic is told: if that fires OnChange, PictureChanged hands on the new
  // value and not the old one.
  FTransparent = Value;
  if (TGraphic* G = FPicture.Graphic()) G->SetTransparent(Value);
  Invalidate();
}

void TImage::PictureChanged() {
  // Stops the recursion when SetTransparent below reports a change of its own.
  if (FHandingOn) return;
  TGraphic* G = FPicture.Graphic();
  if (G) {
    // A graphic put in later takes the image's setting; the change that fires is ours.
    FHandingOn = true;
    G->SetTransparent(FTransparent);
    FHandingOn = false;
  }
  if (AutoSize() && G && !G->Empty()) SetBounds(Left(), Top(), G->Width(), G->Height());
  Invalidate();
}

bool TImage::CanAutoSize(int& NewWidth, int& NewHeight) {
  const TGraphic* G = FPicture.Graphic();
  if (!G || G->Empty()) return false;
  if (Align() != alLeft && Align() != alRight) NewHeight = G->Height();
  if (Align() != alTop && Align() != alBottom) NewWidth = G->Width();
  return true;
}

TRect TImage::DestRect() const {
  const TGraphic* G = FPicture.Graphic();
  if (!G || G->Empty()) return {};
  if (FStretch) return ClientRect();
  const int W = G->Width(), H = G->Height();
  // A picture larger than the control gets a negative offset: 205 pixels in 105 start at -50,
  // cropping both sides equally.
  if (FCenter) return Bounds((Width() - W) / 2, (Height() - H) / 2, W, H);
  return Bounds(0, 0, W, H);
}

void TImage::Paint() {
  const TGraphic* G = FPicture.Graphic();
  if (!G || G->Empty()) return;
  Canvas().StretchDraw(DestRect(), G);
}
