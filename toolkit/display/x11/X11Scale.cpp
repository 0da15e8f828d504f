#include "toolkit/display/x11/X11Scale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "toolkit/display/x11/XSettings.h"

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

// An XSETTINGS dpi (dpi * 1024), 0 when it is not a positive integer.
double XSettingsDpi(const TXSetting* S) {
  if (!S || S->Type != xsInteger || S->Integer <= 0) return 0;
  return S->Integer / 1024.0;
}

}  // namespace

double DpiFromResources(const char* Resources) {
  if (!Resources) return 0;
  double Dpi = 0;
  std::string_view Text(Resources);
  while (!Text.empty()) {
    size_t End = Text.find('\n');
    std::string_view Line = Text.substr(0, End);
    Text = End == std::string_view::npos ? std::string_view() : Text.substr(End + 1);
    size_t Colon = Line.find(':');
    if (Colon == std::string_view::npos) continue;
    if (Trim(Line.substr(0, Colon)) != "Xft.dpi") continue;
    Dpi = ParseDpi(Line.substr(Colon + 1));
  }
  return Dpi;
}

void TakeXSettingsDensity(const std::vector<TXSetting>& Settings, TDesktopDensity& Density) {
  Density.WindowScaling = 0;
  if (const TXSetting* S = FindXSetting(Settings, "Gdk/WindowScalingFactor"); S && S->Type == xsInteger && S->Integer > 0)
    Density.WindowScaling = S->Integer;
  // GTK takes the unscaled dpi for its fonts wherever it is published, and Xft/DPI only without.
  Density.XSettingsDpi = XSettingsDpi(FindXSetting(Settings, "Gdk/UnscaledDPI"));
  if (Density.XSettingsDpi <= 0) Density.XSettingsDpi = XSettingsDpi(FindXSetting(Settings, "Xft/DPI"));
}

double ScaleFactorFor(const TDesktopDensity& Density) {
  double Raw = 1;
  if (Density.WindowScaling > 0 || Density.XSettingsDpi > 0) {
    // A manager's dpi without the resource's: GTK does not read the resource where one runs.
    const double Scaling = Density.WindowScaling > 0 ? Density.WindowScaling : 1;
    Raw = Scaling * (Density.XSettingsDpi > 0 ? Density.XSettingsDpi : 96) / 96;
  } else if (Density.ResourceDpi > 0) {
    Raw = Density.ResourceDpi / 96;
  }
  if (!(Raw > MinScaleFactor)) return MinScaleFactor;  // below 1, and not a number at all
  if (Raw >= MaxScaleFactor) return MaxScaleFactor;
  return std::floor(Raw / ScaleFactorStep + 0.5) * ScaleFactorStep;
}

int WholeScaleFactor(double Factor) {
  if (!(Factor >= 1)) return 1;
  return int(std::floor(std::min(Factor, MaxScaleFactor)));
}
