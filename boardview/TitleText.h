// The two forms of a ring's title that the program derives from it: the plain title its popup shows as
// its caption, and the identifier its menu entry is named after.
#pragma once
#include <string>

// Title with every ampersand removed.
std::string StripAmpersands(const std::string& Text);
// An identifier made from Text: leading characters that are neither letters nor underscores go,
// then every character that is not a letter, digit or underscore. Letters are ASCII only.
std::string MakeIdent(const std::string& Text);
