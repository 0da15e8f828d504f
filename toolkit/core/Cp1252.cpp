#include "toolkit/core/Cp1252.h"

#include "toolkit/core/Utf8.h"

namespace {

// The characters at 0x80..0x9F; U+FFFD marks the five bytes the code page leaves unassigned.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

}  // namespace

char32_t Cp1252ToUnicode(uint8_t Byte) {
  if (Byte >= 0x80 && Byte < 0xA0) return Cp1252High[Byte - 0x80];
  return Byte;
}

uint8_t Cp1252FromUnicode(uint32_t C) {
  if (C < 0x80 || (C >= 0xA0 && C <= 0xFF)) return uint8_t(C);
  // The unassigned bytes stand for nothing, the replacement character least of all.
  if (C == ReplacementChar) return 0;
  for (int I = 0; I < 32; ++I)
    if (Cp1252High[I] == C) return uint8_t(0x80 + I);
  return 0;
}
