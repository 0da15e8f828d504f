#include "toolkit/widgets/RichEdit.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "toolkit/controls/Application.h"
#include "toolkit/core/Utf8.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/FontEngine.h"
#include "toolkit/graphics/Bevel.h"

namespace {

constexpr int Border = 2;             // the sunken edit border
constexpr int MarginX = 2;            // between the border (or bar) and the text, as in TMemo
constexpr int MarginTop = 1;
constexpr int TabWidth = 48;          // the rich edit's default stops: every half inch at 96 dpi
constexpr int HorzStep = 8;           // pixels an arrow scrolls sideways
constexpr int WheelLines = 3;         // lines a wheel notch scrolls
constexpr uint32_t KeyInsert = 0x2D;  // the platform's VK_INSERT
constexpr uint32_t RepeatTimerId = 1;

bool IsBlank(uint32_t C) { return C == ' ' || C == '\t'; }

// The platform's text form of a paragraph's line breaks.
void AppendWithCrLf(std::string& Out, const std::string& Text, size_t From, size_t To) {
  for (size_t I = From; I < To; ++I) {
    if (Text[I] == '\n') Out += "\r\n";
    else Out += Text[I];
  }
}

}  // namespace

TRichEdit::TRichEdit(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle = csCaptureMouse | csClickEvents | csOpaque | csDoubleClicks;
  FWidth = 185;
  FHeight = 89;
  FTabStop = true;
  FColor = clWindow;
  FFont.OnChange = [this](TObject*) {
    Reflow(true);
    Invalidate();
  };
  FVertBar.OnScroll = [this](int Position) {
    const TScrollBarHit Part = FVertBar.PressedPart();
    if (Part == shLineUp || Part == shLineDown) {
      // The bar stepped one pixel from where we are; an arrow's step is one display line.
      ScrollLines(Part == shLineDown ? 1 : -1);
      FVertBar.SetPosition(FScrollY);
      return;
    }
    SetScrollPos(Position);
  };
  FHorzBar.OnScroll = [this](int Position) {
    FScrollX = Position;
    Invalidate();
  };
  FHorzBar.SetLineStep(HorzStep);
  Reflow(true);
}

TRichEdit::~TRichEdit() { StopRepeat(); }

// ---------------------------------------------------------------------------------------------
// Content

void TRichEdit::LoadFromRtf(const std::string& Rtf) { SetDocument(ReadRtf(Rtf)); }

void TRichEdit::SetDocument(const TRichDocument& Document) {
  FDocument = Document;
  FTexts.clear();
  FTexts.reserve(FDocument.Paragraphs.size());
  for (const TRichParagraph& P : FDocument.Paragraphs) {
    TParagraphText T;
    for (const TRichRun& R : P.Runs) {
      T.RunStart.push_back(T.Text.size());
      T.Text += R.Text;
    }
    FTexts.push_back(std::move(T));
  }
  FScrollY = FScrollX = 0;
  FCaret = FAnchor = {};
  FSelecting = false;
  Reflow(true);
  Invalidate();
}

std::string TRichEdit::PlainText() const {
  std::string Out;
  for (size_t P = 0; P < FTexts.size(); ++P) {
    if (P) Out += "\r\n";
    AppendWithCrLf(Out, FTexts[P].Text, 0, FTexts[P].Text.size());
  }
  return Out;
}

void TRichEdit::SetScrollBars(TScrollStyle Value) {
  if (Value == FScrollBars) return;
  FScrollBars = Value;
  Reflow(false);
  Invalidate();
}

