// Fuzzes ReadXSettings, the reader of another program's _XSETTINGS_SETTINGS property, and the
// scale factor made of what it read. Beyond crashes and sanitizer reports it checks what the
// back end relies on: a refused list is empty, the settings of a read one take no more bytes than
// there are, and the factor is a multiple of an eighth from 1 to 4.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "toolkit/display/x11/X11Scale.h"
#include "toolkit/display/x11/XSettings.h"

namespace {

void Check(bool Condition) {
  if (!Condition) std::abort();
}

// The bytes a setting takes: head, padded name, serial, value.
size_t EncodedSize(const TXSetting& S) {
  const auto Padded = [](size_t N) { return (N + 3) / 4 * 4; };
  const size_t Value = S.Type == xsInteger ? 4 : S.Type == xsString ? 4 + Padded(S.Text.size()) : 8;
  return 4 + Padded(S.Name.size()) + 4 + Value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  std::vector<TXSetting> Settings;
  const bool Read = ReadXSettings(Data, Size, Settings);
  TDesktopDensity Density;
  if (!Read) {
    Check(Settings.empty());
  } else {
    size_t Total = 12;
    for (const TXSetting& S : Settings) {
      Check(S.Type == xsInteger || S.Type == xsString || S.Type == xsColour);
      Check(S.Name.size() <= 0xFFFF);
      Total += EncodedSize(S);
    }
    Check(Total <= Size);
    TakeXSettingsDensity(Settings, Density);
  }
  Density.ResourceDpi = Size > 0 ? Data[0] * 2.0 : 0;
  const double Factor = ScaleFactorFor(Density);
  Check(Factor >= MinScaleFactor && Factor <= MaxScaleFactor);
  Check(std::floor(Factor / ScaleFactorStep) == Factor / ScaleFactorStep);
  Check(WholeScaleFactor(Factor) >= 1 && WholeScaleFactor(Factor) <= Factor);
  return 0;
}
