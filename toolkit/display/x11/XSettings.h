// ReadXSettings: the reader of the settings an XSETTINGS manager (xfsettingsd, gsd-xsettings,
// csd-xsettings, xsettingsd) publishes in the _XSETTINGS_SETTINGS property of the window that owns
// the _XSETTINGS_S<screen> selection. The bytes are another program's: every length is checked
// against what is there, and anything that does not add up makes the whole list unreadable, as
// GTK takes it.
//
// The layout: a byte order byte (0 least significant byte first, 1 most significant first),
// three unused bytes, a serial and the number of settings (32 bits each); then per setting its
// type (0 integer, 1 string, 2 colour), an unused byte, the name's length (16 bits), the name
// padded to 4 bytes, the serial of its last change (32 bits) and the value: a signed 32-bit
// integer; a 32-bit length and the text padded to 4 bytes; or red, green, blue and alpha of 16
// bits each.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum TXSettingType : uint8_t { xsInteger = 0, xsString = 1, xsColour = 2 };

struct TXSetting {
  std::string Name;
  TXSettingType Type = xsInteger;
  int32_t Integer = 0;     // xsInteger
  std::string Text;        // xsString
  uint16_t Colour[4] = {}; // xsColour: red, green, blue, alpha
};

// Reads the property's Size bytes at Data into Settings. False, with Settings empty, when the
// bytes are no well-formed list: too short, an unknown byte order or type, a length beyond the
// end, or a name given twice.
bool ReadXSettings(const uint8_t* Data, size_t Size, std::vector<TXSetting>& Settings);

// The setting called Name, null when the list has none.
const TXSetting* FindXSetting(const std::vector<TXSetting>& Settings, const char* Name);
