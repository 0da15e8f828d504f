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

// A glyph given as rows of '#' (ink) and '.', drawn black.
void Glyph(TCanvas& C, int X, int Y, std::initializer_list<const char*> Rows) {
  for (const char* Row : Rows) {
    for (int I = 0; Row[I]; ++I)
      if (Row[I] == '#') C.SetPixel(X + I, Y, clBlack);
    ++Y;
  }
}

enum TCaptionButton { cbMinimize, cbMaximize, cbClose };

void CaptionButton(TCanvas& C, TRect R, TCaptionButton Kind, bool Small) {
  const TRect Whole = R;
  Frame3D(C, R, cl3DLight, cl3DDkShadow, 1);
  Frame3D(C, R, clBtnHighlight, clBtnShadow, 1);
  Fill(C, R, clBtnFace);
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
        Glyph(C, X, Y, {"##..##", ".####.", "..##..", ".####.", "##..##"});
      } else {
        Place(8, 7, X, Y);
        Glyph(C, X, Y, {"##....##", ".##..##.", "..####..", "...##...", "..####..", ".##..##.", "##....##"});
      }
      break;
    case cbMaximize:
      Place(9, 9, X, Y);
      Glyph(C, X, Y,
            {"#########", "#########", "#.......#", "#.......#", "#.......#", "#.......#", "#.......#", "#.......#",
             "#########"});
      break;
    case cbMinimize:
      Place(6, 9, X, Y);
      Glyph(C, X, Y + 7, {"######", "######"});
      break;
  }
}

// Shortens Text with an ellipsis until it fits Width in Font.
std::string FitText(const TFont& Font, const std::string& Text, int Width) {
  if (TextExtent(Font, Text).cx <= Width) return Text;
  std::string S = Text;
  while (!S.empty()) {
    // Drop whole UTF-8 characters.
    do S.pop_back();
    while (!S.empty() && (uint8_t(S.back()) & 0xC0) == 0x80);
    if (!S.empty()) S.pop_back();
    std::string Candidate = S + "...";
    if (TextExtent(Font, Candidate).cx <= Width) return Candidate;
  }
  return {};
}

void CopySurface(TBitmap& Target, int X, int Y, TBitmap& Surface, const TRect& From) {
  TCanvas Dest(&Target), Src(&Surface);
  BitBlt(Dest, X, Y, From.Width(), From.Height(), Src, From.Left, From.Top);
}

}  // namespace

void DrawWindowFrame(TBitmap& Target, const TForm& Form, bool Active) {
  TCanvas C(&Target);
  const int W = Target.Width(), H = Target.Height();
  const int Frame = Form.FrameWidth();
  const int Caption = Form.CaptionHeight();
  TRect R{0, 0, W, H};
  if (Frame > 0) {
    // The raised window edge, then the face for the rest of the frame's width.
    Frame3D(C, R, cl3DLight, cl3DDkShadow, 1);
    Frame3D(C, R, clBtnHighlight, clBtnShadow, 1);
    Frame3D(C, R, clBtnFace, clBtnFace, Frame - 2);
  }
  if (Caption <= 0) return;
  // The bar, with one line of face beneath it.
  const TRect Bar{Frame, Frame, W - Frame, Frame + Caption - 1};
  Fill(C, {Bar.Left, Bar.Bottom, Bar.Right, Bar.Bottom + 1}, clBtnFace);
  const TColor Left = Active ? ActiveLeft : InactiveLeft, Right = Active ? ActiveRight : InactiveRight;
  for (int X = Bar.Left; X < Bar.Right; ++X)
    Fill(C, {X, Bar.Top, X + 1, Bar.Bottom}, Blend(Left, Right, X - Bar.Left, std::max(1, Bar.Width() - 1)));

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
  const std::string Text = FitText(Font, Form.Caption(), ButtonsLeft - 4 - TextLeft);
  const int TextHeight = TextExtent(Font, "Xg").cy;
  TCanvasSave Saved(C);
  C.IntersectClip({TextLeft, Bar.Top, ButtonsLeft - 2, Bar.Bottom});
  C.Brush().Style = bsClear;
  C.TextOut(TextLeft, Bar.Top + (Bar.Height() - TextHeight + 1) / 2, Text);
}

std::unique_ptr<TBitmap> CaptureForm(TForm& Form, bool WithFrame) {
  if (!Form.Visible())
    throw EInvalidOperation("Cannot capture the window " + FormName(Form) + ": it is not showing");
  std::unique_ptr<TBitmap> Painted = Form.PaintedSurface();
  if (!WithFrame) return Painted;
  TBitmap& Surface = *Painted;
  auto Result = std::make_unique<TBitmap>();
  Result->SetSize(Form.Width(), Form.Height());
  DrawWindowFrame(*Result, Form, Form.Active());
  const int Frame = Form.FrameWidth();
  CopySurface(*Result, Frame, Frame + Form.CaptionHeight(), Surface, {0, 0, Surface.Width(), Surface.Height()});
  return Result;
}

std::unique_ptr<TBitmap> CaptureControl(TControl& Control) {
  TForm* F = Control.GetParentForm();
  if (!F || !F->Visible() || !Control.Showing())
    throw EInvalidOperation("Cannot capture " + (Control.Name().empty() ? Control.ClassName() : Control.Name()) +
                            ": it is not on a showing window");
  std::unique_ptr<TBitmap> Painted = F->PaintedSurface();
  auto Result = std::make_unique<TBitmap>(Control.Width(), Control.Height());
  // A form's own area is its client area; any other control's is its bounds.
  const TPoint O = Control.SurfaceOrigin();
  const TRect Visible = Control.VisibleSurfaceRect();
  if (!Visible.IsEmpty()) CopySurface(*Result, Visible.Left - O.X, Visible.Top - O.Y, *Painted, Visible);
  return Result;
}

std::unique_ptr<TBitmap> CaptureScreen() {
  const TRect S = Application ? Application->Display().ScreenRect() : TRect{0, 0, 1024, 768};
  auto Result = std::make_unique<TBitmap>(S.Width(), S.Height());
  TCanvas C(Result.get());
  Fill(C, {0, 0, S.Width(), S.Height()}, Desktop);
  if (!Screen) return Result;
  // Bottom-most first, so that what is on top is drawn last.
  const std::vector<TForm*> Order = Screen->ZOrder();
  for (auto It = Order.rbegin(); It != Order.rend(); ++It) {
    TForm* F = *It;
    if (!F->Visible()) continue;
    std::unique_ptr<TBitmap> Shot = CaptureForm(*F, true);
    C.Draw(F->Left() - S.Left, F->Top() - S.Top, Shot.get());
  }
  return Result;
}
