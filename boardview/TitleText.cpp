// The plain title and the identifier derived from a ring's title.
#include "boardview/TitleText.h"

// Doubled ampersands vanish too: "R&&D" gives "RD".
std::string StripAmpersands(const std::string& Text) {
  std::string R;
  R.reserve(Text.size());
  for (char C : Text)
    if (C != '&') R += C;
  return R;
}

// ASCII only, whatever the locale, so accented letters never reach an identifier.
static bool IsLetter(char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z'); }
static bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// Leading digits are skipped, later ones kept: "2nd Port-1" gives "ndPort1". Without any letter or
// underscore the result is empty.
std::string MakeIdent(const std::string& Text) {
  size_t Start = 0;
  while (Start < Text.size() && !IsLetter(Text[Start]) && Text[Start] != '_') ++Start;
  std::string R;
  if (Start == Text.size()) return R;
  R += Text[Start];
  for (size_t I = Start + 1; I < Text.size(); ++I)
    if (IsLetter(Text[I]) || IsDigit(Text[I]) || Text[I] == '_') R += Text[I];
  return R;
}