void TRichEdit::SetWordWrap(bool Value) {
  if (Value == FWordWrap) return;
  FWordWrap = Value;
  FScrollX = 0;
  Reflow(false);
  Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Layout

TRect TRichEdit::TextRect() const {
  TRect R{Border, Border, FWidth - Border, FHeight - Border};
  if (FScrollBars == ssVertical || FScrollBars == ssBoth) R.Right -= TScrollBarPart::Thickness;
  if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) R.Bottom -= TScrollBarPart::Thickness;
  R = {R.Left + MarginX, R.Top + MarginTop, R.Right - MarginX, R.Bottom};
  if (R.Right < R.Left) R.Right = R.Left;
  if (R.Bottom < R.Top) R.Bottom = R.Top;
  return R;
}

void TRichEdit::PlaceScrollBars() {
  TRect In{Border, Border, FWidth - Border, FHeight - Border};
  if (In.Right < In.Left) In.Right = In.Left;
  if (In.Bottom < In.Top) In.Bottom = In.Top;
  const bool V = FScrollBars == ssVertical || FScrollBars == ssBoth;
  const bool H = FScrollBars == ssHorizontal || FScrollBars == ssBoth;
  const int T = TScrollBarPart::Thickness;
  FVertBar.SetBounds(V ? TRect{std::max(In.Left, In.Right - T), In.Top, In.Right, std::max(In.Top, In.Bottom - (H ? T : 0))}
                       : TRect{});
  FHorzBar.SetBounds(H ? TRect{In.Left, std::max(In.Top, In.Bottom - T), std::max(In.Left, In.Right - (V ? T : 0)), In.Bottom}
                       : TRect{});
}

std::shared_ptr<TFontInstance> TRichEdit::FontOf(const TRichFormat& Format) const {
  // Sizes are points at 96 dpi; the reader keeps half-points within what word processors offer.
  const int Height = -(int)std::lround(Format.HalfPoints * 96.0 / 144.0);
  const std::string& Name = Format.FontName.empty() ? FFont.Name() : Format.FontName;
  return TFontEngine::Instance().Resolve(Name, std::min(-1, Height), Format.Bold, Format.Italic);
}

TColor TRichEdit::RunColor(const TRichFormat& Format) const {
  // "Automatic" colour is the view's own text colour.
  return Format.Color == clWindowText ? FFont.Color() : Format.Color;
}

void TRichEdit::Reflow(bool Force) {
  PlaceScrollBars();
  const int Max = FWordWrap ? std::max(1, TextRect().Width()) : INT_MAX;
  if (Force || Max != FLaidOutWidth) LayOut();
  UpdateScrollBars();
}

void TRichEdit::LayOut() {
  FLaidOutWidth = FWordWrap ? std::max(1, TextRect().Width()) : INT_MAX;
  ++FLayoutCount;
  FLines.clear();
  FFragments.clear();
  FContentHeight = FContentWidth = 0;
  FRunFonts.assign(FDocument.Paragraphs.size(), {});
  FMarkFonts.assign(FDocument.Paragraphs.size(), nullptr);
  for (int P = 0; P < (int)FDocument.Paragraphs.size(); ++P) {
    const TRichParagraph& Para = FDocument.Paragraphs[P];
    for (const TRichRun& R : Para.Runs) FRunFonts[P].push_back(FontOf(R));
    FMarkFonts[P] = FontOf(Para.Mark);
    LayOutParagraph(P, FLaidOutWidth);
  }
}

