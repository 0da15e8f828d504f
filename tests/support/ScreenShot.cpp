#include "tests/support/ScreenShot.h"

#include <algorithm>
#include <initializer_list>

#include "toolkit/controls/Application.h"
#include "toolkit/controls/CustomPanel.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Metrics.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/core/Exceptions.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/FontEngine.h"

namespace {

constexpr TColor Desktop = RGB(0, 128, 128);
// The caption's gradient, left to right, active and inactive.
constexpr TColor ActiveLeft = RGB(10, 36, 106), ActiveRight = RGB(166, 202, 240);
constexpr TColor InactiveLeft = RGB(128, 128, 128), InactiveRight = RGB(192, 192, 192);
constexpr TColor InactiveText = RGB(212, 208, 200);

std::string FormName(const TForm& F) { return F.Name().empty() ? F.ClassName() : F.Name(); }

void Fill(TCanvas& C, const TRect& R, TColor Color) {
  C.Brush().Style = bsSolid;
  C.Brush().Color = Color;
  C.FillRect(R);
}

TColor Blend(TColor A, TColor B, int Num, int Den) {
  auto Mix = [&](int X, int Y) { return uint8_t(X + (Y - X) * Num / std::max(1, Den)); };
  return RGB(Mix(GetRValue(A), GetRValue(B)), Mix(GetGValue(A), GetGValue(B)), Mix(GetBValue(A), GetBValue(B)));
}

// The caption buttons' glyphs: the classic 96-dpi pictures, drawn as shapes asked at the
// middle of every device pixel, so that at a factor they are drawn at the screen's resolution.
// A bar of whole logical pixels, its edges on the device grid; one a pixel thin is a line, one
// line width thick wherever it falls.
void Bar(TCanvas& C, const TRect& R) {
  C.Brush().Style = bsSolid;
  C.Brush().Color = clBlack;
  C.FillLine(R);
}

// The close box's cross: two strokes, Thick pixels across, corner to corner of a W x H box.
void Cross(TCanvas& C, int X, int Y, int W, int H, double Thick) {
  C.PaintShape(Bounds(X, Y, W, H), [=](double PX, double PY) {
    // Along each diagonal the stroke covers the pixels whose middle lies within half its width
    // of it, measured along the rows, as the classic glyph's pairs of pixels do.
    const double Slope = double(W - Thick) / std::max(1, H - 1);
    const double Row = PY - 0.5;
    const double A = Row * Slope, B = W - Thick - Row * Slope;
    const bool In = (PX >= A && PX < A + Thick) || (PX >= B && PX < B + Thick);
    return In ? clBlack : clNone;
  });
}

enum TCaptionButton { cbMinimize, cbMaximize, cbClose };

void CaptionButton(TCanvas& C, TRect R, TCaptionButton Kind, bool Small) {
  const TRect Whole = R;
  // The face first, the edge over it: at a factor the face shows between the edge's lines.
  Fill(C, R, clBtnFace);
  Frame3D(C, R, cl3DLight, cl3DDkShadow, 1);
  Frame3D(C, R, clBtnHighlight, clBtnShadow, 1);
  // Glyphs sit a pixel left of and above the middle, as the classic ones do.
  auto Place = [&](int W, int H, int& X, int& Y) {
    X = Whole.Left + (Whole.Width() - W) / 2 - 1 + (Whole.Width() - W) % 2;
    Y = Whole.Top + (Whole.Height() - H) / 2 - 1 + (Whole.Height() - H) % 2;
  };
  int X = 0, Y = 0;
  switch (Kind) {
    case cbClose:
      if (Small) {
        Place(6, 5, X, Y);
        Cross(C, X, Y, 6, 5, 2);
      } else {
        Place(8, 7, X, Y);
        Cross(C, X, Y, 8, 7, 2);
      }
      break;
    case cbMaximize:
      // A window: a two-pixel title bar over a one-pixel outline.
      Place(9, 9, X, Y);
      Bar(C, Bounds(X, Y, 9, 2));
      Bar(C, Bounds(X, Y + 8, 9, 1));
      Bar(C, Bounds(X, Y, 1, 9));
      Bar(C, Bounds(X + 8, Y, 1, 9));
      break;
    case cbMinimize:
      Place(6, 9, X, Y);
      Bar(C, Bounds(X, Y + 7, 6, 2));
      break;
  }
}

// The factor the display paints at: screenshots hold device pixels, as the screen does.
TDeviceScale ShownScale() {
  return {Application ? TDeviceScale::Quantised(Application->Display().ScaleFactor()) : 1.0};
}

// Device pixels of From to To with From's top-left pixel at At, no further than Within (To's
// pixels).
void CopyDevicePixels(TBitmap& To, TPoint At, const TBitmap& From, const TRect& Within) {
  const TRect Area = Bounds(At.X, At.Y, From.Width(), From.Height())
                         .Intersect(Within)
                         .Intersect({0, 0, To.Width(), To.Height()});
  for (int Y = Area.Top; Y < Area.Bottom; ++Y)
    std::copy_n(From.Pixels() + size_t(Y - At.Y) * From.Width() + (Area.Left - At.X), Area.Width(),
                To.Pixels() + size_t(Y) * To.Width() + Area.Left);
}

// The frame and caption bar of Form over its outer area, on a canvas whose (0, 0) is the form's
// outer top-left corner.
void DrawFrameOn(TCanvas& C, const TForm& Form, bool Active) {
  const int W = Form.Width(), H = Form.Height();
  const int Frame = Form.FrameWidth();
  const int Caption = Form.CaptionHeight();
  TRect R{0, 0, W, H};
  if (Frame > 0) {
    // The face over the whole frame's width, then the raised window edge over it; the client
    // area is left as it was.
    Fill(C, {0, 0, W, Frame}, clBtnFace);
    Fill(C, {0, H - Frame, W, H}, clBtnFace);
    Fill(C, {0, Frame, Frame, H - Frame}, clBtnFace);
    Fill(C, {W - Frame, Frame, W, H - Frame}, clBtnFace);
    Frame3D(C, R, cl3DLight, cl3DDkShadow, 1);
    Frame3D(C, R, clBtnHighlight, clBtnShadow, 1);
  }
  if (Caption <= 0) return;
  // The bar, with one line of face beneath it; its gradient runs over the device columns.
  const TRect Bar{Frame, Frame, W - Frame, Frame + Caption - 1};
  Fill(C, {Bar.Left, Bar.Bottom, Bar.Right, Bar.Bottom + 1}, clBtnFace);
  const TColor Left = Active ? ActiveLeft : InactiveLeft, Right = Active ? ActiveRight : InactiveRight;
  const TRect DeviceBar = C.DeviceRect(Bar);
  C.Brush().Style = bsSolid;
  for (int X = DeviceBar.Left; X < DeviceBar.Right; ++X) {
    C.Brush().Color = Blend(Left, Right, X - DeviceBar.Left, std::max(1, DeviceBar.Width() - 1));
    C.FillDeviceRect({X, DeviceBar.Top, X + 1, DeviceBar.Bottom});
  }

  const bool Tool = Form.BorderStyle() == bsToolWindow || Form.BorderStyle() == bsSizeToolWin;
  const int ButtonW = Tool ? 12 : 16, ButtonH = Tool ? Bar.Height() - 4 : Bar.Height() - 4;
  const int ButtonTop = Bar.Top + 2;
  int ButtonsLeft = Bar.Right - 2 - ButtonW;
  CaptionButton(C, Bounds(ButtonsLeft, ButtonTop, ButtonW, ButtonH), cbClose, Tool);
  if (Form.BorderStyle() == bsSizeable) {
    // Maximise and minimise stand together, two pixels left of the close box.
    ButtonsLeft -= 2 + ButtonW;
    CaptionButton(C, Bounds(ButtonsLeft, ButtonTop, ButtonW, ButtonH), cbMaximize, false);
    ButtonsLeft -= ButtonW;
    CaptionButton(C, Bounds(ButtonsLeft, ButtonTop, ButtonW, ButtonH), cbMinimize, false);
  }

  // The caption: bold for normal windows; tool windows have the smaller, plain caption.
  TFont Font;
  if (!Tool) Font.SetStyle({fsBold});
  Font.SetColor(Active ? clWhite : InactiveText);
  C.Font().Assign(Font);
  const int TextLeft = Bar.Left + 3;
  const std::string Text = TextFittedWithEllipsis(Font, Form.Caption(), ButtonsLeft - 4 - TextLeft);
  const int TextHeight = TextExtent(Font, "Xg").cy;
  TCanvasSave Saved(C);
  C.IntersectClip({TextLeft, Bar.Top, ButtonsLeft - 2, Bar.Bottom});
  C.Brush().Style = bsClear;
  C.TextOut(TextLeft, Bar.Top + (Bar.Height() - TextHeight + 1) / 2, Text);
}

// The form with its frame onto C (whose (0, 0) is the form's outer top-left): the frame drawn,
// the painted surface copied into it device pixel for device pixel.
void DrawFramedForm(TCanvas& C, TForm& Form) {
  DrawFrameOn(C, Form, Form.Active());
  const std::unique_ptr<TBitmap> Surface = Form.PaintedSurface();
  const int Frame = Form.FrameWidth();
  const TRect Inside{Frame, Frame + Form.CaptionHeight(), Form.Width() - Frame, Form.Height() - Frame};
  const TRect Device = C.DeviceRect(Inside).Intersect(C.DeviceClip());
  CopyDevicePixels(*C.Target(), {C.DeviceX(Inside.Left), C.DeviceY(Inside.Top)}, *Surface, Device);
}

}  // namespace

