// Text at device resolution: the layout of a logical line of text on the device pixels of a
// high-density screen, and its drawing with the face rasterised at the scaled size.
#include <algorithm>
#include <cmath>

#include "toolkit/core/Utf8.h"
#include "toolkit/graphics/FontEngine.h"
#include "toolkit/graphics/GlyphPixels.h"

using namespace GlyphPixels;

namespace {

// What separates words for the layout: these keep their logical place and width.
bool IsBlank(uint32_t CodePoint) { return CodePoint == ' ' || CodePoint == '\t' || CodePoint == 0xA0; }

// Extra * Part / Whole rounded to the nearest integer, halves upwards, for either sign of Extra.
int SharedOut(int Extra, int Part, int Whole) {
  return int(std::floor((double(Extra) * Part) / Whole + 0.5));
}

}  // namespace

void TFontInstance::DeviceBoundaries(const std::string& Text, int X, const TDeviceMapping& Map,
                                     std::vector<int>& Boundaries) {
  TFontInstance& Device = Scaled(Map.Scale.Factor);
  Boundaries.assign(Text.size() + 1, 0);
  // A word's characters: where each starts in Text and its device advance.
  struct TLetter {
    size_t Start, End;
    int DeviceAdvance;
  };
  thread_local std::vector<TLetter> Word;
  int Pen = X;  // logical
  size_t I = 0;
  while (I < Text.size()) {
    const size_t Start = I;
    const uint32_t CodePoint = NextCodePoint(Text, I);
    if (IsBlank(CodePoint)) {
      std::fill(Boundaries.begin() + Start, Boundaries.begin() + I, Map.X(Pen));
      Pen += Glyph(CodePoint).Advance;
      continue;
    }
    // The word that starts here, to the next blank or the end.
    Word.clear();
    const int WordPen = Pen;
    int Natural = 0;
    Word.push_back({Start, I, Device.Glyph(CodePoint).Advance});
    Pen += Glyph(CodePoint).Advance;
    while (I < Text.size()) {
      size_t Next = I;
      const uint32_t C = NextCodePoint(Text, Next);
      if (IsBlank(C)) break;
      Word.push_back({I, Next, Device.Glyph(C).Advance});
      Pen += Glyph(C).Advance;
      I = Next;
    }
    for (const TLetter& L : Word) Natural += L.DeviceAdvance;
    const int Left = Map.X(WordPen), Right = Map.X(Pen);
    // What the word's device width differs from its letters' own. Too little room is shared
    // over the gaps between letters (the first letter starts at the word's start, the last ends
    // at its end). Room to spare widens each gap by a little at most, lest a word of capitals
    // be letter-spaced; the rest goes with the spaces, on either side of the word, but for the
    // text's first word, which keeps its start (left edges of lines and menu entries align), and
    // its last, which keeps its end (so do right-aligned texts).
    const int Extra = (Right - Left) - Natural;
    const int Gaps = int(Word.size()) - 1;
    const int MostWidening = Gaps * int(Map.Scale.Factor / 2);
    const int Spread = Extra > MostWidening ? MostWidening : Extra;
    const int Slack = Extra - Spread;
    const bool First = Start == 0, Last = I >= Text.size();
    const int Lead = Slack <= 0 || First ? 0 : Last ? Slack : Slack / 2;
    int Before = 0;  // device advances of the letters before
    for (size_t K = 0; K < Word.size(); ++K) {
      const int At = Left + Lead + Before + (Gaps > 0 ? SharedOut(Spread, int(K), Gaps) : 0);
      std::fill(Boundaries.begin() + Word[K].Start, Boundaries.begin() + Word[K].End, At);
      Before += Word[K].DeviceAdvance;
    }
  }
  Boundaries[Text.size()] = Map.X(Pen);
}

void TFontInstance::DrawTextAtScale(TBitmap& Target, const TRect& Clip, const TDeviceMapping& Map, int X, int Y,
                                    const std::string& Text, size_t From, size_t To, TColor Color, bool Underline,
                                    bool StrikeOut) {
  To = std::min(To, Text.size());
  if (From >= To) return;
  thread_local std::vector<int> At;
  DeviceBoundaries(Text, X, Map, At);
  TFontInstance& Device = Scaled(Map.Scale.Factor);
  // The glyphs of the scaled face may reach past the part's device cell (a letter's ink beyond
  // its advance): the box takes them in across, so that no letter loses its edge; only the clip
  // cuts it.
  TRect Cell{At[From], Map.Y(Y), At[To], Map.Y(Y + Height())};
  for (size_t I = From; I < To;) {
    const size_t Start = I;
    const TGlyph& G = Device.Glyph(NextCodePoint(Text, I));
    if (G.Width > 0) {
      Cell.Left = std::min(Cell.Left, At[Start] + G.Left);
      Cell.Right = std::max(Cell.Right, At[Start] + G.Left + G.Width);
    }
  }
  const TRect Box = Cell.Intersect(Clip).Intersect({0, 0, Target.Width(), Target.Height()});
  if (Box.IsEmpty()) return;
  const uint32_t Pixel = ToPixel(Color);
  const int Baseline = Map.Y(Y + FAscent);
  for (size_t I = From; I < To;) {
    const size_t Start = I;
    const TGlyph& G = Device.Glyph(NextCodePoint(Text, I));
    if (G.Width > 0) BlendGlyph(Target, Box, At[Start] + G.Left, Baseline - G.Top, G, Pixel);
  }
  const int Thickness = Map.Scale.LineWidth(FUnderlineThickness);
  if (Underline) {
    const int Top = Map.Y(Y + FUnderlineTop);
    FillRows(Target, Box, {At[From], Top, At[To], Top + Thickness}, Pixel);
  }
  if (StrikeOut) {
    const int Top = Map.Y(Y + FStrikeOutTop);
    FillRows(Target, Box, {At[From], Top, At[To], Top + Thickness}, Pixel);
  }
}

void TFontInstance::DrawUnderlineAtScale(TBitmap& Target, const TRect& Clip, const TDeviceMapping& Map, int X, int Y,
                                         const std::string& Text, size_t From, size_t To, TColor Color) {
  To = std::min(To, Text.size());
  if (From >= To) return;
  thread_local std::vector<int> At;
  DeviceBoundaries(Text, X, Map, At);
  const TRect Box = Clip.Intersect({0, 0, Target.Width(), Target.Height()});
  const int Top = Map.Y(Y + FUnderlineTop);
  FillRows(Target, Box, {At[From], Top, At[To], Top + Map.Scale.LineWidth(FUnderlineThickness)}, ToPixel(Color));
}
