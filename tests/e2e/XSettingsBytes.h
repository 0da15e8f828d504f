// TXSettingsBytes: builds an _XSETTINGS_SETTINGS property as a settings manager writes it, in
// either byte order, for the reader's tests and for a manager played by a test.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TXSettingsBytes {
 public:
  explicit TXSettingsBytes(bool BigEndian = false) : FBigEndian(BigEndian) {}

  TXSettingsBytes& Integer(const std::string& Name, int32_t Value) {
    Head(0, Name);
    Card32(uint32_t(Value));
    ++FCount;
    return *this;
  }
  TXSettingsBytes& String(const std::string& Name, const std::string& Value) {
    Head(1, Name);
    Card32(uint32_t(Value.size()));
    Padded(Value);
    ++FCount;
    return *this;
  }
  TXSettingsBytes& Colour(const std::string& Name, uint16_t R, uint16_t G, uint16_t B, uint16_t A) {
    Head(2, Name);
    for (uint16_t C : {R, G, B, A}) Card16(C);
    ++FCount;
    return *this;
  }
  // The whole property: byte order, serial, count, then the settings.
  std::vector<uint8_t> Bytes(uint32_t Serial = 1) const {
    TXSettingsBytes Header(FBigEndian);
    Header.FBody.push_back(FBigEndian ? 1 : 0);
    Header.FBody.insert(Header.FBody.end(), 3, 0);
    Header.Card32(Serial);
    Header.Card32(FCount);
    std::vector<uint8_t> All = Header.FBody;
    All.insert(All.end(), FBody.begin(), FBody.end());
    return All;
  }

 private:
  void Head(uint8_t Type, const std::string& Name) {
    FBody.push_back(Type);
    FBody.push_back(0);
    Card16(uint16_t(Name.size()));
    Padded(Name);
    Card32(0);  // the serial of the setting's last change
  }
  void Padded(const std::string& Text) {
    FBody.insert(FBody.end(), Text.begin(), Text.end());
    FBody.insert(FBody.end(), (4 - Text.size() % 4) % 4, 0);
  }
  void Card16(uint16_t V) {
    if (FBigEndian) FBody.insert(FBody.end(), {uint8_t(V >> 8), uint8_t(V)});
    else FBody.insert(FBody.end(), {uint8_t(V), uint8_t(V >> 8)});
  }
  void Card32(uint32_t V) {
    if (FBigEndian) FBody.insert(FBody.end(), {uint8_t(V >> 24), uint8_t(V >> 16), uint8_t(V >> 8), uint8_t(V)});
    else FBody.insert(FBody.end(), {uint8_t(V), uint8_t(V >> 8), uint8_t(V >> 16), uint8_t(V >> 24)});
  }

  bool FBigEndian;
  uint32_t FCount = 0;
  std::vector<uint8_t> FBody;
};