void TRichEdit::LayOutParagraph(int P, int MaxWidth) {
  const TRichParagraph& Para = FDocument.Paragraphs[P];
  const TParagraphText& T = FTexts[P];
  struct TChar {
    size_t At, Length;
    int Run;
    uint32_t Code;
    int Advance, X;
  };
  std::vector<TChar> Chars;
  Chars.reserve(T.Text.size());
  for (int R = 0; R < (int)Para.Runs.size(); ++R) {
    TFontInstance& Font = *FRunFonts[P][R];
    // Each run is decoded on its own: malformed bytes at a run's end must not join the next run.
    const std::string& S = Para.Runs[R].Text;
    for (size_t I = 0; I < S.size();) {
      const size_t At = I;
      const uint32_t Code = NextCodePoint(S, I);
      const int Advance = Code == '\t' || Code == '\n' ? 0 : Font.Glyph(Code).Advance;
      Chars.push_back({T.RunStart[R] + At, I - At, R, Code, Advance, 0});
    }
  }

  // Where each display line starts, as indices into Chars.
  std::vector<size_t> Breaks{0};
  const size_t N = Chars.size();
  int64_t X = 0;
  auto Place = [&](size_t K) {
    TChar& C = Chars[K];
    if (C.Code == '\t') C.Advance = int((X / TabWidth + 1) * TabWidth - X);
    C.X = int(std::min<int64_t>(X, INT_MAX / 2));
    X += C.Advance;
  };
  auto Break = [&](size_t K) {
    Breaks.push_back(K);
    X = 0;
  };
  for (size_t I = 0; I < N;) {
    if (Chars[I].Code == '\n') {
      Place(I);
      Break(++I);
      continue;
    }
    if (IsBlank(Chars[I].Code)) {
      // Blanks stay with the line before them, even past its end, as the platform wraps.
      Place(I++);
      continue;
    }
    size_t J = I;
    int64_t Word = 0;
    while (J < N && !IsBlank(Chars[J].Code) && Chars[J].Code != '\n') Word += Chars[J++].Advance;
    if (X + Word > MaxWidth && I > Breaks.back()) Break(I);
    const bool Fits = X + Word <= MaxWidth;
    for (size_t K = I; K < J; ++K) {
      // A word wider than the whole line is broken between characters.
      if (!Fits && X + Chars[K].Advance > MaxWidth && K > Breaks.back()) Break(K);
      Place(K);
    }
    I = J;
  }

  for (size_t L = 0; L < Breaks.size(); ++L) {
    const size_t A = Breaks[L], B = L + 1 < Breaks.size() ? Breaks[L + 1] : N;
    const size_t Shown = B > A && Chars[B - 1].Code == '\n' ? B - 1 : B;
    TLine Line{};
    Line.Paragraph = P;
    Line.Start = A < N ? Chars[A].At : T.Text.size();
    Line.End = Shown > A ? Chars[Shown - 1].At + Chars[Shown - 1].Length : Line.Start;
    Line.Top = FContentHeight;
    Line.FirstFragment = FFragments.size();
    // Every font on the line shares one baseline; an empty line is as high as its paragraph mark.
    int Ascent = 0, Descent = 0;
    if (A == B) {
      Ascent = FMarkFonts[P]->Ascent();
      Descent = FMarkFonts[P]->Descent();
    }
    for (size_t K = A; K < B; ++K) {
      const TFontInstance& F = *FRunFonts[P][Chars[K].Run];
      Ascent = std::max(Ascent, F.Ascent());
      Descent = std::max(Descent, F.Descent());
    }
    Line.Ascent = Ascent;
    Line.Height = std::max(1, Ascent + Descent);
    for (size_t K = A; K < Shown; ++K) {
      const TChar& C = Chars[K];
      if (!IsBlank(C.Code)) Line.Width = C.X + C.Advance;
      TFragment* Last = FFragments.size() > Line.FirstFragment ? &FFragments.back() : nullptr;
      if (Last && !Last->Tab && C.Code != '\t' && Last->Run == C.Run) {
        Last->Length += C.Length;
        Last->Width += C.Advance;
      } else {
        FFragments.push_back({C.Run, C.At, C.Length, C.X, C.Advance, C.Code == '\t', {}});
      }
    }
    Line.FragmentCount = FFragments.size() - Line.FirstFragment;
    for (size_t F = Line.FirstFragment; F < FFragments.size(); ++F)
      if (!FFragments[F].Tab) FFragments[F].Text = T.Text.substr(FFragments[F].Start, FFragments[F].Length);
    FContentHeight += Line.Height;
    FContentWidth = std::max(FContentWidth, Line.Width);
    FLines.push_back(Line);
  }
}

