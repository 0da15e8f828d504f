/*
 * Decodes, encodes and measures UTF-8. One strict decoder decides what is well formed;
 * NextCodePoint adds a replacement for broken input, and the length, offset and repair functions
 * all step through it, so they agree on what counts as one character.
 */
#include "toolkit/core/Utf8.h"

// Index must be inside Text. On failure neither Index nor CodePoint changes, so the caller chooses
// how to go on.
bool NextWellFormedCodePoint(std::string_view Text, size_t& Index, uint32_t& CodePoint) {
  const size_t Size = Text.size();
  const uint8_t Lead = uint8_t(Text[Index]);
  if (Lead < 0x80) {
    ++Index;
    CodePoint = Lead;
    return true;
  }
  size_t Length;
  uint32_t Value;
  uint32_t Minimum;
  if ((Lead & 0xE0) == 0xC0) { Length = 2; Value = Lead & 0x1F; Minimum = 0x80; }
  else if ((Lead & 0xF0) == 0xE0) { Length = 3; Value = Lead & 0x0F; Minimum = 0x800; }
  else if ((Lead & 0xF8) == 0xF0) { Length = 4; Value = Lead & 0x07; Minimum = 0x10000; }
  else return false;
  if (Index + Length > Size) return false;
  for (size_t I = 1; I < Length; ++I) {
    const uint8_t Next = uint8_t(Text[Index + I]);
    if ((Next & 0xC0) != 0x80) return false;
    Value = (Value << 6) | (Next & 0x3F);
  }
  // Minimum refuses overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must reach.
  if (Value < Minimum || Value > 0x10FFFF || (Value >= 0xD800 && Value <= 0xDFFF)) return false;
  Index += Length;
  CodePoint = Value;
  return true;
}

uint32_t NextCodePoint(const std::string& Text, size_t& Index) {
  uint32_t C;
  if (NextWellFormedCodePoint(Text, Index, C)) return C;
  // Moving one byte guarantees progress; a cut-off E2 82 becomes two replacement characters.
  ++Index;
  return ReplacementChar;
}

void AppendUtf8(std::string& Text, uint32_t C) {
  if (C > 0x10FFFF || (C >= 0xD800 && C <= 0xDFFF)) C = ReplacementChar;
  if (C < 0x80) {
    Text += char(C);
  } else if (C < 0x800) {
    Text += char(0xC0 | (C >> 6));
    Text += char(0x80 | (C & 0x3F));
  } else if (C < 0x10000) {
    Text += char(0xE0 | (C >> 12));
    Text += char(0x80 | ((C >> 6) & 0x3F));
    Text += char(0x80 | (C & 0x3F));
  } else {
    Text += char(0xF0 | (C >> 18));
    Text += char(0x80 | ((C >> 12) & 0x3F));
    Text += char(0x80 | ((C >> 6) & 0x3F));
    Text += char(0x80 | (C & 0x3F));
  }
}

size_t Utf8Length(const std::string& Text) {
  size_t Count = 0;
  for (size_t I = 0; I < Text.size(); ++Count) NextCodePoint(Text, I);
  return Count;
}

// An Index past the last character gives the size of Text.
size_t Utf8ByteOffset(const std::string& Text, size_t Index) {
  size_t I = 0;
  for (size_t N = 0; N < Index && I < Text.size(); ++N) NextCodePoint(Text, I);
  return I;
}

// An Offset inside a character counts that character too.
size_t Utf8CharOffset(const std::string& Text, size_t Offset) {
  size_t Count = 0;
  for (size_t I = 0; I < Text.size() && I < Offset; ++Count) NextCodePoint(Text, I);
  return Count;
}

// The result can outgrow the reserve, as one bad byte becomes three.
std::string ValidUtf8(const std::string& Text) {
  std::string Result;
  Result.reserve(Text.size());
  for (size_t I = 0; I < Text.size();) AppendUtf8(Result, NextCodePoint(Text, I));
  return Result;
}
