/*
 * Splits a caption into the text shown and the byte range of its marked character. Stripping, the
 * key, measuring and drawing all go through ParseMnemonic, so they agree on which ampersands
 * vanish. The range counts bytes of the shown text, not of the caption.
 */
#include "toolkit/graphics/MnemonicText.h"

#include "toolkit/graphics/FontEngine.h"
#include "toolkit/core/Utf8.h"

TMnemonicCaption ParseMnemonic(const std::string& Caption) {
  TMnemonicCaption R;
  R.Text.reserve(Caption.size());
  bool Marked = false;
  for (size_t I = 0; I < Caption.size();) {
    if (Caption[I] != '&') {
      const size_t Start = I;
      NextCodePoint(Caption, I);
      R.Text.append(Caption, Start, I - Start);
      continue;
    }
    // Pairs are tested before a single mark: "&&&F" shows "&F" with the underline at byte 1.
    if (I + 1 < Caption.size() && Caption[I + 1] == '&') {
      R.Text += '&';
      I += 2;
      continue;
    }
    ++I;  // a single ampersand: marks what follows, shows nothing itself
    // Only the ampersand is dropped here; the next character goes round the loop as plain text, so
    // "&A&B" shows "AB" with A marked.
    if (Marked || I >= Caption.size()) continue;
    Marked = true;
    size_t End = I;
    NextCodePoint(Caption, End);
    R.UnderlineStart = R.Text.size();
    R.UnderlineLength = End - I;
    R.Text.append(Caption, I, End - I);
    I = End;
  }
  return R;
}

std::string StripMnemonic(const std::string& Caption) { return ParseMnemonic(Caption).Text; }

uint32_t MnemonicKey(const std::string& Caption) {
  const TMnemonicCaption M = ParseMnemonic(Caption);
  if (M.UnderlineLength == 0) return 0;
  size_t I = M.UnderlineStart;
  return NextCodePoint(M.Text, I);
}

void DrawMnemonicText(TCanvas& Canvas, int X, int Y, const std::string& Caption, bool ShowUnderline) {
  const TMnemonicCaption M = ParseMnemonic(Caption);
  Canvas.TextOut(X, Y, M.Text);
  if (!ShowUnderline || M.UnderlineLength == 0 || !Canvas.Target()) return;
  // The shared pointer keeps the font instance alive while F refers to it.
  const std::shared_ptr<TFontInstance> Instance = TFontEngine::Instance().Resolve(Canvas.Font());
  TFontInstance& F = *Instance;
  // Under the marked character only, where it is drawn, and never past the caption's own box.
  const TRect Box = Bounds(X, Y, F.TextWidth(M.Text), F.Height());
  Canvas.DrawFontUnderline(F, X, Y, M.Text, M.UnderlineStart, M.UnderlineStart + M.UnderlineLength,
                           Canvas.Font().Color(), &Box);
}

TSize MnemonicTextExtent(TCanvas& Canvas, const std::string& Caption) { return MnemonicTextExtent(Canvas.Font(), Caption); }

TSize MnemonicTextExtent(const TFont& Font, const std::string& Caption) { return TextExtent(Font, StripMnemonic(Caption)); }
