/*
 * Lays formatted text out into display lines, then paints, scrolls and selects by them.
 * SetDocument joins each paragraph's runs into one text; LayOutLines resolves the fonts and has
 * LayOutParagraph cut each paragraph into lines and fragments, stacked in content pixels from y =
 * 0. Painting, hit testing and caret placement read those lines and convert between content and
 * client coordinates with the scroll offsets. The document, the joined texts and the font tables
 * share their paragraph indices, so a change of content has to refill the texts before the layout
 * runs.
 */
#include "toolkit/widgets/RichEdit.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "toolkit/core/Utf8.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/FontEngine.h"
#include "toolkit/graphics/Bevel.h"

namespace {

constexpr int TabWidth = 48;  // the rich edit's default stops: every half inch at 96 dpi

bool IsBlank(uint32_t C) { return C == ' ' || C == '\t'; }

// The platform's text form of a paragraph's line breaks.
void AppendWithCrLf(std::string& Out, const std::string& Text, size_t From, size_t To) {
  // Going byte by byte leaves UTF-8 intact, because the byte '\n' does not occur inside a
  // multi-byte sequence.
  for (size_t I = From; I < To; ++I) {
    if (Text[I] == '\n') Out += "\r\n";
    else Out += Text[I];
  }
}

}  // namespace

TRichEdit::TRichEdit(TComponent* AOwner) : TScrollingTextView(AOwner) {
  // A font change leaves the wrap width as it was, so the layout has to be forced: runs without a
  // family of their own take this font's name.
  Font().OnChange = [this](TObject*) {
    Reflow(true);
    Invalidate();
  };
  Reflow(true);
}

void TRichEdit::VertBarScrolled(int Position) {
  const TScrollBarHit Part = VertScrollBar().PressedPart();
  if (Part == shLineUp || Part == shLineDown) {
    // The bar stepped one pixel from where we are; an arrow's step is one display line.
    ScrollLines(Part == shLineDown ? 1 : -1);
    // The bar has already moved by its own pixel, so it is brought back in line with the position
    // ScrollLines chose.
    ReturnVertBarToScrollPos();
    return;
  }
  SetScrollPos(Position);
}

// ---------------------------------------------------------------------------------------------
// Content

void TRichEdit::LoadFromRtf(const std::string& Rtf) { SetDocument(ReadRtf(Rtf)); }

// Runs "ab" and "cd" become the text "abcd" with run starts 0 and 2; layout, selection and
// accessibility all address bytes of that joined text. The texts must be complete before Reflow,
// which indexes them by paragraph.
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
  ResetForNewContent();
  // Old places may lie beyond the new text, so both ends go back to the start. They are set
  // directly, without SetSelection's repaint and caret notification.
  FSelection.Caret = FSelection.Anchor = {};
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

// ---------------------------------------------------------------------------------------------
// Layout

std::shared_ptr<TFontInstance> TRichEdit::FontOf(const TRichFormat& Format) const {
  // Sizes are points at 96 dpi; the reader keeps half-points within what word processors offer.
  const int Height = -(int)std::lround(Format.HalfPoints * 96.0 / 144.0);
  const std::string& Name = Format.FontName.empty() ? Font().Name() : Format.FontName;
  // 24 half-points are 12 points, giving a height of -16. A size that rounds to 0 pixels is passed
  // as -1, so the height asked for stays below zero.
  return TFontEngine::Instance().Resolve(Name, std::min(-1, Height), Format.Bold, Format.Italic);
}

TColor TRichEdit::RunColor(const TRichFormat& Format) const {
  // "Automatic" colour is the view's own text colour.
  return Format.Color == clWindowText ? Font().Color() : Format.Color;
}

// Lays out again only when forced or when the wrap width has changed; a change of height alone
// just refits the bars. Without word wrap the width is INT_MAX, so resizing does not cause a new
// layout.
void TRichEdit::Reflow(bool Force) {
  PlaceScrollBars();
  const int Max = WordWrap() ? std::max(1, TextRect().Width()) : INT_MAX;
  if (Force || Max != FLaidOutWidth) LayOutLines();
  UpdateScrollBars();
}

