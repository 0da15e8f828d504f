#include "toolkit/display/wayland/WaylandFrame.h"

#include <algorithm>
#include <cmath>

#include "toolkit/graphics/Bevel.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/FontEngine.h"

namespace {

// The caption's gradient, left to right, active and inactive: the classic look of the program's
// own widgets.
constexpr TColor ActiveLeft = RGB(10, 36, 106), ActiveRight = RGB(166, 202, 240);
constexpr TColor InactiveLeft = RGB(128, 128, 128), InactiveRight = RGB(192, 192, 192);
constexpr TColor InactiveText = RGB(212, 208, 200);
// A button the pointer is over is lit a little, so that the user sees what a click would hit.
constexpr TColor HotFace = RGB(228, 226, 220);
// How far into the caption the corners' sizing reaches, as the window manager's does.
constexpr int CornerReach = 16;

TColor Blend(TColor A, TColor B, int Num, int Den) {
  auto Mix = [&](int X, int Y) { return uint8_t(X + (Y - X) * Num / std::max(1, Den)); };
  return RGB(Mix(GetRValue(A), GetRValue(B)), Mix(GetGValue(A), GetGValue(B)), Mix(GetBValue(A), GetBValue(B)));
}

void Fill(TCanvas& C, const TRect& R, TColor Color) {
  C.Brush().Style = bsSolid;
  C.Brush().Color = Color;
  C.FillRect(R);
}

// The close box's cross, drawn at device resolution: two strokes about 1.5 logical pixels thick
// between the corners of Box.
void Cross(TCanvas& C, const TRect& Box) {
  const double W = Box.Width(), H = Box.Height();
  C.PaintShape(Box, [&](double X, double Y) -> TColor {
    const double U = X / W, V = Y / H;
    const double ToFirst = std::fabs(U - V) * std::min(W, H), ToSecond = std::fabs(U + V - 1) * std::min(W, H);
    return std::min(ToFirst, ToSecond) < 0.8 ? clBlack : clNone;
  });
}

}  // namespace

TRect TWaylandFrame::InsetsOf(const TNativeWindow& Form) {
  if (Form.Popup || Form.Bounds.IsEmpty()) return {};
  const int Left = Form.SurfaceOrigin.X - Form.Bounds.Left, Top = Form.SurfaceOrigin.Y - Form.Bounds.Top;
  const int Right = Form.Bounds.Right - (Form.SurfaceOrigin.X + Form.ClientOnSurface.Right);
  const int Bottom = Form.Bounds.Bottom - (Form.SurfaceOrigin.Y + Form.ClientOnSurface.Bottom);
  // A model that says no frame (or a nonsensical one) gets none.
  if (Left < 0 || Top < 0 || Right < 0 || Bottom < 0 || Left + Top + Right + Bottom == 0) return {};
  // Maximised, a window keeps its caption and shows no sides, as on X11, where they lie beyond
  // the screen's edges.
  if (Form.Maximized) return {0, std::min(std::max(0, Top - Left), 64), 0, 0};
  return {std::min(Left, 64), std::min(Top, 64), std::min(Right, 64), std::min(Bottom, 64)};
}

bool TWaylandFrame::Update(const TNativeWindow& Form) {
  const TRect Insets = InsetsOf(Form);
  const int W = std::clamp(Form.ClientOnSurface.Right, 1, 32767), H = std::clamp(Form.ClientOnSurface.Bottom, 1, 32767);
  const bool Tool = Form.ToolWindow;
  const bool Maximizable = Form.Sizeable && !Tool;
  const bool Changed = Insets != FInsets || W != FContentWidth || H != FContentHeight || Form.Caption != FCaption ||
                       Tool != FTool || Form.Sizeable != FSizeable || Maximizable != FMaximizable ||
                       Form.Maximized != FMaximized;
  FInsets = Insets;
  FContentWidth = W;
  FContentHeight = H;
  FCaption = Form.Caption;
  FTool = Tool;
  FSizeable = Form.Sizeable;
  FMaximizable = Maximizable;
  FMaximized = Form.Maximized;
  return Changed;
}

