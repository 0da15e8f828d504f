// Windows-1252, the code page of the platform's western text: what RTF's \'xx bytes and
// 8-bit plain text mean, and what the help window's RTF is written in. The lower half is ASCII,
// 0xA0..0xFF are Latin-1; only 0x80..0x9F differ, five of them unassigned.
#pragma once
#include <cstdint>

// The character a byte stands for; U+FFFD for the five unassigned bytes (rather than C1
// control characters nobody can draw).
char32_t Cp1252ToUnicode(uint8_t Byte);

// The byte that stands for a character, or 0 when the code page has none (U+0000 included).
uint8_t Cp1252FromUnicode(uint32_t C);
