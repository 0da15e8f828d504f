// The rich text as a screen reader reads it: the paragraphs joined by "\n", each run of one
// format a run of attributes. Offsets are characters.
#include <cstdio>

#include "toolkit/core/Utf8.h"
#include "toolkit/graphics/FontEngine.h"
#include "toolkit/widgets/RichEdit.h"

TAccessibleStates TRichEdit::AccessibleStates() const {
  return TScrollingTextView::AccessibleStates() | asMultiLine | asReadOnly | asSelectableText;
}

std::string TRichEdit::AccessibleTextContents() const {
  std::string Text;
  for (size_t P = 0; P < FTexts.size(); ++P) {
    // One character between paragraphs, not CR LF as in PlainText: CharOffset, PosOf and
    // AccessibleAttributesAt all count the break as one and must change together with this.
    if (P) Text += '\n';
    Text += FTexts[P].Text;
  }
  return Text;
}

namespace {

// Character offset of a place, with the paragraphs' texts and one break between each two.
template <class TTexts>
int CharOffset(const TTexts& Texts, TRichPos P) {
  // With paragraphs "ab" and "cd", paragraph 1 at byte 1 is character 4: two letters, the break
  // and one more letter.
  int Offset = 0;
  for (int I = 0; I < P.Paragraph && I < int(Texts.size()); ++I) Offset += int(Utf8Length(Texts[I].Text)) + 1;
  if (P.Paragraph < int(Texts.size())) Offset += int(Utf8CharOffset(Texts[P.Paragraph].Text, P.Offset));
  return Offset;
}

// The reverse of CharOffset. With "ab" and "cd", offset 2 is the end of the first paragraph and
// offset 3 the start of the second. A negative offset gives the start of the text, one past the
// end the last place.
template <class TTexts>
TRichPos PosOf(const TTexts& Texts, int Offset) {
  for (int I = 0; I < int(Texts.size()); ++I) {
    const int Length = int(Utf8Length(Texts[I].Text));
    if (Offset <= Length) return {I, Utf8ByteOffset(Texts[I].Text, size_t(std::max(0, Offset)))};
    Offset -= Length + 1;
  }
  if (Texts.empty()) return {};
  return {int(Texts.size()) - 1, Texts.back().Text.size()};
}

}  // namespace

int TRichEdit::AccessibleCaretOffset() const { return CharOffset(FTexts, FSelection.Caret); }

bool TRichEdit::AccessibleSelection(int& Start, int& End) const {
  if (FSelection.Empty()) return false;
  Start = CharOffset(FTexts, FSelection.Start());
  End = CharOffset(FTexts, FSelection.End());
  return true;
}

bool TRichEdit::SetAccessibleSelection(int Start, int End) {
  // The caret goes to End, so a Start greater than End makes a backward selection; offsets outside
  // the text are clamped on the way.
  SetSelection(PosOf(FTexts, Start), PosOf(FTexts, End));
  return true;
}

TTextAttributes TRichEdit::AccessibleAttributesAt(int Offset, int& Start, int& End) const {
  // Base is the character offset at which the current paragraph starts. RunStart counts bytes, so
  // each run's limits are converted to characters before they are compared with Offset.
  int Base = 0;
  for (size_t P = 0; P < FTexts.size() && P < FDocument.Paragraphs.size(); ++P) {
    const TParagraphText& T = FTexts[P];
    const int Length = int(Utf8Length(T.Text));
    const auto& Runs = FDocument.Paragraphs[P].Runs;
    if (Offset < Base + Length) {
      for (size_t R = 0; R < Runs.size() && R < T.RunStart.size(); ++R) {
        const size_t From = T.RunStart[R], To = R + 1 < T.RunStart.size() ? T.RunStart[R + 1] : T.Text.size();
        const int S = Base + int(Utf8CharOffset(T.Text, From)), E = Base + int(Utf8CharOffset(T.Text, To));
        // An empty run has S equal to E and cannot match, so the run that really holds the
        // character is the one reported.
        if (Offset >= S && Offset < E) {
          Start = S;
          End = E;
          const TRichFormat& F = Runs[R];
          const TColor C = F.Color;
          char Color[32];
          std::snprintf(Color, sizeof Color, "%u,%u,%u", unsigned(C & 0xFF), unsigned((C >> 8) & 0xFF),
                        unsigned((C >> 16) & 0xFF));
          char Size[16];
          // Half-points become points without needless zeros: 24 prints as 12 and 25 as 12.5.
          std::snprintf(Size, sizeof Size, "%g", F.HalfPoints / 2.0);
          return {{"family-name", F.FontName.empty() ? Font().Name() : F.FontName},
                  {"size", Size},
                  {"weight", F.Bold ? "700" : "400"},
                  {"style", F.Italic ? "italic" : "normal"},
                  {"underline", F.Underline ? "single" : "none"},
                  {"fg-color", Color}};
        }
      }
    }
    // The break after the paragraph is a run of its own, without attributes.
    if (Offset < Base + Length + 1) {
      Start = std::max(Base, std::min(Offset, Base + Length));
      End = Start + 1;
      return {};
    }
    Base += Length + 1;
  }
  Start = End = Base;
  return {};
}

