#include "assistant/RtfText.h"

#include <cstdint>

#include "toolkit/core/Utf8.h"

namespace {

// The characters cp1252 puts at 0x80..0x9F; 0 marks the five bytes it leaves unassigned.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The cp1252 byte of a character, or 0 when the code page has none.
uint8_t Cp1252Byte(uint32_t C) {
  if (C < 0x80 || (C >= 0xA0 && C <= 0xFF)) return uint8_t(C);
  for (int I = 0; I < 32; ++I)
    if (Cp1252High[I] && Cp1252High[I] == C) return uint8_t(0x80 + I);
  return 0;
}

// \u takes a signed 16-bit number: the upper half of the code units is written negative.
void AppendUnicodeEscape(std::string& Out, uint32_t CodeUnit) {
  const int Signed = CodeUnit >= 0x8000 ? int(CodeUnit) - 0x10000 : int(CodeUnit);
  Out += "\\u" + std::to_string(Signed) + "?";
}

}  // namespace

std::string RtfText(const std::string& Utf8) {
  std::string Out;
  Out.reserve(Utf8.size());
  for (size_t I = 0; I < Utf8.size();) {
    const uint32_t C = NextCodePoint(Utf8, I);
    if (C == '\\' || C == '{' || C == '}') {
      Out += '\\';
      Out += char(C);
    } else if (const uint8_t Byte = Cp1252Byte(C)) {
      Out += char(Byte);
    } else if (C >= 0x10000) {
      AppendUnicodeEscape(Out, 0xD800 + ((C - 0x10000) >> 10));
      AppendUnicodeEscape(Out, 0xDC00 + ((C - 0x10000) & 0x3FF));
    } else {
      AppendUnicodeEscape(Out, C);
    }
  }
  return Out;
}
