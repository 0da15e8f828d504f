#include "toolkit/display/x11/X11Scale.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

std::string_view Trim(std::string_view S) {
  while (!S.empty() && (S.front() == ' ' || S.front() == '\t')) S.remove_prefix(1);
  while (!S.empty() && (S.back() == ' ' || S.back() == '\t' || S.back() == '\r')) S.remove_suffix(1);
  return S;
}

// The dpi from the value of a resource line, 0 when it is not a positive number.
double ParseDpi(std::string_view Value) {
  Value = Trim(Value);
  if (Value.empty() || Value.size() > 32) return 0;
  char Buffer[40];
  std::memcpy(Buffer, Value.data(), Value.size());
  Buffer[Value.size()] = 0;
  char* End = nullptr;
  double Dpi = std::strtod(Buffer, &End);
  if (End == Buffer || *End != 0 || !(Dpi > 0) || Dpi > 10000) return 0;
  return Dpi;
}

}  // namespace

int ScaleFactorFromResources(const char* Resources) {
  if (!Resources) return 1;
  double Dpi = 0;
  std::string_view Text(Resources);
  while (!Text.empty()) {
    size_t End = Text.find('\n');
    std::string_view Line = Text.substr(0, End);
    Text = End == std::string_view::npos ? std::string_view() : Text.substr(End + 1);
    size_t Colon = Line.find(':');
    if (Colon == std::string_view::npos) continue;
    if (Trim(Line.substr(0, Colon)) != "Xft.dpi") continue;
    Dpi = ParseDpi(Line.substr(Colon + 1));  // the last definition wins, as in the resource database
  }
  if (Dpi < 192) return 1;
  return int(Dpi / 96);
}