TRect TRichEdit::CharacterBox(TRichPos P) const {
  if (P.Paragraph < 0 || P.Paragraph >= int(FTexts.size())) return {};
  const std::string& Text = FTexts[P.Paragraph].Text;
  for (const TLine& L : FLines) {
    // The end is exclusive and leaves out a closing line break, so a break or the end of a
    // paragraph matches no line and the result is empty.
    if (L.Paragraph != P.Paragraph || P.Offset < L.Start || P.Offset >= L.End) continue;
    for (size_t I = L.FirstFragment; I < L.FirstFragment + L.FragmentCount; ++I) {
      const TFragment& F = FFragments[I];
      if (P.Offset < F.Start || P.Offset >= F.Start + F.Length) continue;
      if (F.Tab) return Bounds(F.X, L.Top, F.Width, L.Height);
      TFontInstance& Font = *FRunFonts[L.Paragraph][F.Run];
      int X = F.X;
      for (size_t K = F.Start; K < P.Offset;) X += Font.Glyph(NextCodePoint(Text, K)).Advance;
      // NextCodePoint moves the index it is given, so the character's own advance is read through
      // a copy.
      size_t Next = P.Offset;
      return Bounds(X, L.Top, Font.Glyph(NextCodePoint(Text, Next)).Advance, L.Height);
    }
  }
  return {};
}

TRect TRichEdit::AccessibleCharacterExtents(int Offset) const {
  if (!Showing() || Offset < 0) return {};
  const TRichPos P = PosOf(FTexts, Offset);
  // PosOf clamps: an offset past the text names no character.
  if (CharOffset(FTexts, P) != Offset) return {};
  const TRect Box = CharacterBox(P);
  // The place just after the last character passes the test above but has no box. Only the height
  // is tested, so a character with no advance still reports where it stands.
  if (Box.Height() <= 0) return {};
  const TRect R = TextRect();
  const TPoint At = ClientToScreen({R.Left - LeftOffset() + Box.Left, R.Top - ScrollPos() + Box.Top});
  return Bounds(At.X, At.Y, Box.Width(), Box.Height());
}

int TRichEdit::AccessibleOffsetAtPoint(TPoint Point) const {
  if (!Showing()) return -1;
  const TPoint C = ScreenToClient(Point);
  const TRect R = TextRect();
  if (!R.Contains(C) || FLines.empty()) return -1;
  const TPoint Content{C.X - R.Left + LeftOffset(), C.Y - R.Top + ScrollPos()};
  // LineAtY clamps, so a point below the text gets the last line; the box test in the loop then
  // rejects it.
  const TLine& L = FLines[LineAtY(Content.Y)];
  for (size_t I = L.Start; I < L.End;) {
    const TRichPos P{L.Paragraph, I};
    // The point has to lie inside a character's box. Beside the text of a line the result is -1,
    // where PosAtPoint would choose the nearest place.
    if (CharacterBox(P).Contains(Content)) return CharOffset(FTexts, P);
    NextCodePoint(FTexts[L.Paragraph].Text, I);
  }
  return -1;
}
