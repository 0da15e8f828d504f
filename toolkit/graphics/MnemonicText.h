// Captions with a keyboard mnemonic, as labels, buttons and menus show them: "&File" reads
// "File" with the F underlined, "&&" is a literal ampersand. The first single ampersand marks
// the mnemonic; any later single one is dropped, as is an ampersand that ends the caption.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "toolkit/graphics/Canvas.h"

class TFont;

struct TMnemonicCaption {
  std::string Text;             // what is shown: ampersands resolved
  size_t UnderlineStart = 0;    // byte range in Text of the underlined character
  size_t UnderlineLength = 0;   // 0: nothing to underline
};

TMnemonicCaption ParseMnemonic(const std::string& Caption);
// The caption as shown, without its ampersands.
std::string StripMnemonic(const std::string& Caption);
// The mnemonic character (a code point, letter case as written), 0 when the caption has none.
uint32_t MnemonicKey(const std::string& Caption);

// Draws the caption with the top-left of its cell at (X, Y) in the canvas's font, background as
// TextOut (filled with the brush unless the brush is clear), the mnemonic underlined when
// ShowUnderline (menus hide it until the keyboard is used).
void DrawMnemonicText(TCanvas& Canvas, int X, int Y, const std::string& Caption, bool ShowUnderline);
// The size DrawMnemonicText covers.
TSize MnemonicTextExtent(TCanvas& Canvas, const std::string& Caption);
TSize MnemonicTextExtent(const TFont& Font, const std::string& Caption);
