// TForm's scrolling view: with AutoScroll, bars along the client area's right and bottom edges
// when the children reach beyond it, the offset they move the view by, the press on a bar and
// the wheel.
#include <algorithm>

#include "toolkit/controls/Form.h"

namespace {
// Pixels per arrow click and per wheel notch.
constexpr int ScrollLine = 16;
}  // namespace

void TForm::SetAutoScroll(bool Value) {
  if (Value == FAutoScroll) return;
  FAutoScroll = Value;
  UpdateScrollBars();
}

TRect TForm::ChildArea() const {
  TRect R = ClientRect();
  if (VertScrollBarShown()) R.Right = VertScrollBar().BoundsRect().Left;
  if (HorzScrollBarShown()) R.Bottom = HorzScrollBar().BoundsRect().Top;
  return R;
}

bool TForm::OwnPartAt(TPoint P) const {
  if (!VertScrollBarShown() && !HorzScrollBarShown()) return false;
  return ClientRect().Contains(P) && !ChildArea().Contains(P);
}

void TForm::UpdateScrollBars() {
  // Where the children reach, the client's own corner included. Aligned children fill the
  // client area and move with it, so they set no extent.
  TRect Content;
  bool Any = false;
  if (FAutoScroll)
    for (int I = 0; I < ControlCount(); ++I) {
      const TControl* C = Controls(I);
      if (!C->Visible() || C->Align() != alNone) continue;
      Content = Any ? Content.Union(C->BoundsRect()) : C->BoundsRect();
      Any = true;
    }
  const TRect Client = ClientRect();
  TRect H, V;
  int ViewW = Client.Width(), ViewH = Client.Height();
  if (Any) {
    Content = Content.Union({0, 0, 1, 1});
    // Each bar takes room from the other direction: twice settles it.
    bool NeedH = false, NeedV = false;
    for (int Pass = 0; Pass < 2; ++Pass) {
      ViewW = Client.Width() - (NeedV ? TScrollBarPart::Thickness : 0);
      ViewH = Client.Height() - (NeedH ? TScrollBarPart::Thickness : 0);
      NeedH = Content.Left < 0 || Content.Right > ViewW;
      NeedV = Content.Top < 0 || Content.Bottom > ViewH;
    }
    ViewW = std::max(0, Client.Width() - (NeedV ? TScrollBarPart::Thickness : 0));
    ViewH = std::max(0, Client.Height() - (NeedH ? TScrollBarPart::Thickness : 0));
    if (NeedV) V = {ViewW, 0, Client.Width(), ViewH};
    if (NeedH) H = {0, ViewH, ViewW, Client.Height()};
  }
  // The view may start anywhere from the content's top-left (or the client's, whichever is
  // further up) to where the view's end meets the content's end.
  const int MinX = std::min(0, Content.Left), MaxX = H.IsEmpty() ? 0 : std::max(MinX, Content.Right - ViewW);
  const int MinY = std::min(0, Content.Top), MaxY = V.IsEmpty() ? 0 : std::max(MinY, Content.Bottom - ViewH);
  TPoint Offset = {H.IsEmpty() ? 0 : std::clamp(FScrollOffset.X, MinX, MaxX),
                   V.IsEmpty() ? 0 : std::clamp(FScrollOffset.Y, MinY, MaxY)};
  TScrollBarPart &HorzBar = FScrollBars.Horz(), &VertBar = FScrollBars.Vert();
  const bool Changed = H != HorzBar.BoundsRect() || V != VertBar.BoundsRect() || Offset != FScrollOffset ||
                       Content != FScrollContent;
  HorzBar.SetBounds(H);
  VertBar.SetBounds(V);
  HorzBar.SetRange(std::max(MaxX, 0) + ViewW - MinX, ViewW);
  VertBar.SetRange(std::max(MaxY, 0) + ViewH - MinY, ViewH);
  HorzBar.SetLineStep(ScrollLine);
  VertBar.SetLineStep(ScrollLine);
  HorzBar.SetPosition(Offset.X - MinX);
  VertBar.SetPosition(Offset.Y - MinY);
  FScrollContent = Content;
  FScrollOffset = Offset;
  if (Changed) Invalidate();
}

void TForm::ScrollTo(TPoint Offset) {
  if (Offset == FScrollOffset) return;
  FScrollOffset = Offset;
  // Clamped to the range; the whole client area shows other content now.
  UpdateScrollBars();
  Invalidate();
}

void TForm::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft && OwnPartAt({X, Y})) {
    auto Token = AliveToken();
    FScrollBars.MouseDown({X, Y});
    if (Token.expired()) return;
  }
  TWinControl::MouseDown(Button, Shift, X, Y);
}

void TForm::MouseMove(TShiftState Shift, int X, int Y) {
  FScrollBars.MouseMove({X, Y});
  TWinControl::MouseMove(Shift, X, Y);
}

void TForm::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) FScrollBars.MouseUp();
  TWinControl::MouseUp(Button, Shift, X, Y);
}

bool TForm::MouseWheel(TShiftState Shift, int Delta, TPoint) {
  // Shift turns the wheel sideways, as browsers and file managers do.
  const bool Sideways = (Shift & ssShift) || !VertScrollBarShown();
  const TScrollBarPart& Bar = Sideways ? HorzScrollBar() : VertScrollBar();
  if (Bar.BoundsRect().IsEmpty()) return false;
  const int Step = -3 * ScrollLine * Delta;
  ScrollTo(Sideways ? TPoint{FScrollOffset.X + Step, FScrollOffset.Y} : TPoint{FScrollOffset.X, FScrollOffset.Y + Step});
  return true;
}