void TRichEdit::UpdateScrollBars() {
  const TRect R = TextRect();
  FVertBar.SetRange(FContentHeight, R.Height());
  FScrollY = std::clamp(FScrollY, 0, FVertBar.MaxPosition());
  FVertBar.SetPosition(FScrollY);
  FHorzBar.SetRange(FWordWrap ? 0 : FContentWidth + 1, R.Width());
  FScrollX = std::clamp(FScrollX, 0, FHorzBar.MaxPosition());
  FHorzBar.SetPosition(FScrollX);
}

void TRichEdit::BoundsChanged() {
  TWinControl::BoundsChanged();
  Reflow(false);
}

TRect TRichEdit::LineBounds(int Index) const {
  if (Index < 0 || Index >= LineCount()) return {};
  const TLine& L = FLines[Index];
  return {0, L.Top, L.Width, L.Top + L.Height};
}

std::string TRichEdit::LineText(int Index) const {
  if (Index < 0 || Index >= LineCount()) return {};
  const TLine& L = FLines[Index];
  return FTexts[L.Paragraph].Text.substr(L.Start, L.End - L.Start);
}

int TRichEdit::LineAtY(int Y) const {
  auto It = std::partition_point(FLines.begin(), FLines.end(), [Y](const TLine& L) { return L.Top + L.Height <= Y; });
  return std::min(int(It - FLines.begin()), std::max(0, LineCount() - 1));
}

TRichPos TRichEdit::PosInLine(int Index, int X) const {
  const TLine& L = FLines[Index];
  const TParagraphText& T = FTexts[L.Paragraph];
  for (size_t I = L.FirstFragment; I < L.FirstFragment + L.FragmentCount; ++I) {
    const TFragment& F = FFragments[I];
    if (X >= F.X + F.Width) continue;
    if (F.Tab) return {L.Paragraph, X < F.X + F.Width / 2 ? F.Start : F.Start + F.Length};
    TFontInstance& Font = *FRunFonts[L.Paragraph][F.Run];
    int Cur = F.X;
    for (size_t K = F.Start; K < F.Start + F.Length;) {
      const size_t At = K;
      const int A = Font.Glyph(NextCodePoint(T.Text, K)).Advance;
      // Nearer the left half of a character: before it.
      if (X < Cur + (A + 1) / 2) return {L.Paragraph, At};
      Cur += A;
    }
    return {L.Paragraph, F.Start + F.Length};
  }
  return {L.Paragraph, L.End};
}

TRichPos TRichEdit::PosAtPoint(TPoint P) const {
  if (FLines.empty()) return {};
  const TRect R = TextRect();
  return PosInLine(LineAtY(P.Y - R.Top + FScrollY), P.X - R.Left + FScrollX);
}

// ---------------------------------------------------------------------------------------------
// Scrolling

void TRichEdit::SetScrollPos(int Value) {
  Value = std::clamp(Value, 0, FVertBar.MaxPosition());
  if (Value == FScrollY) return;
  FScrollY = Value;
  FVertBar.SetPosition(Value);
  Invalidate();
}

int TRichEdit::TopLine() const { return FLines.empty() ? 0 : LineAtY(FScrollY); }

void TRichEdit::SetTopLine(int Value) {
  if (FLines.empty()) return;
  SetScrollPos(FLines[std::clamp(Value, 0, LineCount() - 1)].Top);
}

void TRichEdit::ScrollLines(int Delta) {
  if (FLines.empty() || Delta == 0) return;
  int Top = TopLine();
  // A line cut by the top edge is the first step up: it comes into view whole.
  if (Delta < 0 && FScrollY > FLines[Top].Top) ++Top;
  SetTopLine(int(std::clamp<int64_t>(int64_t(Top) + Delta, 0, LineCount() - 1)));
}