void TRichEdit::LayOutLines() {
  FLaidOutWidth = WordWrap() ? std::max(1, TextRect().Width()) : INT_MAX;
  ++FLayoutCount;
  FLines.clear();
  FFragments.clear();
  FContentHeight = FContentWidth = 0;
  // Fonts are stored under the same paragraph and run indices as the document, so a fragment needs
  // only its run number to find its font, and painting resolves none.
  FRunFonts.assign(FDocument.Paragraphs.size(), {});
  FMarkFonts.assign(FDocument.Paragraphs.size(), nullptr);
  for (int P = 0; P < (int)FDocument.Paragraphs.size(); ++P) {
    const TRichParagraph& Para = FDocument.Paragraphs[P];
    for (const TRichRun& R : Para.Runs) FRunFonts[P].push_back(FontOf(R));
    FMarkFonts[P] = FontOf(Para.Mark);
    LayOutParagraph(P, FLaidOutWidth);
  }
}

// Works in three passes: decode the runs into characters with their advances, choose where display
// lines start, then turn each range of characters into a TLine and its fragments. Lines are
// appended below those of earlier paragraphs, so paragraphs must be laid out in order.
void TRichEdit::LayOutParagraph(int P, int MaxWidth) {
  const TRichParagraph& Para = FDocument.Paragraphs[P];
  const TParagraphText& T = FTexts[P];
  // At and Length are bytes of the paragraph's text, not of the run. X counts from the start of
  // the display line and is known only once Place has run, as is a tab's advance.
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
  // 64 bits, because an unwrapped paragraph can grow wider than an int holds.
  int64_t X = 0;
  auto Place = [&](size_t K) {
    TChar& C = Chars[K];
    // A tab runs to the next stop after X: at X = 50 it advances 46, to 96. Exactly on a stop, at
    // X = 48, it advances a full 48.
    if (C.Code == '\t') C.Advance = int((X / TabWidth + 1) * TabWidth - X);
    // The cap leaves room to add an advance to the stored position without overflowing an int.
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
      // The line break stays on the line it ends, and a new line starts even when no text follows:
      // "a\n" gives two lines, the second empty.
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
    // With a width of 100, a word of 40 at X = 70 moves to the next line. A word that already
    // starts its line stays, since moving it would only leave an empty line behind.
    if (X + Word > MaxWidth && I > Breaks.back()) Break(I);
    // Measured again because Break may have set X back to 0; only a word that still does not fit
    // is split below.
    const bool Fits = X + Word <= MaxWidth;
    for (size_t K = I; K < J; ++K) {
      // A word wider than the whole line is broken between characters.
      if (!Fits && X + Chars[K].Advance > MaxWidth && K > Breaks.back()) Break(K);
      Place(K);
    }
    I = J;
  }

  // Breaks starts with one entry, so an empty paragraph still yields one line.
  for (size_t L = 0; L < Breaks.size(); ++L) {
    const size_t A = Breaks[L], B = L + 1 < Breaks.size() ? Breaks[L + 1] : N;
    // Shown leaves the closing line break out of the line's bytes and fragments, though it still
    // counts towards the height below.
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
      // Width ends at the last character that is not blank, so blanks hanging past the wrap width
      // do not make the content wider.
      if (!IsBlank(C.Code)) Line.Width = C.X + C.Advance;
      TFragment* Last = FFragments.size() > Line.FirstFragment ? &FFragments.back() : nullptr;
      // Neighbouring characters of one run share a fragment. A tab stands alone, because its width
      // depends on its position and not on a glyph.
      if (Last && !Last->Tab && C.Code != '\t' && Last->Run == C.Run) {
        Last->Length += C.Length;
        Last->Width += C.Advance;
      } else {
        FFragments.push_back({C.Run, C.At, C.Length, C.X, C.Advance, C.Code == '\t', {}});
      }
    }
    Line.FragmentCount = FFragments.size() - Line.FirstFragment;
    // The text is copied only now, when the fragments of this line have their final lengths.
    for (size_t F = Line.FirstFragment; F < FFragments.size(); ++F)
      if (!FFragments[F].Tab) FFragments[F].Text = T.Text.substr(FFragments[F].Start, FFragments[F].Length);
    FContentHeight += Line.Height;
    FContentWidth = std::max(FContentWidth, Line.Width);
    FLines.push_back(Line);
  }
}

void TRichEdit::UpdateScrollBars() { FitScrollBars(FContentHeight, TextRect().Height(), FContentWidth); }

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

// Skips the fragments that end at or left of X, then walks the advances inside the one that
// remains. An X left of the text gives the line's start.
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
  // Right of all the text. On a wrapped line this offset is also the next line's start, which is
  // where CaretPlace then puts the caret.
  return {L.Paragraph, L.End};
}

