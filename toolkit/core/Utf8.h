// UTF-8 decoding for text drawing, measuring and wrapping. Text comes from resources and files,
// so malformed bytes are expected: each one decodes to U+FFFD and decoding moves on.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr uint32_t ReplacementChar = 0xFFFD;

// Decodes the code point that starts at Text[Index] and moves Index past it. Overlong forms,
// surrogates and values above U+10FFFF count as malformed: one byte is consumed.
uint32_t NextCodePoint(const std::string& Text, size_t& Index);
// The same for readers that treat a malformed byte their own way (as a code-page byte): false,
// with Index and CodePoint untouched, where NextCodePoint would give U+FFFD for one byte.
bool NextWellFormedCodePoint(std::string_view Text, size_t& Index, uint32_t& CodePoint);

// Appends the UTF-8 form of a code point (U+FFFD for values that are not characters).
void AppendUtf8(std::string& Text, uint32_t CodePoint);

// The number of code points in Text, each malformed byte counting as one (as NextCodePoint reads).
size_t Utf8Length(const std::string& Text);
// The byte offset of the code point numbered Index (counted as Utf8Length counts); the length of
// Text when Index is at or past its end.
size_t Utf8ByteOffset(const std::string& Text, size_t Index);
// The number of code points before the byte offset Offset.
size_t Utf8CharOffset(const std::string& Text, size_t Offset);
// Text with every malformed byte replaced by U+FFFD: what may go where only valid UTF-8 may.
std::string ValidUtf8(const std::string& Text);
