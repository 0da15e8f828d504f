/*
 * Keeps the scale factor in step with two sources held in one density record: the XSETTINGS
 * manager's settings and the root's resource database. Start fills the record and works out the
 * first factor; after that, Take picks from an event's window and atom which source to read again,
 * and Update derives the factor from the whole record. Each read first clears its own fields, so a
 * source that has gone stops counting while the other's values stay.
 */
#include "toolkit/display/x11/X11DesktopScale.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <string>
#include <vector>

#include "toolkit/display/x11/XSettings.h"

void TX11DesktopScale::Start(Display* Dpy, const char* Resources) {
  FDpy = Dpy;
  FRoot = DefaultRootWindow(Dpy);
  std::string Selection = "_XSETTINGS_S" + std::to_string(DefaultScreen(Dpy));
  char* Names[] = {Selection.data(), const_cast<char*>("_XSETTINGS_SETTINGS"), const_cast<char*>("MANAGER")};
  Atom Atoms[3] = {};
  // On failure FSelection stays 0, which makes Take decline every event, and the factor stays 1.
  if (!XInternAtoms(Dpy, Names, 3, False, Atoms)) return;
  FSelection = Atoms[0];
  FSettings = Atoms[1];
  FManagerMessage = Atoms[2];
  FDensity.ResourceDpi = DpiFromResources(Resources);
  FindManager();
  FFactor = ScaleFactorFor(FDensity);
}

void TX11DesktopScale::FindManager() {
  FManager = XGetSelectionOwner(FDpy, FSelection);
  // A manager gone between the question and this request costs a BadWindow, which the back end
  // ignores; its successor announces itself with a MANAGER message.
  if (FManager) XSelectInput(FDpy, FManager, PropertyChangeMask | StructureNotifyMask);
  // Read only once the watch is requested, so a later change arrives as an event. Without an owner
  // this still runs, to clear the old manager's values.
  ReadSettings();
}

void TX11DesktopScale::ReadSettings() {
  FDensity.WindowScaling = 0;
  FDensity.XSettingsDpi = 0;
  if (!FManager) return;
  Atom Type = 0;
  int Format = 0;
  unsigned long Items = 0, After = 0;
  unsigned char* Data = nullptr;
  // The length counts 32-bit units, hence the division by 4.
  if (XGetWindowProperty(FDpy, FManager, FSettings, 0, MaxSettingsBytes / 4, False, FSettings, &Type, &Format, &Items,
                         &After, &Data) != Success)
    return;
  std::vector<TXSetting> Settings;
  // More than we read is no list we can read: its end is missing.
  if (Data && Type == FSettings && Format == 8 && After == 0 && ReadXSettings(Data, Items, Settings))
    TakeXSettingsDensity(Settings, FDensity);
  if (Data) XFree(Data);
}

void TX11DesktopScale::ReadResources() {
  FDensity.ResourceDpi = 0;
  Atom Type = 0;
  int Format = 0;
  unsigned long Items = 0, After = 0;
  unsigned char* Data = nullptr;
  if (XGetWindowProperty(FDpy, FRoot, XA_RESOURCE_MANAGER, 0, MaxResourceBytes / 4, False, XA_STRING, &Type, &Format,
                         &Items, &After, &Data) != Success)
    return;
  if (Data && Type == XA_STRING && Format == 8) {
    // Cut "Xft.dpi: 192\nXft.an" keeps its first 13 characters; with no newline, npos + 1 wraps to
    // 0 and nothing is kept.
    std::string Text(reinterpret_cast<const char*>(Data), Items);
    // Of a database longer than we read, the last line may be cut short: it is left out.
    if (After > 0) Text.erase(std::min(Text.size(), Text.rfind('\n') + 1));
    FDensity.ResourceDpi = DpiFromResources(Text.c_str());
  }
  if (Data) XFree(Data);
}

void TX11DesktopScale::Update(bool& Changed) {
  const double Old = FFactor;
  FFactor = ScaleFactorFor(FDensity);
  Changed = FFactor != Old;
}

bool TX11DesktopScale::Take(const XEvent& E, bool& Changed) {
  Changed = false;
  if (!FDpy || !FSelection) return false;
  const Window Id = E.xany.window;
  if (Id == FRoot) {
    if (E.type == PropertyNotify && E.xproperty.atom == XA_RESOURCE_MANAGER) {
      ReadResources();
    } else if (E.type == ClientMessage && E.xclient.message_type == FManagerMessage && E.xclient.format == 32 &&
               Atom(E.xclient.data.l[1]) == FSelection) {
      FindManager();
    } else {
      // Left to the caller, which has its own uses for root events.
      return false;
    }
    Update(Changed);
    return true;
  }
  if (!FManager || Id != FManager) return false;
  // Other events of the manager's window read nothing again but still count as taken.
  if (E.type == PropertyNotify && E.xproperty.atom == FSettings) ReadSettings();
  else if (E.type == DestroyNotify && E.xdestroywindow.window == FManager) FindManager();
  Update(Changed);
  return true;
}