TRichPos TRichEdit::PosAtPoint(TPoint P) const {
  if (FLines.empty()) return {};
  const TRect R = TextRect();
  return PosInLine(LineAtY(P.Y - R.Top + ScrollPos()), P.X - R.Left + LeftOffset());
}

// ---------------------------------------------------------------------------------------------
// Scrolling

int TRichEdit::TopLine() const { return FLines.empty() ? 0 : LineAtY(ScrollPos()); }

void TRichEdit::SetTopLine(int Value) {
  if (FLines.empty()) return;
  SetScrollPos(FLines[std::clamp(Value, 0, LineCount() - 1)].Top);
}

void TRichEdit::ScrollLines(int Delta) {
  if (FLines.empty() || Delta == 0) return;
  int Top = TopLine();
  // A line cut by the top edge is the first step up: it comes into view whole.
  if (Delta < 0 && ScrollPos() > FLines[Top].Top) ++Top;
  // The sum is made in 64 bits so that a large Delta is clamped instead of overflowing.
  SetTopLine(int(std::clamp<int64_t>(int64_t(Top) + Delta, 0, LineCount() - 1)));
}


// ---------------------------------------------------------------------------------------------
// Selection

void TRichEdit::SetSelection(TRichPos Anchor, TRichPos Caret) {
  // Callers may pass places outside the document; they are pulled to the nearest paragraph and to
  // the end of its text.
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
  if (Anchor == FSelection.Anchor && Caret == FSelection.Caret) return;
  // Compared before the fields are overwritten. Moving only the anchor repaints the view but does
  // not report a caret move.
  const bool CaretMoved = Caret != FSelection.Caret;
  FSelection.Anchor = Anchor;
  FSelection.Caret = Caret;
  Invalidate();
  if (CaretMoved) NotifyAccessible(this, aeCaretMoved);
}

void TRichEdit::SelectAll() {
  if (FTexts.empty()) return;
  SetSelection({}, {(int)FTexts.size() - 1, FTexts.back().Text.size()});
}