void DrawWindowFrame(TBitmap& Target, const TForm& Form, bool Active) {
  TCanvas C(&Target);
  C.SetScale(ShownScale());
  DrawFrameOn(C, Form, Active);
}

std::unique_ptr<TBitmap> CaptureForm(TForm& Form, bool WithFrame) {
  if (!Form.Visible())
    throw EInvalidOperation("Cannot capture the window " + FormName(Form) + ": it is not showing");
  if (!WithFrame) return Form.PaintedSurface();
  const TDeviceScale Scale = ShownScale();
  auto Result = std::make_unique<TBitmap>(Scale.Edge(Form.Width()), Scale.Edge(Form.Height()));
  TCanvas C(Result.get());
  C.SetScale(Scale);
  DrawFramedForm(C, Form);
  return Result;
}

std::unique_ptr<TBitmap> CaptureControl(TControl& Control) {
  TForm* F = Control.GetParentForm();
  if (!F || !F->Visible() || !Control.Showing())
    throw EInvalidOperation("Cannot capture " + (Control.Name().empty() ? Control.ClassName() : Control.Name()) +
                            ": it is not on a showing window");
  std::unique_ptr<TBitmap> Painted = F->PaintedSurface();
  // A form's own area is its client area; any other control's is its bounds. Both in the
  // device pixels of the surface, rounded there as the paint rounds them.
  const TDeviceScale Scale = ShownScale();
  const TPoint O = Control.SurfaceOrigin();
  const TRect Area = Scale.Rect(Bounds(O.X, O.Y, Control.Width(), Control.Height()));
  auto Result = std::make_unique<TBitmap>(Area.Width(), Area.Height());
  const TRect Visible = Scale.Rect(Control.VisibleSurfaceRect());
  if (!Visible.IsEmpty())
    CopyDevicePixels(*Result, {-Area.Left, -Area.Top}, *Painted, Visible.Offset(-Area.Left, -Area.Top));
  return Result;
}

std::unique_ptr<TBitmap> CaptureScreen() {
  const TRect S = Application ? Application->Display().ScreenRect() : TRect{0, 0, 1024, 768};
  const TDeviceScale Scale = ShownScale();
  const TRect Device = Scale.Rect(S);
  auto Result = std::make_unique<TBitmap>(Device.Width(), Device.Height());
  TCanvas C(Result.get());
  // The screen's top-left is its device edge: every window's edges round among the screen's
  // device pixels, as the display places them.
  C.SetScale(Scale, {S.Left, S.Top});
  Fill(C, {0, 0, S.Width(), S.Height()}, Desktop);
  if (!Screen) return Result;
  // Bottom-most first, so that what is on top is drawn last.
  const std::vector<TForm*> Order = Screen->ZOrder();
  for (auto It = Order.rbegin(); It != Order.rend(); ++It) {
    TForm* F = *It;
    if (!F->Visible()) continue;
    TCanvasSave Saved(C);
    C.SetOrigin({F->Left() - S.Left, F->Top() - S.Top});
    DrawFramedForm(C, *F);
  }
  return Result;
}