void TRichEdit::ScrollPixelsX(int Delta) {
  const int Value = std::clamp(FScrollX + Delta, 0, FHorzBar.MaxPosition());
  if (Value == FScrollX) return;
  FScrollX = Value;
  FHorzBar.SetPosition(Value);
  Invalidate();
}

void TRichEdit::MouseWheel(TShiftState, int Delta, TPoint) { ScrollLines(-WheelLines * Delta); }

// ---------------------------------------------------------------------------------------------
// Selection

void TRichEdit::SetSelection(TRichPos Anchor, TRichPos Caret) {
  auto Clamp = [&](TRichPos& P) {
    if (FTexts.empty()) {
      P = {};
      return;
    }
    P.Paragraph = std::clamp(P.Paragraph, 0, (int)FTexts.size() - 1);
    P.Offset = std::min(P.Offset, FTexts[P.Paragraph].Text.size());
  };
  Clamp(Anchor);
  Clamp(Caret);
  if (Anchor == FAnchor && Caret == FCaret) return;
  FAnchor = Anchor;
  FCaret = Caret;
  Invalidate();
}

void TRichEdit::SelectAll() {
  if (FTexts.empty()) return;
  SetSelection({}, {(int)FTexts.size() - 1, FTexts.back().Text.size()});
}

std::string TRichEdit::SelText() const {
  const TRichPos A = SelStart(), B = SelEnd();
  std::string Out;
  for (int P = A.Paragraph; P <= B.Paragraph && P < (int)FTexts.size(); ++P) {
    const std::string& Text = FTexts[P].Text;
    if (P > A.Paragraph) Out += "\r\n";
    const size_t From = P == A.Paragraph ? A.Offset : 0;
    const size_t To = P == B.Paragraph ? B.Offset : Text.size();
    AppendWithCrLf(Out, Text, std::min(From, Text.size()), std::min(To, Text.size()));
  }
  return Out;
}

void TRichEdit::CopyToClipboard() {
  if (HasSelection() && Application) Application->Display().SetClipboardText(SelText());
}

void TRichEdit::SelectionSettled() {
  if (HasSelection() && Application) Application->Display().SetPrimarySelectionText(SelText());
}

// ---------------------------------------------------------------------------------------------
// Keyboard

bool TRichEdit::WantsKey(uint32_t Key, TShiftState) const {
  switch (Key) {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
    case VK_RETURN:
    case VK_ESCAPE:
      return true;
    default:
      return false;
  }
}

void TRichEdit::KeyDown(uint32_t& Key, TShiftState Shift) {
  auto Token = AliveToken();
  TWinControl::KeyDown(Key, Shift);
  if (Token.expired() || Key == 0) return;
  if (Shift & ssCtrl) {
    if (Key == 'A') {
      SelectAll();
      SelectionSettled();
      Key = 0;
      return;
    }
    if (Key == 'C' || Key == KeyInsert) {
      CopyToClipboard();
      Key = 0;
      return;
    }
  }
  // There is no caret: the keys move the view.
  const int Page = std::max(1, TextRect().Height());
  switch (Key) {
    case VK_UP: ScrollLines(-1); break;
    case VK_DOWN: ScrollLines(1); break;
    case VK_PRIOR: SetScrollPos(FScrollY - Page); break;
    case VK_NEXT: SetScrollPos(FScrollY + Page); break;
    case VK_HOME:
      SetScrollPos(0);
      ScrollPixelsX(-FScrollX);
      break;
    case VK_END: SetScrollPos(FVertBar.MaxPosition()); break;
    case VK_LEFT: ScrollPixelsX(-HorzStep); break;
    case VK_RIGHT: ScrollPixelsX(HorzStep); break;
    case VK_RETURN:
    case VK_ESCAPE: break;  // kept from the form, and nothing to do in a view
    default: return;
  }
  Key = 0;
}

void TRichEdit::DoEnter() {
  Invalidate();
  TWinControl::DoEnter();
}