TRect TWaylandFrame::CaptionBar() const {
  // Between the side frames, below the top one, with one line of face beneath it.
  const int Side = FInsets.Left;
  return {Side, std::min(Side, FInsets.Top), Width() - FInsets.Right, std::max(0, FInsets.Top - 1)};
}

TRect TWaylandFrame::BoxOf(int Part) const {
  const TRect Bar = CaptionBar();
  if (Bar.Height() < 6 || Bar.Width() < 40) return {};
  const int BoxW = FTool ? 12 : 16, BoxH = Bar.Height() - 4;
  const TRect Close = Bounds(Bar.Right - 2 - BoxW, Bar.Top + 2, BoxW, BoxH);
  if (Part == fpClose) return Close;
  if (Part == fpMaximize && FMaximizable) return Close.Offset(-(BoxW + 2), 0);
  return {};
}

int TWaylandFrame::PartAt(TPoint P) const {
  if (P.X < 0 || P.Y < 0 || P.X >= Width() || P.Y >= Height()) return fpNone;
  for (int Box : {fpClose, fpMaximize})
    if (BoxOf(Box).Contains(P)) return Box;
  const bool InContent = P.X >= FInsets.Left && P.X < Width() - FInsets.Right && P.Y >= FInsets.Top &&
                         P.Y < Height() - FInsets.Bottom;
  if (InContent) return fpNone;
  if (FSizeable && !FMaximized) {
    const int Side = std::max(1, FInsets.Left);
    int Edge = 0;
    const bool NearLeft = P.X < Side, NearRight = P.X >= Width() - Side;
    const bool NearTop = P.Y < Side, NearBottom = P.Y >= Height() - Side;
    if (NearTop || (P.Y < CornerReach && (NearLeft || NearRight))) Edge |= fpTop;
    if (NearBottom) Edge |= fpBottom;
    if (NearLeft || ((NearTop || NearBottom) && P.X < CornerReach)) Edge |= fpLeft;
    if (NearRight || ((NearTop || NearBottom) && P.X >= Width() - CornerReach)) Edge |= fpRight;
    // A corner only where two edges meet; along the caption's top the whole edge is the top.
    if (Edge) return Edge;
  }
  return P.Y < FInsets.Top ? fpCaption : fpNone;
}

const char* TWaylandFrame::CursorFor(int Part) {
  switch (Part) {
    case fpTop: return "top_side";
    case fpBottom: return "bottom_side";
    case fpLeft: return "left_side";
    case fpRight: return "right_side";
    case fpTopLeft: return "top_left_corner";
    case fpTopRight: return "top_right_corner";
    case fpBottomLeft: return "bottom_left_corner";
    case fpBottomRight: return "bottom_right_corner";
    default: return nullptr;
  }
}

bool TWaylandFrame::SetHot(int Part) {
  if (Part != fpClose && Part != fpMaximize) Part = fpNone;
  if (Part == FHot) return false;
  FHot = Part;
  return true;
}

bool TWaylandFrame::SetPressed(int Part) {
  if (Part == FPressed) return false;
  FPressed = Part;
  return true;
}

bool TWaylandFrame::SetActive(bool Active) {
  if (Active == FActive) return false;
  FActive = Active;
  return true;
}

