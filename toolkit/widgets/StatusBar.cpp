/*
 * Draws and lays out a bar of text panels and lets its corner resize the form. The setters store a
 * value and ask for a repaint, and no layout is cached: PanelRect works it out from the panel
 * widths and the form's state whenever it is called, for Paint and for callers alike.
 * ShowsSizeGrip decides for layout, painting and mouse hits together, so the three agree. A press
 * on the grip goes to the display first; if that declines, FSizing carries the drag from MouseDown
 * through MouseMove to MouseUp.
 */
#include "toolkit/widgets/StatusBar.h"

#include <algorithm>

#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/core/Exceptions.h"
#include "toolkit/graphics/FontEngine.h"
#include "toolkit/graphics/Bevel.h"

namespace {
constexpr int PanelTop = 2;    // the face shows above the panels
constexpr int PanelGap = 2;    // between neighbouring panels
constexpr int TextIndent = 3;  // from a panel's edge to its text
constexpr int GripWidth = 16;
}  // namespace

void TStatusPanel::Changed() {
  if (FBar) FBar->Invalidate();
}

void TStatusPanel::SetText(const std::string& Value) {
  if (Value == FText) return;
  FText = Value;
  Changed();
}

// The clamp comes before the comparison, so -5 on a panel already 0 wide changes nothing and
// causes no repaint.
void TStatusPanel::SetWidth(int Value) {
  Value = std::max(0, Value);
  if (Value == FWidth) return;
  FWidth = Value;
  Changed();
}

void TStatusPanel::SetBevel(TStatusPanelBevel Value) {
  if (Value == FBevel) return;
  FBevel = Value;
  Changed();
}

void TStatusPanel::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  Changed();
}

TStatusPanel* TStatusPanels::Items(int Index) const {
  if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return FItems[Index].get();
}

// The vector holds pointers, so the returned panel stays put as more are added; it dies with
// Delete or Clear.
TStatusPanel* TStatusPanels::Add() {
  FItems.push_back(std::make_unique<TStatusPanel>(FBar));
  FBar->Invalidate();
  return FItems.back().get();
}

// Later panels move down one index. A bad index throws before anything is erased.
void TStatusPanels::Delete(int Index) {
  Items(Index);  // checks the index
  FItems.erase(FItems.begin() + Index);
  FBar->Invalidate();
}

void TStatusPanels::Clear() {
  FItems.clear();
  FBar->Invalidate();
}

TStatusBar::TStatusBar(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle(csCaptureMouse | csClickEvents | csOpaque | csDoubleClicks);
  StoreSize(200, 19);
  StoreAlign(alBottom);
  StoreColor(clBtnFace);
}

void TStatusBar::SetSimplePanel(bool Value) {
  if (Value == FSimplePanel) return;
  FSimplePanel = Value;
  Invalidate();
}

void TStatusBar::SetSimpleText(const std::string& Value) {
  if (Value == FSimpleText) return;
  FSimpleText = Value;
  // While panels show, this text is not on screen; SetSimplePanel repaints when it comes into
  // view.
  if (FSimplePanel) Invalidate();
}

void TStatusBar::SetSizeGrip(bool Value) {
  if (Value == FSizeGrip) return;
  FSizeGrip = Value;
  Invalidate();
}

TRect TStatusBar::SizeGripRect() const {
  if (!ShowsSizeGrip()) return {};
  return {Width() - GripWidth, 0, Width(), Height()};
}

void TStatusBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TForm* F = GetParentForm();
  if (Button == mbLeft && F && SizeGripRect().Contains({X, Y})) {
    const TPoint At = ClientToScreen({X, Y});
    if (Application && Application->Display().BeginSizingFromCorner(F->Handle(), At)) {
      // FSizing stays false here, so later moves take the ordinary path instead of sizing the form
      // a second time.
      SetMouseCapture(false);
      return;
    }
    FSizing = true;
    SetMouseCapture(true);
    // Screen coordinates, because the bar itself moves as the form grows.
    FSizingFrom = At;
    FSizingWidth = F->Width();
    FSizingHeight = F->Height();
    return;
  }
  TWinControl::MouseDown(Button, Shift, X, Y);
}

