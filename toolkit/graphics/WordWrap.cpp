#include "toolkit/graphics/WordWrap.h"

#include "toolkit/graphics/FontEngine.h"
#include "toolkit/core/Utf8.h"

namespace {

bool IsSpace(char C) { return C == ' ' || C == '\t'; }

class TWrapper {
 public:
  TWrapper(TFontInstance& Font, const std::string& Text, int MaxWidth, bool BreakLongWords, std::vector<TTextLine>& Lines)
      : F(Font), T(Text), Max(MaxWidth), Break(BreakLongWords), Out(Lines) {}

  // One paragraph: the bytes [Begin, End) with no line break inside.
  void Paragraph(size_t Begin, size_t End) {
    size_t LineStart = Begin, LineEnd = Begin;
    int LineWidth = 0;
    size_t I = Begin;
    bool First = true;
    while (I < End) {
      // The spaces before the next word, then the word.
      size_t SpaceStart = I;
      while (I < End && IsSpace(T[I])) ++I;
      const int SpaceWidth = Width(SpaceStart, I);
      size_t WordStart = I;
      while (I < End && !IsSpace(T[I])) ++I;
      const size_t WordEnd = I;
      const int WordWidth = Width(WordStart, WordEnd);
      if (First) {
        // Spaces that open a paragraph are its indent and stay.
        First = false;
        LineStart = SpaceStart;
        LineEnd = SpaceStart;
        LineWidth = 0;
        WordStart = SpaceStart;
        Place(LineStart, LineEnd, LineWidth, WordStart, WordEnd, SpaceWidth + WordWidth);
        continue;
      }
      if (WordStart == WordEnd) {
        LineEnd = WordEnd;  // spaces that end the paragraph stay with its last line
        LineWidth += SpaceWidth;
        continue;
      }
      if (LineWidth + SpaceWidth + WordWidth <= Max) {
        LineEnd = WordEnd;
        LineWidth += SpaceWidth + WordWidth;
        continue;
      }
      Out.push_back({LineStart, LineEnd - LineStart});
      LineStart = LineEnd = WordStart;
      LineWidth = 0;
      Place(LineStart, LineEnd, LineWidth, WordStart, WordEnd, WordWidth);
    }
    Out.push_back({LineStart, LineEnd - LineStart});
  }

 private:
  int Width(size_t Begin, size_t End) {
    int W = 0;
    for (size_t I = Begin; I < End;) W += F.Glyph(NextCodePoint(T, I)).Advance;
    return W;
  }

  // Puts [From, To) on the current line, which is empty or holds [LineStart, LineEnd).
  void Place(size_t& LineStart, size_t& LineEnd, int& LineWidth, size_t From, size_t To, int PieceWidth) {
    if (LineWidth + PieceWidth <= Max || !Break) {
      LineEnd = To;
      LineWidth += PieceWidth;
      return;
    }
    // Too wide: as many characters as fit on each line, at least one.
    for (size_t I = From; I < To;) {
      const size_t Char = I;
      const int W = F.Glyph(NextCodePoint(T, I)).Advance;
      if (LineEnd > LineStart && LineWidth + W > Max) {
        Out.push_back({LineStart, LineEnd - LineStart});
        LineStart = Char;
        LineWidth = 0;
      }
      LineEnd = I;
      LineWidth += W;
    }
  }

  TFontInstance& F;
  const std::string& T;
  int Max;
  bool Break;
  std::vector<TTextLine>& Out;
};

}  // namespace

std::vector<TTextLine> WrapTextLines(const TFont& Font, const std::string& Text, int MaxWidth, bool BreakLongWords) {
  std::vector<TTextLine> Lines;
  const std::shared_ptr<TFontInstance> Instance = TFontEngine::Instance().Resolve(Font);
  TWrapper W(*Instance, Text, MaxWidth, BreakLongWords, Lines);
  size_t Begin = 0;
  for (size_t I = 0; I < Text.size(); ++I) {
    if (Text[I] != '\r' && Text[I] != '\n') continue;
    W.Paragraph(Begin, I);
    if (Text[I] == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n') ++I;
    Begin = I + 1;
  }
  if (Begin < Text.size()) W.Paragraph(Begin, Text.size());
  return Lines;
}

std::vector<std::string> WrapText(const TFont& Font, const std::string& Text, int MaxWidth, bool BreakLongWords) {
  std::vector<std::string> Lines;
  for (const TTextLine& L : WrapTextLines(Font, Text, MaxWidth, BreakLongWords)) Lines.push_back(Text.substr(L.Start, L.Length));
  return Lines;
}
