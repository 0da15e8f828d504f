#include "toolkit/display/x11/XSettings.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// Reads the property front to back; every read checks that the bytes are there first, so a
// failed read leaves the position where it was and the whole list is given up.
class TPropertyReader {
 public:
  TPropertyReader(const uint8_t* Data, size_t Size) : FData(Data), FSize(Size) {}

  void SetBigEndian(bool Value) { FBigEndian = Value; }
  bool Skip(size_t N) {
    if (FSize - FPos < N) return false;
    FPos += N;
    return true;
  }
  bool Card8(uint8_t& Value) {
    if (FSize - FPos < 1) return false;
    Value = FData[FPos++];
    return true;
  }
  bool Card16(uint16_t& Value) {
    if (FSize - FPos < 2) return false;
    const uint8_t* P = FData + FPos;
    Value = FBigEndian ? uint16_t(P[0] << 8 | P[1]) : uint16_t(P[1] << 8 | P[0]);
    FPos += 2;
    return true;
  }
  bool Card32(uint32_t& Value) {
    if (FSize - FPos < 4) return false;
    const uint8_t* P = FData + FPos;
    Value = FBigEndian ? uint32_t(P[0]) << 24 | uint32_t(P[1]) << 16 | uint32_t(P[2]) << 8 | P[3]
                       : uint32_t(P[3]) << 24 | uint32_t(P[2]) << 16 | uint32_t(P[1]) << 8 | P[0];
    FPos += 4;
    return true;
  }
  // Length bytes of text, then the padding up to the next multiple of 4.
  bool Text(size_t Length, std::string& Value) {
    const size_t Left = FSize - FPos;
    if (Length > Left) return false;
    const size_t Padding = (4 - Length % 4) % 4;
    if (Left - Length < Padding) return false;
    Value.assign(reinterpret_cast<const char*>(FData + FPos), Length);
    FPos += Length + Padding;
    return true;
  }

 private:
  const uint8_t* FData;
  size_t FSize;
  size_t FPos = 0;
  bool FBigEndian = false;
};

bool ReadSetting(TPropertyReader& In, TXSetting& S) {
  uint8_t Type = 0;
  uint16_t NameLength = 0;
  uint32_t LastChange = 0;
  if (!In.Card8(Type) || !In.Skip(1) || !In.Card16(NameLength) || !In.Text(NameLength, S.Name) || !In.Card32(LastChange))
    return false;
  switch (Type) {
    case xsInteger: {
      uint32_t Value = 0;
      if (!In.Card32(Value)) return false;
      S.Integer = int32_t(Value);
      break;
    }
    case xsString: {
      uint32_t Length = 0;
      if (!In.Card32(Length) || !In.Text(Length, S.Text)) return false;
      break;
    }
    case xsColour:
      for (uint16_t& C : S.Colour)
        if (!In.Card16(C)) return false;
      break;
    default:
      // A type of unknown size: where the next setting starts cannot be told.
      return false;
  }
  S.Type = TXSettingType(Type);
  return true;
}

}  // namespace

bool ReadXSettings(const uint8_t* Data, size_t Size, std::vector<TXSetting>& Settings) {
  Settings.clear();
  if (!Data) return false;
  TPropertyReader In(Data, Size);
  uint8_t Order = 0;
  uint32_t Serial = 0, Count = 0;
  if (!In.Card8(Order) || Order > 1) return false;
  In.SetBigEndian(Order == 1);
  if (!In.Skip(3) || !In.Card32(Serial) || !In.Card32(Count)) return false;
  // The count is not trusted for a reservation: each setting must first be read.
  for (uint32_t I = 0; I < Count; ++I) {
    TXSetting S;
    if (!ReadSetting(In, S)) {
      Settings.clear();
      return false;
    }
    Settings.push_back(std::move(S));
  }
  std::vector<std::string_view> Names;
  Names.reserve(Settings.size());
  for (const TXSetting& S : Settings) Names.push_back(S.Name);
  std::sort(Names.begin(), Names.end());
  if (std::adjacent_find(Names.begin(), Names.end()) != Names.end()) {
    Settings.clear();
    return false;
  }
  return true;
}

const TXSetting* FindXSetting(const std::vector<TXSetting>& Settings, const char* Name) {
  for (const TXSetting& S : Settings)
    if (S.Name == Name) return &S;
  return nullptr;
}
