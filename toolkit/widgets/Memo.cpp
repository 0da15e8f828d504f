#include "toolkit/widgets/Memo.h"

#include <algorithm>
#include <climits>

#include "toolkit/graphics/FontEngine.h"
#include "toolkit/core/Utf8.h"
#include "toolkit/graphics/Bevel.h"

// Construction, layout (wrapping and tab stops), scrolling and painting. Selection, editing
// and input are in MemoInput.cpp.

namespace {

bool IsBlank(char C) { return C == ' ' || C == '\t'; }

}  // namespace

TMemo::TMemo(TComponent* AOwner) : TScrollingTextView(AOwner) {
  SetBarsInsideBorder(false);  // the memo's bars keep their thickness in a field too small for them
  FLines = std::make_unique<TStringList>();
  FLines->OnChange = [this](TObject*) { LinesChanged(); };
  Font().OnChange = [this](TObject*) {
    Reflow();
    Invalidate();
  };
  Reflow();
}

TMemo::~TMemo() { FLines->OnChange = nullptr; }

void TMemo::SetReadOnly(bool Value) {
  if (Value == FReadOnly) return;
  FReadOnly = Value;
  Invalidate();
}

void TMemo::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Layout

int TMemo::LineHeight() const { return std::max(1, FMetrics ? FMetrics->Height() : 13); }

// Counts whole lines only; Paint draws one more for the row cut off at the bottom.
int TMemo::VisibleLineCount() const { return std::max(0, TextRect().Height() / LineHeight()); }

int TMemo::PageLines() const { return std::max(1, VisibleLineCount()); }

int TMemo::VisibleTextBottom() const { return TextRect().Top + VisibleLineCount() * LineHeight(); }

int TMemo::Advance(uint32_t CodePoint, int X) const {
  // A tab reaches to the next stop, so its width depends on X: with stops every 48 pixels it is 46
  // wide at 50 and a full 48 at 48. Text with tabs must therefore be measured from the start of
  // its display line.
  if (CodePoint == '\t') return (X / FTabWidth + 1) * FTabWidth - X;
  return FMetrics ? FMetrics->Glyph(CodePoint).Advance : 0;
}