void TWaylandFrame::Paint(TBitmap& Target, TPoint TargetAt, double Factor) const {
  TCanvas C(&Target);
  // The canvas draws in the framed surface's coordinates, rounded to device pixels as the whole
  // surface's are.
  C.SetScale(TDeviceScale{Factor}, TargetAt);
  C.SetOrigin({-TargetAt.X, -TargetAt.Y});
  const int W = Width(), H = Height();
  {
    Fill(C, {0, 0, W, H}, clBtnFace);
    TRect R{0, 0, W, H};
    if (FInsets.Left >= 2 && FInsets.Bottom >= 2) {
      // The raised window edge.
      DrawFrameEdge(C, R, cl3DLight, cl3DDkShadow);
      DrawFrameEdge(C, R, clBtnHighlight, clBtnShadow);
    }
    const TRect Bar = CaptionBar();
    if (Bar.IsEmpty()) return;
    const TColor Left = FActive ? ActiveLeft : InactiveLeft, Right = FActive ? ActiveRight : InactiveRight;
    C.PaintShape(Bar, [&](double X, double) { return Blend(Left, Right, int(X), std::max(1, Bar.Width() - 1)); });

    int TextRight = Bar.Right - 2;
    for (int Part : {fpClose, fpMaximize}) {
      TRect Box = BoxOf(Part);
      if (Box.IsEmpty()) continue;
      TextRight = Box.Left - 2;
      const bool Down = FPressed == Part && FHot == Part;
      TRect Face = Box;
      if (Down) {
        DrawFrameEdge(C, Face, cl3DDkShadow, clBtnHighlight);
        DrawFrameEdge(C, Face, clBtnShadow, cl3DLight);
      } else {
        DrawFrameEdge(C, Face, cl3DLight, cl3DDkShadow);
        DrawFrameEdge(C, Face, clBtnHighlight, clBtnShadow);
      }
      Fill(C, Face, FHot == Part && !Down ? HotFace : clBtnFace);
      // The glyph, a pixel further in while held down, as a pressed button's face moves.
      const int Shift = Down ? 1 : 0;
      const int G = std::max(4, std::min(Face.Width(), Face.Height()) - 4);
      const TRect Glyph = Bounds(Face.Left + (Face.Width() - G) / 2 + Shift, Face.Top + (Face.Height() - G) / 2 + Shift, G, G);
      C.Brush().Color = clBlack;
      if (Part == fpClose) {
        Cross(C, Glyph);
      } else if (!FMaximized) {
        // A window: a frame with a thick top.
        C.FillRect({Glyph.Left, Glyph.Top, Glyph.Right, Glyph.Top + 2});
        C.FrameRect(Glyph);
      } else {
        // Restore: two windows, the front one lower left.
        const int S = std::max(2, G / 3);
        const TRect Back{Glyph.Left + S, Glyph.Top, Glyph.Right, Glyph.Bottom - S};
        const TRect Front{Glyph.Left, Glyph.Top + S, Glyph.Right - S, Glyph.Bottom};
        C.FillRect({Back.Left, Back.Top, Back.Right, Back.Top + 1});
        C.FrameRect(Back);
        Fill(C, {Front.Left, Front.Top, Front.Right, Front.Bottom}, FHot == Part && !Down ? HotFace : clBtnFace);
        C.Brush().Color = clBlack;
        C.FillRect({Front.Left, Front.Top, Front.Right, Front.Top + 1});
        C.FrameRect(Front);
      }
    }

    // The title: bold on a normal window, plain on a tool window's smaller caption. The font is
    // rasterised at the device size.
    TFont Font;
    if (!FTool) Font.SetStyle({fsBold});
    Font.SetColor(FActive ? clWhite : InactiveText);
    C.Font().Assign(Font);
    const int TextLeft = Bar.Left + 3;
    const std::string Text = TextFittedWithEllipsis(Font, FCaption, TextRight - 2 - TextLeft);
    const int TextHeight = TextExtent(Font, "Xg").cy;
    TCanvasSave Saved(C);
    C.IntersectClip({TextLeft, Bar.Top, TextRight, Bar.Bottom});
    C.Brush().Style = bsClear;
    C.TextOut(TextLeft, Bar.Top + (Bar.Height() - TextHeight + 1) / 2, Text);
  }
}

std::vector<TRect> TWaylandFrame::Strips() const {
  const int W = Width(), H = Height();
  std::vector<TRect> S;
  for (const TRect& R : {TRect{0, 0, W, FInsets.Top}, TRect{0, FInsets.Top, FInsets.Left, H - FInsets.Bottom},
                         TRect{W - FInsets.Right, FInsets.Top, W, H - FInsets.Bottom}, TRect{0, H - FInsets.Bottom, W, H}})
    if (!R.IsEmpty()) S.push_back(R);
  return S;
}
