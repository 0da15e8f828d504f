// Breaking UTF-8 text into lines that fit a width in pixels, for memos and word-wrapping labels.
// Line breaks in the text (CR LF, CR, LF) always end a line; a final one does not add an empty
// line and empty text has no lines, as with TStrings. Lines break after spaces; the spaces at a
// break belong to neither line.
// A word wider than the width is broken between characters when BreakLongWords (as an edit
// control does), else it stands alone on its line and sticks out (as word-wrapped labels do).
// Every line holds at least one character, whatever the width.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

class TFont;

// A line as a byte range of the text.
struct TTextLine {
  size_t Start = 0;
  size_t Length = 0;
};

std::vector<TTextLine> WrapTextLines(const TFont& Font, const std::string& Text, int MaxWidth, bool BreakLongWords = true);
std::vector<std::string> WrapText(const TFont& Font, const std::string& Text, int MaxWidth, bool BreakLongWords = true);
