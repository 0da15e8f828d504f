// A value put into the help document in the document's own terms. The document declares code
// page 1252, so a reader decodes every text byte as cp1252: our UTF-8 strings would show as
// mojibake ("MÃ¼ller") if they went in as they stand, and a backslash or a brace in a name would
// be read as RTF syntax.
#pragma once
#include <string>

// Characters of cp1252 become their one byte, every other character a \uN? escape (characters
// beyond the BMP as a UTF-16 surrogate pair, the document's \uc1 skipping the '?'), and the
// backslash and both braces are escaped. Malformed UTF-8 bytes become U+FFFD.
std::string RtfText(const std::string& Utf8);
