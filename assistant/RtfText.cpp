/*
 * Converts one code point at a time. The syntax characters are tested first, because they have
 * cp1252 bytes too and would otherwise pass unescaped.
 */
#include "assistant/RtfText.h"

#include <cstdint>

#include "toolkit/core/Cp1252.h"
#include "toolkit/core/Utf8.h"

namespace {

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
    } else if (const uint8_t Byte = Cp1252FromUnicode(C)) {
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