void TRichEdit::DoExit() {
  FSelecting = false;
  Invalidate();
  TWinControl::DoExit();
}

// ---------------------------------------------------------------------------------------------
// Mouse

void TRichEdit::StopRepeat() {
  if (FRepeatTimer && Application) Application->KillTimer(Handle(), RepeatTimerId);
  FRepeatTimer = false;
}

void TRichEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  auto Token = AliveToken();
  if (Button == mbLeft && CanFocus() && !Focused()) SetFocus();
  if (Token.expired()) return;
  if (Button == mbLeft) {
    const TPoint P{X, Y};
    TScrollBarPart* Bar = nullptr;
    for (TScrollBarPart* B : {&FVertBar, &FHorzBar})
      if (B->BoundsRect().Contains(P)) Bar = B;
    if (Bar) {
      Bar->MouseDown(P);
      if (Bar->Tracking()) {
        FBarPressed = Bar;
        if (Bar->PressedPart() != shThumb && Application)
          FRepeatTimer = Application->SetTimer(Handle(), RepeatTimerId, TScrollBarPart::RepeatDelay);
      }
      Invalidate();
    } else {
      const TRichPos At = PosAtPoint(P);
      SetSelection(Shift & ssShift ? FAnchor : At, At);
      FSelecting = true;
    }
  }
  TWinControl::MouseDown(Button, Shift, X, Y);
}

void TRichEdit::MouseMove(TShiftState Shift, int X, int Y) {
  if (FBarPressed) {
    FBarPressed->MouseMove({X, Y});
    Invalidate();
  } else if (FSelecting) {
    // Dragging past the text scrolls a line at a time toward the mouse.
    const TRect R = TextRect();
    if (Y < R.Top) ScrollLines(-1);
    else if (Y >= R.Bottom) ScrollLines(1);
    SetSelection(FAnchor, PosAtPoint({X, Y}));
  }
  TWinControl::MouseMove(Shift, X, Y);
}

void TRichEdit::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    if (FBarPressed) {
      FBarPressed->MouseUp();
      FBarPressed = nullptr;
      StopRepeat();
      Invalidate();
    }
    if (FSelecting) {
      FSelecting = false;
      SelectionSettled();
    }
  }
  TWinControl::MouseUp(Button, Shift, X, Y);
}

void TRichEdit::WndProc(TMessage& Message) {
  if (Message.Msg == WM_TIMER && Message.WParam == RepeatTimerId) {
    if (FBarPressed && FBarPressed->RepeatStep()) {
      if (Application) Application->SetTimer(Handle(), RepeatTimerId, TScrollBarPart::RepeatInterval);
      Invalidate();
    } else {
      StopRepeat();
    }
    return;
  }
  TWinControl::WndProc(Message);
}

// ---------------------------------------------------------------------------------------------
// Painting

void TRichEdit::Paint() {
  TCanvas& C = Canvas();
  PaintScrollingFrame(C, ClientRect(), FColor, FVertBar, FHorzBar);

  const TRect R = TextRect();
  if (R.IsEmpty() || FLines.empty()) return;
  C.Save();
  C.IntersectClip(R);
  for (int I = LineAtY(FScrollY); I < LineCount() && FLines[I].Top < FScrollY + R.Height(); ++I)
    PaintLine(C, FLines[I], R.Left - FScrollX, R.Top + FLines[I].Top - FScrollY);
  // The caret shows where the keyboard is (where the last click put the selection's end).
  if (Focused() && FEnabled) {
    const TRect At = CaretRect();
    C.Brush().Style = bsSolid;
    C.Brush().Color = clWindowText;
    C.FillRect(At.Offset(R.Left - FScrollX, R.Top - FScrollY));
  }
  C.Restore();
}