void TStatusBar::MouseMove(TShiftState Shift, int X, int Y) {
  TForm* F = GetParentForm();
  if (FSizing && F) {
    const TPoint At = ClientToScreen({X, Y});
    // Constraints and the form's own minimum keep it usable.
    const int W = std::max(FSizingWidth + At.X - FSizingFrom.X, 2 * F->FrameWidth() + GripWidth);
    // Sizes count from the start of the drag, not from the last move, so clamping leaves no drift:
    // 300 high and dragged 20 down gives 320. The minimum leaves room for the frame and this bar.
    const int H = std::max(FSizingHeight + At.Y - FSizingFrom.Y, F->Height() - F->ClientHeight() + Height());
    F->SetBounds(F->Left(), F->Top(), W, H);
    return;
  }
  TWinControl::MouseMove(Shift, X, Y);
}

void TStatusBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FSizing && Button == mbLeft) {
    FSizing = false;
    SetMouseCapture(false);
    return;
  }
  TWinControl::MouseUp(Button, Shift, X, Y);
}

bool TStatusBar::ShowsSizeGrip() const {
  if (!FSizeGrip) return false;
  const TForm* F = GetParentForm();
  if (!F || F->WindowState() == wsMaximized) return false;
  return F->BorderStyle() == bsSizeable || F->BorderStyle() == bsSizeToolWin;
}

// With a bar 200 wide, the grip showing and three panels of 50, the panels span 0-50, 52-102 and
// 104-184. If earlier panels overrun the bar, the last one is empty and is not drawn. In simple
// mode Index is ignored.
TRect TStatusBar::PanelRect(int Index) const {
  const int Right = Width() - (ShowsSizeGrip() ? GripWidth : 0);
  if (FSimplePanel) return {0, PanelTop, std::max(0, Right), Height()};
  int Left = 0;
  for (int I = 0; I < Index && I < FPanels.Count(); ++I) Left += FPanels.Items(I)->Width() + PanelGap;
  // The last panel reaches to the end of the bar (or to the grip).
  const int End = Index == FPanels.Count() - 1 ? std::max(Left, Right) : Left + FPanels.Items(Index)->Width();
  return {Left, PanelTop, End, Height()};
}

void TStatusBar::Paint() {
  TCanvas& C = Canvas();
  C.Brush().Style = bsSolid;
  C.Brush().Color = Color();
  C.FillRect(ClientRect());
  C.Font().Assign(Font());
  // The shared pointer keeps the font instance alive while F refers to it.
  const std::shared_ptr<TFontInstance> Instance = TFontEngine::Instance().Resolve(Font());
  TFontInstance& F = *Instance;

  auto DrawPanel = [&](TRect R, const std::string& Text, TStatusPanelBevel Bevel, TAlignment Alignment) {
    if (R.IsEmpty()) return;
    if (Bevel == pbLowered) DrawFrameEdge(C, R, clBtnShadow, clBtnHighlight);
    else if (Bevel == pbRaised) DrawFrameEdge(C, R, clBtnHighlight, clBtnShadow);
    else R = {R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1};
    if (Text.empty()) return;
    TCanvasSave Saved(C);
    C.IntersectClip(R);
    const int W = F.TextWidth(Text);
    // R is already one pixel inside the panel, hence the -1: a panel starting at 52 without a
    // bevel has R.Left 53 and text at 55.
    int X = R.Left + TextIndent - 1;
    if (Alignment == taRightJustify) X = R.Right - TextIndent + 1 - W;
    else if (Alignment == taCenter) X = R.Left + (R.Width() - W) / 2;
    C.Brush().Style = bsClear;
    C.TextOut(X, R.Top + (R.Height() - F.Height()) / 2, Text);
  };
  if (FSimplePanel) {
    DrawPanel(PanelRect(0), FSimpleText, pbLowered, taLeftJustify);
  } else {
    for (int I = 0; I < FPanels.Count(); ++I) {
      const TStatusPanel* P = FPanels.Items(I);
      DrawPanel(PanelRect(I), P->Text(), P->Bevel(), P->Alignment());
    }
  }
  if (ShowsSizeGrip()) DrawSizeGrip(C, ClientRect());
}

std::string TStatusBar::AccessibleName() const {
  if (FSimplePanel) return FSimpleText;
  std::string Name;
  for (int I = 0; I < FPanels.Count(); ++I) {
    const std::string& T = FPanels.Items(I)->Text();
    if (T.empty()) continue;
    if (!Name.empty()) Name += ", ";
    Name += T;
  }
  return Name;
}
