// TForm's painting: the damage of its surface, the layout step before a paint, and the paint
// itself, a band at a time through the shared band buffer and presented band by band (or whole,
// into a bitmap of its own, for PaintedSurface). The window's state, focus and keys are in
// Form.cpp, its scrolling view in FormScroll.cpp.
#include <algorithm>
#include <cmath>

#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/GraphicControl.h"
#include "toolkit/controls/PaintBands.h"

void TForm::InvalidateSurface(const TRect& R) {
  if (!Visible()) return;
  FDamage.Add(R);
}

TBitmap* TForm::PresentedPicture() const { return Application ? Application->Display().Picture(Handle()) : nullptr; }

void TForm::FollowSurfaceSize() {
  PlaceMenuBand();
  const int W = SurfaceRect().Width(), H = SurfaceRect().Height();
  if (W != FSurfaceWidth || H != FSurfaceHeight) {
    FSurfaceWidth = W;
    FSurfaceHeight = H;
    FDamage.Clear();
    FDamage.Add({0, 0, W, H});
  }
}

TForm::TPaintTargetScope::TPaintTargetScope(TForm& Form, TBitmap& Target, TPoint Origin, bool Unclipped)
    : FForm(Form), FBefore(Form.FPaintTarget), FBeforeOrigin(Form.FPaintTargetOrigin),
      FBeforeUnclipped(Form.FPaintUnclipped) {
  Form.FPaintTarget = &Target;
  Form.FPaintTargetOrigin = Origin;
  Form.FPaintUnclipped = Unclipped;
}

TForm::TPaintTargetScope::~TPaintTargetScope() {
  FForm.FPaintTarget = FBefore;
  FForm.FPaintTargetOrigin = FBeforeOrigin;
  FForm.FPaintUnclipped = FBeforeUnclipped;
}

void TForm::PaintArea(TBitmap& Target, TPoint Origin, const TRect& Area) {
  TPaintTargetScope Scope(*this, Target, Origin, false);
  // The window's own parts above the client area (the menu band), then the client area.
  for (TGraphicControl* C : FNonClientControls)
    if (C->Visible()) C->PaintControl(Area);
  PaintTree(Area);
}

TDeviceScale TForm::DeviceScale() const {
  return {Application ? TDeviceScale::Quantised(Application->Display().ScaleFactorOf(Handle())) : 1.0};
}

// Area is logical; the bands hold its device pixels. Each band is whole logical rows, so that
// its edges round as every other edge does and the bands join without a seam.
void TForm::PaintBands(const TRect& Area) {
  const TDeviceScale Scale = DeviceScale();
  const TRect Device = Scale.Rect(Area);
  if (Device.IsEmpty()) return;
  TBandBuffer& Buffer = TBandBuffer::Shared();
  TBitmap* Band = Buffer.Take(Device.Width());
  std::unique_ptr<TBitmap> Own;
  // A band of the shared buffer holds at least one logical row; at a high factor and a great
  // width it might not.
  if (Band && Band->Height() < int(std::ceil(Scale.Factor))) {
    Buffer.Give();
    Band = nullptr;
  }
  if (!Band) {
    const int Rows = std::max(int(std::ceil(Scale.Factor)), TBandBuffer::Pixels / Device.Width());
    Own = std::make_unique<TBitmap>(Device.Width(), std::max(1, std::min(Device.Height(), Rows)));
    Band = Own.get();
  }
  struct TGiveBack {
    TBandBuffer* Buffer;
    ~TGiveBack() {
      if (Buffer) Buffer->Give();
    }
  } GiveBack{Own ? nullptr : &Buffer};
  for (int Top = Area.Top, Bottom; Top < Area.Bottom; Top = Bottom) {
    // As many logical rows as the band's device rows hold, one at least.
    Bottom = std::min(Area.Bottom, Top + std::max(1, int(Band->Height() / Scale.Factor)));
    while (Bottom > Top + 1 && Scale.Edge(Bottom) - Scale.Edge(Top) > Band->Height()) --Bottom;
    const TRect Strip{Area.Left, Top, Area.Right, Bottom};
    PaintArea(*Band, {Strip.Left, Strip.Top}, Strip);
    const TRect Shown = Scale.Rect(Strip);
    Application->Display().Present(Handle(), Shown, *Band, {Shown.Left, Shown.Top});
  }
  FFrameShown = true;
}

void TForm::PaintDamage() {
  if (!Visible() || FDamage.IsEmpty() || !Application) return;
  FollowSurfaceSize();
  // What the window cannot show yet is painted when it is exposed.
  if (!FNativeKnown || !Application->Display().CanPresent(Handle())) return;
  // What the layout step changes damages what it changes, and is painted in this same pass.
  LayOutForPaint();
  for (const TRect& D : FDamage.TakeWithin({0, 0, FSurfaceWidth, FSurfaceHeight})) PaintBands(D);
}

void TForm::LayOutForPaint() {
  LayOutTree();
  // The bars follow where the children now reach.
  UpdateScrollBars();
}

std::unique_ptr<TBitmap> TForm::PaintedSurface() {
  FollowSurfaceSize();
  LayOutForPaint();
  const TDeviceScale Scale = DeviceScale();
  auto Result = std::make_unique<TBitmap>(Scale.Edge(FSurfaceWidth), Scale.Edge(FSurfaceHeight));
  PaintArea(*Result, {0, 0}, {0, 0, FSurfaceWidth, FSurfaceHeight});
  return Result;
}

void TForm::Paint() {
  if (!VertScrollBarShown() && !HorzScrollBarShown()) return;
  FScrollBars.Paint(Canvas());
}