// A must not come after B, otherwise the result is empty. From offset 2 of "abcd" to offset 1 of
// the next paragraph "xyz" gives "cd", CR LF, "x".
std::string TRichEdit::TextBetween(TRichPos A, TRichPos B) const {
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

void TRichEdit::SelectAtPoint(TPoint P, bool Extend) {
  const TRichPos At = PosAtPoint(P);
  // Extending keeps the anchor and moves only the caret, so a selection can be turned round past
  // its starting point.
  SetSelection(Extend ? FSelection.Anchor : At, At);
}

// ---------------------------------------------------------------------------------------------
// Painting

void TRichEdit::Paint() {
  TCanvas& C = Canvas();
  PaintFrame(C);

  const TRect R = TextRect();
  if (R.IsEmpty() || FLines.empty()) return;
  TCanvasSave Saved(C);
  C.IntersectClip(R);
  for (int I = LineAtY(ScrollPos()); I < LineCount() && FLines[I].Top < ScrollPos() + R.Height(); ++I)
    PaintLine(C, FLines[I], R.Left - LeftOffset(), R.Top + FLines[I].Top - ScrollPos());
  // The caret shows where the keyboard is (where the last click put the selection's end).
  if (Focused() && Enabled()) {
    // Within a fragment, at the boundary of its letters as they are drawn.
    const TCaretPlace At = CaretPlace();
    C.Brush().Style = bsSolid;
    C.Brush().Color = clWindowText;
    // Without a text fragment, as on an empty line or beside a tab, the plain rectangle from
    // CaretPlace is drawn instead.
    if (At.Fragment >= 0) {
      const TFragment& F = FFragments[At.Fragment];
      const TLine& L = FLines[At.Line];
      C.FillTextCaret(*FRunFonts[L.Paragraph][F.Run], R.Left - LeftOffset() + F.X, R.Top - ScrollPos() + L.Top, L.Height,
                      F.Text, At.Offset);
    } else {
      C.FillLine(At.Rect.Offset(R.Left - LeftOffset(), R.Top - ScrollPos()));
    }
  }
}

TRect TRichEdit::CaretRect() const { return CaretPlace().Rect; }

// Finds the display line first, then walks its fragments up to the caret, adding the same glyph
// advances the layout used.
TRichEdit::TCaretPlace TRichEdit::CaretPlace() const {
  TCaretPlace Place;
  // The line that holds the caret: a position at the end of a wrapped line belongs to the next.
  int Index = -1;
  // Lines covering bytes 0 to 6 and 6 to 11 put a caret at 6 on the second line, as the first does
  // not break the loop. At 11 no line breaks it, and the last one that starts before the caret is
  // kept.
  for (int I = 0; I < LineCount(); ++I) {
    const TLine& L = FLines[I];
    if (L.Paragraph != FSelection.Caret.Paragraph || FSelection.Caret.Offset < L.Start) continue;
    Index = I;
    if (FSelection.Caret.Offset < L.End) break;
  }
  if (Index < 0) return Place;
  const TLine& L = FLines[Index];
  const TParagraphText& T = FTexts[L.Paragraph];
  int X = 0;
  for (size_t I = L.FirstFragment; I < L.FirstFragment + L.FragmentCount; ++I) {
    const TFragment& F = FFragments[I];
    X = F.X;
    if (FSelection.Caret.Offset <= F.Start) {
      if (!F.Tab) Place.Fragment = int(I);
      break;
    }
    if (F.Tab) {
      X = F.X + F.Width;
      continue;
    }
    TFontInstance& Font = *FRunFonts[L.Paragraph][F.Run];
    for (size_t K = F.Start; K < F.Start + F.Length && K < FSelection.Caret.Offset;) X += Font.Glyph(NextCodePoint(T.Text, K)).Advance;
    // A caret on the boundary between two runs belongs to the end of the earlier fragment, so it
    // is drawn with that run's font.
    if (FSelection.Caret.Offset <= F.Start + F.Length) {
      Place.Fragment = int(I);
      Place.Offset = FSelection.Caret.Offset - F.Start;
      break;
    }
  }
  Place.Line = Index;
  Place.Rect = Bounds(X, L.Top, 1, L.Height);
  return Place;
}

void TRichEdit::PaintLine(TCanvas& C, const TLine& Line, int X0, int Y0) {
  if (!C.Target() || C.DeviceClip().IsEmpty()) return;
  const TRichParagraph& Para = FDocument.Paragraphs[Line.Paragraph];
  const std::string& Text = FTexts[Line.Paragraph].Text;

  // The selected bytes of this paragraph; the selection shows while the view has the focus, as
  // an edit control hides it otherwise.
  size_t SelFrom = 0, SelTo = 0;
  if (HasSelection() && Focused()) {
    const TRichPos A = SelStart(), B = SelEnd();
    if (A.Paragraph <= Line.Paragraph && Line.Paragraph <= B.Paragraph) {
      SelFrom = A.Paragraph == Line.Paragraph ? A.Offset : 0;
      // One past the text stands for a selection that goes on into the next paragraph; the clamp
      // to each fragment below cuts it back.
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
    // A selection of bytes 6 to 20 meets a fragment of bytes 4 to 9 as 6 to 9. Without an overlap
    // both ends clamp to the same value, which marks the fragment as unselected.
    const size_t From = std::clamp(SelFrom, F.Start, End), To = std::clamp(SelTo, F.Start, End);
    const int X = X0 + F.X;
    if (F.Tab) {
      if (From < To) Highlight(X, F.Width);
      continue;
    }
    const TRichRun& Run = Para.Runs[F.Run];
    TFontInstance& Font = *FRunFonts[Line.Paragraph][F.Run];
    // Puts the font on the shared baseline: with a line ascent of 20 and a font ascent of 12, the
    // text starts 8 pixels below the line's top.
    const int Y = Y0 + Line.Ascent - Font.Ascent();
    const TColor Color = RunColor(Run);
    if (From == To) {
      C.DrawFontText(Font, X, Y, F.Text, Color, Run.Underline, false);
      continue;
    }
    // The selected part highlighted and recoloured where its letters stand in the fragment.
    const size_t A = From - F.Start, B = To - F.Start;
    C.Brush().Style = bsSolid;
    C.Brush().Color = clHighlight;
    // The background goes first, over the full line height, so that small and large runs are
    // highlighted evenly; the three text parts are then drawn on top.
    C.FillTextSpan(Font, X, Y0, Line.Height, F.Text, A, B);
    C.DrawFontTextPart(Font, X, Y, F.Text, 0, A, Color, Run.Underline, false);
    C.DrawFontTextPart(Font, X, Y, F.Text, A, B, clHighlightText, Run.Underline, false);
    C.DrawFontTextPart(Font, X, Y, F.Text, B, F.Text.size(), Color, Run.Underline, false);
  }
}