TRect TRichEdit::CaretRect() const {
  // The line that holds the caret: a position at the end of a wrapped line belongs to the next.
  int Index = -1;
  for (int I = 0; I < LineCount(); ++I) {
    const TLine& L = FLines[I];
    if (L.Paragraph != FCaret.Paragraph || FCaret.Offset < L.Start) continue;
    Index = I;
    if (FCaret.Offset < L.End) break;
  }
  if (Index < 0) return {};
  const TLine& L = FLines[Index];
  const TParagraphText& T = FTexts[L.Paragraph];
  int X = 0;
  for (size_t I = L.FirstFragment; I < L.FirstFragment + L.FragmentCount; ++I) {
    const TFragment& F = FFragments[I];
    X = F.X;
    if (FCaret.Offset <= F.Start) break;
    if (F.Tab) {
      X = F.X + F.Width;
      continue;
    }
    TFontInstance& Font = *FRunFonts[L.Paragraph][F.Run];
    for (size_t K = F.Start; K < F.Start + F.Length && K < FCaret.Offset;) X += Font.Glyph(NextCodePoint(T.Text, K)).Advance;
    if (FCaret.Offset <= F.Start + F.Length) break;
  }
  return Bounds(X, L.Top, 1, L.Height);
}

void TRichEdit::PaintLine(TCanvas& C, const TLine& Line, int X0, int Y0) {
  TBitmap* Target = C.Target();
  if (!Target) return;
  const TPoint Origin = C.Origin();
  const TRect Clip = C.ClipRect().Offset(Origin.X, Origin.Y);
  if (Clip.IsEmpty()) return;
  const TRichParagraph& Para = FDocument.Paragraphs[Line.Paragraph];
  const std::string& Text = FTexts[Line.Paragraph].Text;

  // The selected bytes of this paragraph; the selection shows while the view has the focus, as
  // an edit control hides it otherwise.
  size_t SelFrom = 0, SelTo = 0;
  if (HasSelection() && Focused()) {
    const TRichPos A = SelStart(), B = SelEnd();
    if (A.Paragraph <= Line.Paragraph && Line.Paragraph <= B.Paragraph) {
      SelFrom = A.Paragraph == Line.Paragraph ? A.Offset : 0;
      SelTo = B.Paragraph == Line.Paragraph ? B.Offset : Text.size() + 1;
    }
  }
  auto Highlight = [&](int X, int Width) {
    C.Brush().Style = bsSolid;
    C.Brush().Color = clHighlight;
    C.FillRect(Bounds(X, Y0, Width, Line.Height));
  };

  for (size_t I = Line.FirstFragment; I < Line.FirstFragment + Line.FragmentCount; ++I) {
    const TFragment& F = FFragments[I];
    const size_t End = F.Start + F.Length;
    const size_t From = std::clamp(SelFrom, F.Start, End), To = std::clamp(SelTo, F.Start, End);
    const int X = X0 + F.X;
    if (F.Tab) {
      if (From < To) Highlight(X, F.Width);
      continue;
    }
    const TRichRun& Run = Para.Runs[F.Run];
    TFontInstance& Font = *FRunFonts[Line.Paragraph][F.Run];
    const int Y = Y0 + Line.Ascent - Font.Ascent();
    auto Draw = [&](size_t A, size_t B, int At, TColor Color) {
      if (A < B)
        Font.DrawText(*Target, Clip, At + Origin.X, Y + Origin.Y, Text.substr(A, B - A), Color, Run.Underline, false);
    };
    const TColor Color = RunColor(Run);
    if (From == To) {
      Font.DrawText(*Target, Clip, X + Origin.X, Y + Origin.Y, F.Text, Color, Run.Underline, false);
      continue;
    }
    const int XFrom = X + Font.TextWidth(Text.substr(F.Start, From - F.Start));
    const int XTo = XFrom + Font.TextWidth(Text.substr(From, To - From));
    Highlight(XFrom, XTo - XFrom);
    Draw(F.Start, From, X, Color);
    Draw(From, To, XFrom, clHighlightText);
    Draw(To, End, XTo, Color);
  }
}
