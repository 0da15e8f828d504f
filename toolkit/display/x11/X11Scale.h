// The scale factor of a high-density screen, as the desktop sets it: the model works in 96-dpi
// pixels and the screen has Factor device pixels for each of them.
//
// Where the desktop says it: an XSETTINGS manager publishes Gdk/WindowScalingFactor (a whole
// factor for everything) and the font dpi times 1024 (Xft/DPI; GNOME and Cinnamon also
// Gdk/UnscaledDPI, the dpi before the window scaling, when Xft/DPI has it already multiplied in).
// A manager that says either decides, as it does for GTK 3: the factor is the window scaling
// times the unscaled dpi / 96, so XFCE's "Window Scaling 2x" (scaling 2, Xft/DPI 96 or none) is
// 2, and so is GNOME's 200 % (scaling 2, Gdk/UnscaledDPI 96, Xft/DPI 192). Without one, the
// Xft.dpi resource in RESOURCE_MANAGER (xrdb) says it.
#pragma once
#include <vector>

struct TXSetting;

// What the desktop says of the screen's density; 0 for what it does not say.
struct TDesktopDensity {
  int WindowScaling = 0;    // Gdk/WindowScalingFactor
  double XSettingsDpi = 0;  // Gdk/UnscaledDPI where published, else Xft/DPI, in dpi
  double ResourceDpi = 0;   // the Xft.dpi resource
};

// The lowest and highest factors a screen is drawn at, and the step between them.
constexpr double MinScaleFactor = 1;
constexpr double MaxScaleFactor = 4;
constexpr double ScaleFactorStep = 0.125;

// The Xft.dpi resource in Resources (the RESOURCE_MANAGER text): 0 when Resources is null, has
// none, or only one that is no positive number. Malformed lines are skipped; the last definition
// wins, as in the resource database.
double DpiFromResources(const char* Resources);

// Takes into Density what the XSETTINGS list says of the scale: positive integers only (xfsettingsd
// publishes -1 for "not set").
void TakeXSettingsDensity(const std::vector<TXSetting>& Settings, TDesktopDensity& Density);

// The factor for Density: where XSETTINGS says a window scaling or a dpi, the scaling (1 when
// not said) times its dpi (96 when not said) / 96; else the resource's dpi / 96; else 1. Rounded
// to the nearest multiple of ScaleFactorStep (halves up) and kept within MinScaleFactor and
// MaxScaleFactor: a factor below 1 counts as 1.
double ScaleFactorFor(const TDesktopDensity& Density);

// The factor's whole part: floor(Factor), at least 1. 1.25 and 1.5 give 1; 2.25 gives 2. Forms
// paint at the factor itself; this is what is left of the whole scale the back end once enlarged
// by, for whoever asks (tests, diagnostics).
int WholeScaleFactor(double Factor);
