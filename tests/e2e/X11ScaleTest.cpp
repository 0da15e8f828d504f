// The screen's scale factor as the desktop sets it, without a server: the XSETTINGS reader, the
// Xft.dpi resource and the rule that makes one factor of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "XSettingsBytes.h"
#include "toolkit/display/x11/X11Scale.h"
#include "toolkit/display/x11/XSettings.h"

namespace {

double FactorFromResources(const char* Resources) {
  TDesktopDensity D;
  D.ResourceDpi = DpiFromResources(Resources);
  return ScaleFactorFor(D);
}

TEST(X11Scale, XftDpiResource) {
  struct TCase {
    const char* Resources;
    double Factor;
    int Whole;
  } Cases[] = {
      {nullptr, 1, 1},
      {"", 1, 1},
      {"Xft.dpi:\t96\n", 1, 1},
      {"Xft.dpi:\t120\n", 1.25, 1},
      {"Xft.dpi:\t144\n", 1.5, 1},
      {"Xft.dpi:\t168\n", 1.75, 1},
      {"Xft.dpi:\t191\n", 2, 2},  // 1.99, to the nearest eighth
      {"Xft.dpi:\t192\n", 2, 2},
      {"Xft.dpi: 287.9\n", 3, 3},
      {"Xft.dpi:\t216\n", 2.25, 2},
      {"Xft.antialias:\t1\nXft.dpi:\t288\nXft.hinting:\t1\n", 3, 3},
      {"Xft.dpi:\t192", 2, 2},  // no final newline
      {"*dpi:\t192\n", 1, 1},   // only Xft.dpi counts
      {"Xft.dpi:\tlarge\n", 1, 1},
      {"Xft.dpi:\t-400\n", 1, 1},
      {"Xft.dpi:\t1e999\n", 1, 1},
      {"Xft.dpi\n", 1, 1},
      {"Xft.dpi:\t192\nXft.dpi:\t96\n", 1, 1},  // the last definition wins
  };
  for (const TCase& C : Cases) {
    const std::string Name = C.Resources ? C.Resources : "null";
    EXPECT_DOUBLE_EQ(FactorFromResources(C.Resources), C.Factor) << Name;
    EXPECT_EQ(WholeScaleFactor(FactorFromResources(C.Resources)), C.Whole) << Name;
  }
}

TEST(X11Scale, FactorRule) {
  struct TCase {
    const char* Desktop;
    TDesktopDensity Density;
    double Factor;
  } Cases[] = {
      {"nothing said", {}, 1},
      {"96 dpi", {0, 96, 0}, 1},
      {"120 dpi", {0, 120, 0}, 1.25},
      {"144 dpi", {0, 144, 0}, 1.5},
      {"168 dpi", {0, 168, 0}, 1.75},
      {"192 dpi", {0, 192, 0}, 2},
      {"288 dpi", {0, 288, 0}, 3},
      {"XFCE window scaling 2 at 96 dpi", {2, 96, 0}, 2},
      {"XFCE window scaling 2 at 120 dpi", {2, 120, 0}, 2.5},
      {"window scaling 2, no dpi anywhere", {2, 0, 0}, 2},
      {"window scaling 2, a resource left over", {2, 0, 144}, 2},
      {"XSETTINGS dpi before the resource", {0, 120, 192}, 1.25},
      {"GNOME 200 %: scaling 2, unscaled 96 (the resource has the scaled dpi)", {2, 96, 192}, 2},
      {"the resource alone", {0, 0, 144}, 1.5},
      {"below 1", {0, 72, 0}, 1},
      {"far below 1", {0, 1, 0}, 1},
      {"above 4", {0, 480, 0}, 4},
      {"window scaling 3 at 192 dpi", {3, 192, 0}, 4},
      {"an absurd window scaling", {1 << 30, 96, 0}, 4},
      {"100 dpi: 1.04 to the nearest eighth", {0, 100, 0}, 1},
      {"102 dpi: 1.0625, halfway, up", {0, 102, 0}, 1.125},
      {"110 dpi: 1.15", {0, 110, 0}, 1.125},
      {"139 dpi: 1.45", {0, 139, 0}, 1.5},
  };
  for (const TCase& C : Cases) EXPECT_DOUBLE_EQ(ScaleFactorFor(C.Density), C.Factor) << C.Desktop;
  EXPECT_EQ(WholeScaleFactor(1), 1);
  EXPECT_EQ(WholeScaleFactor(1.875), 1);
  EXPECT_EQ(WholeScaleFactor(2.5), 2);
  EXPECT_EQ(WholeScaleFactor(4), 4);
  EXPECT_EQ(WholeScaleFactor(0.5), 1);
}

// What a desktop's settings manager publishes, read through the reader and the rule together.
double FactorFromXSettings(const std::vector<uint8_t>& Bytes, double ResourceDpi = 0) {
  std::vector<TXSetting> Settings;
  TDesktopDensity D;
  D.ResourceDpi = ResourceDpi;
  if (ReadXSettings(Bytes.data(), Bytes.size(), Settings)) TakeXSettingsDensity(Settings, D);
  return ScaleFactorFor(D);
}

TEST(X11Scale, WhatTheDesktopsPublish) {
  for (bool BigEndian : {false, true}) {
    SCOPED_TRACE(BigEndian ? "most significant byte first" : "least significant byte first");
    // xfsettingsd with "Window Scaling 2x": no dpi of its own unless the user sets one.
    TXSettingsBytes Xfce(BigEndian);
    Xfce.String("Net/ThemeName", "Xfce").Integer("Xft/Antialias", -1).Integer("Gdk/WindowScalingFactor", 2);
    EXPECT_DOUBLE_EQ(FactorFromXSettings(Xfce.Bytes()), 2);
    // The same with a custom dpi of 120.
    Xfce.Integer("Xft/DPI", 120 * 1024);
    EXPECT_DOUBLE_EQ(FactorFromXSettings(Xfce.Bytes()), 2.5);
    // gsd-xsettings (and Cinnamon's) at 200 %: Xft/DPI has the scaling multiplied in.
    TXSettingsBytes Gnome(BigEndian);
    Gnome.Integer("Gdk/WindowScalingFactor", 2).Integer("Gdk/UnscaledDPI", 96 * 1024).Integer("Xft/DPI", 192 * 1024);
    EXPECT_DOUBLE_EQ(FactorFromXSettings(Gnome.Bytes()), 2);
    // GNOME at 100 % with large text (1.25).
    TXSettingsBytes LargeText(BigEndian);
    LargeText.Integer("Gdk/WindowScalingFactor", 1).Integer("Gdk/UnscaledDPI", 120 * 1024).Integer("Xft/DPI", 120 * 1024);
    EXPECT_DOUBLE_EQ(FactorFromXSettings(LargeText.Bytes()), 1.25);
    // A manager that says nothing of the scale leaves it to the resource.
    TXSettingsBytes Themes(BigEndian);
    Themes.String("Net/ThemeName", "Adwaita").Colour("Gtk/Colour", 1, 2, 3, 0xFFFF);
    EXPECT_DOUBLE_EQ(FactorFromXSettings(Themes.Bytes(), 144), 1.5);
    // "Not set" (xfsettingsd's -1) and values of the wrong type count as nothing said.
    TXSettingsBytes Unset(BigEndian);
    Unset.Integer("Xft/DPI", -1).String("Gdk/WindowScalingFactor", "2").Integer("Gdk/UnscaledDPI", 0);
    EXPECT_DOUBLE_EQ(FactorFromXSettings(Unset.Bytes(), 192), 2);
  }
}

TEST(XSettingsReader, ReadsEveryTypeInEitherByteOrder) {
  for (bool BigEndian : {false, true}) {
    SCOPED_TRACE(BigEndian ? "most significant byte first" : "least significant byte first");
    TXSettingsBytes B(BigEndian);
    B.Integer("Xft/DPI", -123456).String("Gtk/FontName", "Sans 10").Colour("Gtk/Colour", 0x1234, 0x5678, 0x9ABC, 0xDEF0);
    B.String("Gtk/KeyThemeName", "").Integer("A", 7);
    const std::vector<uint8_t> Bytes = B.Bytes(0x01020304);
    std::vector<TXSetting> S;
    ASSERT_TRUE(ReadXSettings(Bytes.data(), Bytes.size(), S));
    ASSERT_EQ(S.size(), 5u);
    EXPECT_EQ(S[0].Name, "Xft/DPI");
    EXPECT_EQ(S[0].Type, xsInteger);
    EXPECT_EQ(S[0].Integer, -123456);
    EXPECT_EQ(S[1].Type, xsString);
    EXPECT_EQ(S[1].Text, "Sans 10");
    EXPECT_EQ(S[2].Type, xsColour);
    EXPECT_EQ(std::vector<uint16_t>(S[2].Colour, S[2].Colour + 4), (std::vector<uint16_t>{0x1234, 0x5678, 0x9ABC, 0xDEF0}));
    EXPECT_EQ(S[3].Text, "");
    EXPECT_EQ(S[4].Name, "A");
    EXPECT_EQ(S[4].Integer, 7);
    EXPECT_EQ(FindXSetting(S, "Gtk/FontName"), &S[1]);
    EXPECT_EQ(FindXSetting(S, "gtk/fontname"), nullptr);
  }
}

TEST(XSettingsReader, GivesUpOnAnythingThatDoesNotAddUp) {
  const std::vector<uint8_t> Good =
      TXSettingsBytes().Integer("Gdk/WindowScalingFactor", 2).String("Net/ThemeName", "Xfce").Bytes();
  std::vector<TXSetting> S;
  ASSERT_TRUE(ReadXSettings(Good.data(), Good.size(), S));
  // Bytes after the last setting are no harm.
  std::vector<uint8_t> Longer = Good;
  Longer.insert(Longer.end(), 5, 0xEE);
  EXPECT_TRUE(ReadXSettings(Longer.data(), Longer.size(), S));

  auto With = [&](size_t At, std::vector<uint8_t> Bytes) {
    std::vector<uint8_t> B = Good;
    for (size_t I = 0; I < Bytes.size(); ++I) B[At + I] = Bytes[I];
    return B;
  };
  // Offsets in Good: header 12; the first setting's type at 12, its name's length at 14, its
  // name at 16 (23 bytes, padded to 24), its serial at 40, its value at 44; the second setting's
  // type at 48, its name at 52 (13, padded to 16), its serial at 68, the text's length at 72.
  struct TCase {
    const char* Fault;
    std::vector<uint8_t> Bytes;
  } Cases[] = {
      {"nothing", {}},
      {"only the byte order", {0}},
      {"a header cut short", std::vector<uint8_t>(Good.begin(), Good.begin() + 11)},
      {"an unknown byte order", With(0, {2})},
      {"more settings than there are", With(8, {3})},
      {"a count near 2^32", With(8, {0xFF, 0xFF, 0xFF, 0xFF})},
      {"the last setting cut short", std::vector<uint8_t>(Good.begin(), Good.end() - 1)},
      {"a value cut short", std::vector<uint8_t>(Good.begin(), Good.begin() + 46)},
      {"a name running past the end", With(14, {0xFF, 0xFF})},
      {"a name's padding missing", std::vector<uint8_t>(Good.begin(), Good.begin() + 39)},
      {"a text running past the end", With(72, {0xFF, 0xFF, 0xFF, 0x7F})},
      {"a text length near 2^32", With(72, {0xFD, 0xFF, 0xFF, 0xFF})},
      {"an unknown type", With(48, {3})},
      {"a name given twice", TXSettingsBytes().Integer("Xft/DPI", 98304).Integer("Xft/DPI", 196608).Bytes()},
  };
  for (const TCase& C : Cases) {
    S.assign(1, TXSetting{});
    EXPECT_FALSE(ReadXSettings(C.Bytes.data(), C.Bytes.size(), S)) << C.Fault;
    EXPECT_TRUE(S.empty()) << C.Fault;
  }
  EXPECT_FALSE(ReadXSettings(nullptr, 0, S));
  // A property that does not add up says nothing of the scale: the resource decides.
  EXPECT_DOUBLE_EQ(FactorFromXSettings(With(48, {3}), 144), 1.5);
}

}  // namespace