void TMemo::Reflow() {
  FMetrics = TFontEngine::Instance().Resolve(Font());
  // Tab stops every eight average character widths, the average taken as the platform takes it.
  const int Alphabet = FMetrics->TextWidth("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
  FTabWidth = std::max(1, 8 * ((Alphabet / 26 + 1) / 2));
  PlaceScrollBars();
  FDisplay.clear();
  FWidestLine = 0;
  for (int I = 0; I < FLines->Count(); ++I) WrapLine(I);
  for (const TDisplayLine& L : FDisplay) FWidestLine = std::max(FWidestLine, DisplayLineWidth(L));
  UpdateScrollBars();
}

void TMemo::WrapLine(int Index) {
  const std::string& S = FLines->Strings(Index);
  const int Max = WordWrap() ? std::max(1, TextRect().Width()) : INT_MAX;
  size_t LineStart = 0, I = 0;
  int X = 0;
  while (I < S.size()) {
    const size_t SpaceStart = I;
    while (I < S.size() && IsBlank(S[I])) {
      X += Advance(uint8_t(S[I]), X);
      ++I;
    }
    const size_t WordStart = I;
    const int WordX = X;
    while (I < S.size() && !IsBlank(S[I])) {
      const uint32_t C = NextCodePoint(S, I);
      X += Advance(C, X);
    }
    if (WordStart == I || X <= Max) continue;  // blanks that end the line stay with it
    if (SpaceStart > LineStart) {
      // The word goes to a new line; the blanks at the break belong to neither line.
      FDisplay.push_back({Index, LineStart, SpaceStart - LineStart});
      LineStart = WordStart;
      X -= WordX;
      if (X <= Max) continue;
    }
    // A word wider than the whole line is broken between characters, as an edit control does.
    size_t K = LineStart;
    int W = 0;
    while (K < I) {
      size_t Next = K;
      const uint32_t C = NextCodePoint(S, Next);
      int A = Advance(C, W);
      if (W + A > Max && K > LineStart) {
        FDisplay.push_back({Index, LineStart, K - LineStart});
        LineStart = K;
        W = 0;
        A = Advance(C, 0);
      }
      W += A;
      K = Next;
    }
    X = W;
  }
  FDisplay.push_back({Index, LineStart, S.size() - LineStart});
}

void TMemo::UpdateScrollBars() { FitScrollBars((int)FDisplay.size(), VisibleLineCount(), FWidestLine); }

void TMemo::LinesChanged() {
  if (FEditing) return;
  ClampPositions();
  Reflow();
  Invalidate();
  NotifyAccessible(this, aeTextChanged);
}

std::string TMemo::DisplayLine(int Index) const {
  if (Index < 0 || Index >= (int)FDisplay.size()) return {};
  const TDisplayLine& L = FDisplay[Index];
  return FLines->Strings(L.Line).substr(L.Start, L.Length);
}

int TMemo::DisplayLineWidth(const TDisplayLine& L) const {
  const std::string& S = FLines->Strings(L.Line);
  int X = 0;
  for (size_t I = L.Start; I < L.Start + L.Length;) X += Advance(NextCodePoint(S, I), X);
  return X;
}

int TMemo::LineIndent(const TDisplayLine& L) const {
  int Indent = 0;
  if (FAlignment != taLeftJustify) {
    const int Room = TextRect().Width() - DisplayLineWidth(L);
    Indent = FAlignment == taRightJustify ? Room : Room / 2;
    Indent = std::max(0, Indent);
  }
  return Indent - LeftOffset();
}

// Relies on FDisplay being sorted by line and then start. If one string gives lines at bytes 0 to
// 2 and 4 to 6, offset 3, the dropped blank, belongs to the first and offset 4 to the second.
int TMemo::DisplayIndexOf(TMemoPos P) const {
  if (FDisplay.empty()) return 0;
  // The last display line that starts at or before P.
  auto It = std::upper_bound(FDisplay.begin(), FDisplay.end(), P, [](const TMemoPos& Pos, const TDisplayLine& L) {
    return Pos.Line != L.Line ? Pos.Line < L.Line : Pos.Offset < L.Start;
  });
  return std::max(0, int(It - FDisplay.begin()) - 1);
}

int TMemo::XOf(TMemoPos P) const {
  if (FDisplay.empty()) return LineIndent({0, 0, 0});
  const TDisplayLine& L = FDisplay[DisplayIndexOf(P)];
  const std::string& S = FLines->Strings(L.Line);
  // Measures up to P itself, not to the end of the display line, so a position among blanks
  // dropped at a break lies to the right of the visible text. The result is relative to the text
  // area and negative when scrolled off to the left.
  const size_t End = std::min(P.Offset, S.size());
  int X = 0;
  for (size_t I = L.Start; I < End;) X += Advance(NextCodePoint(S, I), X);
  return LineIndent(L) + X;
}

TMemoPos TMemo::PosAt(int DisplayIndex, int X) const {
  if (FDisplay.empty()) return {};
  DisplayIndex = std::clamp(DisplayIndex, 0, (int)FDisplay.size() - 1);
  const TDisplayLine& L = FDisplay[DisplayIndex];
  const std::string& S = FLines->Strings(L.Line);
  X -= LineIndent(L);
  int Cur = 0;
  for (size_t I = L.Start; I < L.Start + L.Length;) {
    const size_t At = I;
    // The half width is rounded up: on a character 7 wide, X from 0 to 3 gives the position before
    // it and 4 or more goes on to the next.
    const int A = Advance(NextCodePoint(S, I), Cur);
    // Nearer the left half of a character: before it.
    if (X < Cur + A / 2 + (A % 2)) return {L.Line, At};
    Cur += A;
  }
  return {L.Line, L.Start + L.Length};
}

TMemoPos TMemo::PosAtPoint(TPoint P) const {
  const TRect R = TextRect();
  const int LH = LineHeight();
  const int DY = P.Y - R.Top;
  const int Row = DY >= 0 ? DY / LH : -((-DY + LH - 1) / LH);
  return PosAt(ScrollPos() + Row, P.X - R.Left);
}

// ---------------------------------------------------------------------------------------------
// Scrolling

void TMemo::EnsureCaretVisible() {
  const int Index = DisplayIndexOf(FSelection.Caret);
  if (Index < ScrollPos()) SetTopLine(Index);
  else if (Index >= ScrollPos() + PageLines()) SetTopLine(Index - PageLines() + 1);
  if (WordWrap()) return;
  const int X = XOf(FSelection.Caret), Width = TextRect().Width();
  if (X < 0) ScrollSideways(X);
  else if (X >= Width) ScrollSideways(X - Width + 1);
}

// ---------------------------------------------------------------------------------------------
// Painting

void TMemo::Paint() {
  TCanvas& C = Canvas();
  PaintFrame(C);

  const TRect R = TextRect();
  TCanvasSave Saved(C);
  C.IntersectClip(R);
  C.Font().Assign(Font());
  const TColor TextColor = Enabled() ? Font().Color() : clGrayText;
  // The selection shows while the memo has the focus, as an edit control hides it otherwise.
  const bool ShowSelection = HasSelection() && Focused();
  const TMemoPos SelA = FSelection.Start(), SelB = FSelection.End();
  const std::shared_ptr<TFontInstance> Instance = TFontEngine::Instance().Resolve(Font());
  TFontInstance& F = *Instance;
  const bool Underline = Font().Style().count(fsUnderline) != 0, StrikeOut = Font().Style().count(fsStrikeOut) != 0;
  const int LH = LineHeight();
  const int Last = std::min((int)FDisplay.size(), ScrollPos() + VisibleLineCount() + 1);
  for (int Index = ScrollPos(); Index < Last; ++Index) {
    const TDisplayLine& L = FDisplay[Index];
    const std::string& S = FLines->Strings(L.Line);
    const int Y = R.Top + (Index - ScrollPos()) * LH;
    const int X0 = R.Left + LineIndent(L);
    // The selected bytes of the line.
    size_t SelFrom = std::string::npos, SelTo = 0;
    if (ShowSelection && !(L.Line < SelA.Line) && !(SelB.Line < L.Line)) {
      SelFrom = SelA.Line == L.Line ? SelA.Offset : 0;
      SelTo = SelB.Line == L.Line ? SelB.Offset : std::string::npos;
    }
    // The line is drawn piece by piece between its tabs, each piece laid out as one text, its
    // selected part highlighted and recoloured in place, so that selecting moves no letter.
    auto PaintPiece = [&](size_t Start, size_t End, int X) {
      if (End <= Start) return;
      const std::string Piece = S.substr(Start, End - Start);
      const size_t A = std::clamp(SelFrom, Start, End) - Start, B = std::clamp(SelTo, Start, End) - Start;
      if (A < B) {
        C.Brush().Style = bsSolid;
        C.Brush().Color = clHighlight;
        C.FillTextSpan(F, X0 + X, Y, LH, Piece, A, B);
      }
      C.DrawFontTextPart(F, X0 + X, Y, Piece, 0, A, TextColor, Underline, StrikeOut);
      C.DrawFontTextPart(F, X0 + X, Y, Piece, A, B, clHighlightText, Underline, StrikeOut);
      C.DrawFontTextPart(F, X0 + X, Y, Piece, std::max(A, B), Piece.size(), TextColor, Underline, StrikeOut);
    };
    size_t PieceStart = L.Start;
    int PieceX = 0, X = 0;
    for (size_t I = L.Start; I < L.Start + L.Length;) {
      const size_t At = I;
      const uint32_t Code = NextCodePoint(S, I);
      const int A = Advance(Code, X);
      if (Code == '\t') {
        PaintPiece(PieceStart, At, PieceX);
        if (SelFrom <= At && At < SelTo) {
          C.Brush().Style = bsSolid;
          C.Brush().Color = clHighlight;
          C.FillRect(Bounds(X0 + X, Y, A, LH));
        }
        PieceStart = I;
        PieceX = X + A;
      }
      X += A;
    }
    PaintPiece(PieceStart, L.Start + L.Length, PieceX);
  }
  // The caret shows where the keyboard is, in a read-only memo too (its keys select and copy):
  // at the boundary of the letters of its piece of the line, as they are drawn.
  if (Focused() && Enabled()) {
    const int Index = DisplayIndexOf(FSelection.Caret);
    C.Brush().Style = bsSolid;
    C.Brush().Color = TextColor;
    if (FDisplay.empty()) {
      C.FillLine(Bounds(R.Left + XOf(FSelection.Caret), R.Top, 1, LH));
    } else if (Index >= ScrollPos() && Index <= ScrollPos() + VisibleLineCount()) {
      const TDisplayLine& L = FDisplay[Index];
      const std::string& S = FLines->Strings(L.Line);
      const size_t Caret = std::clamp(FSelection.Caret.Offset, L.Start, L.Start + L.Length);
      size_t PieceStart = L.Start, PieceEnd = L.Start + L.Length;
      int PieceX = 0, X = 0;
      for (size_t I = L.Start; I < L.Start + L.Length;) {
        const size_t At = I;
        const uint32_t Code = NextCodePoint(S, I);
        const int A = Advance(Code, X);
        X += A;
        if (Code != '\t') continue;
        if (At >= Caret) {
          PieceEnd = At;
          break;
        }
        PieceStart = I;
        PieceX = X;
      }
      C.FillTextCaret(F, R.Left + LineIndent(L) + PieceX, R.Top + (Index - ScrollPos()) * LH, LH,
                      S.substr(PieceStart, PieceEnd - PieceStart), Caret - PieceStart);
    }
  }
}
