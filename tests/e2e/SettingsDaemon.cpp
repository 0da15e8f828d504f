/*
 * Runs XFCE's settings daemon for a test on a given X display, inside a D-Bus session and a
 * temporary home folder of its own. Start spawns a shell script under dbus-run-session, then polls
 * the X server until the daemon publishes the requested scaling, and last reads the bus address
 * the script left in a file. SetInteger needs that address, because its xfconf-query has to reach
 * the same session's settings store. Stop ends the processes and removes the folder; Start calls
 * it first, and the destructor calls it too.
 */
#include "SettingsDaemon.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "XServer.h"
#include "toolkit/display/x11/XSettings.h"

extern char** environ;

namespace {

constexpr auto StartTimeout = std::chrono::seconds(15);

// The daemon's environment: the test's, with the display, HOME, XDG folders and bus its own, no
// session manager and no accessibility bus (GTK would start one).
std::vector<std::string> Environment(const std::string& Display, const std::string& Root, const std::string& Bus) {
  std::vector<std::string> Env;
  for (char** E = environ; *E; ++E) {
    const std::string V = *E;
    // The names are matched as prefixes from position 0: "DISPLAY=" drops DISPLAY but keeps
    // WAYLAND_DISPLAY, while "XDG_", having no equals sign, drops every variable of that family.
    bool Own = false;
    for (const char* Name : {"DISPLAY=", "HOME=", "XDG_", "DBUS_SESSION_BUS_ADDRESS=", "SESSION_MANAGER=", "NO_AT_BRIDGE=",
                             "GTK_A11Y="})
      Own = Own || V.rfind(Name, 0) == 0;
    if (!Own) Env.push_back(V);
  }
  Env.push_back("DISPLAY=" + Display);
  Env.push_back("HOME=" + Root + "/home");
  Env.push_back("XDG_CONFIG_HOME=" + Root + "/home/.config");
  Env.push_back("XDG_CACHE_HOME=" + Root + "/home/.cache");
  Env.push_back("XDG_DATA_HOME=" + Root + "/home/.local/share");
  Env.push_back("XDG_STATE_HOME=" + Root + "/home/.local/state");
  Env.push_back("XDG_RUNTIME_DIR=" + Root + "/runtime");
  Env.push_back("NO_AT_BRIDGE=1");
  Env.push_back("GTK_A11Y=none");
  // Start passes no bus, since dbus-run-session sets the address for its children itself.
  if (!Bus.empty()) Env.push_back("DBUS_SESSION_BUS_ADDRESS=" + Bus);
  return Env;
}

// Gdk/WindowScalingFactor as the screen's settings manager publishes it; 0 without a manager or
// the setting.
int PublishedScaling(Display* D) {
  const Window Owner = XGetSelectionOwner(D, XInternAtom(D, "_XSETTINGS_S0", False));
  if (!Owner) return 0;
  const Atom Settings = XInternAtom(D, "_XSETTINGS_SETTINGS", False);
  Atom Type;
  int Format;
  unsigned long Items = 0, After;
  unsigned char* Data = nullptr;
  int Scaling = 0;
  // Format 8 makes Items a count of bytes, which is how ReadXSettings is given it.
  if (XGetWindowProperty(D, Owner, Settings, 0, 65536, False, Settings, &Type, &Format, &Items, &After, &Data) == Success &&
      Data && Format == 8) {
    std::vector<TXSetting> List;
    if (ReadXSettings(Data, Items, List))
      if (const TXSetting* S = FindXSetting(List, "Gdk/WindowScalingFactor"); S && S->Type == xsInteger) Scaling = S->Integer;
  }
  if (Data) XFree(Data);
  return Scaling;
}

// Xlib's default handler would exit the whole test process on such an error.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

TXfceSettingsDaemon::~TXfceSettingsDaemon() { Stop(); }

bool TXfceSettingsDaemon::Installed() {
  return TTestXServer::Installed("xfsettingsd") && TTestXServer::Installed("xfconf-query") &&
         TTestXServer::Installed("dbus-run-session");
}

bool TXfceSettingsDaemon::Start(const std::string& DisplayName, int WindowScaling, std::string& Error) {
  Stop();
  FDisplay = DisplayName;
  // mkdtemp replaces the six X's in place, so Template holds the real path afterwards.
  std::string Template = (std::filesystem::temp_directory_path() / "qx4410-xfsettingsd-XXXXXX").string();
  if (!mkdtemp(Template.data())) {
    Error = "cannot make a folder for xfsettingsd";
    return false;
  }
  FRoot = Template;
  std::error_code Ignored;
  for (const char* Sub : {"/home/.config", "/home/.cache", "/home/.local/share", "/home/.local/state", "/runtime"})
    std::filesystem::create_directories(FRoot + Sub, Ignored);
  chmod((FRoot + "/runtime").c_str(), 0700);
  // The bus's address is written where the test can read it; the scaling is stored before the
  // daemon reads its settings.
  const std::string Script =
      "printf %s \"$DBUS_SESSION_BUS_ADDRESS\" > \"$1/bus.part\" && mv \"$1/bus.part\" \"$1/bus\" && "
      "xfconf-query -c xsettings -p /Gdk/WindowScalingFactor -n -t int -s \"$2\" && "
      "exec xfsettingsd --disable-wm-check --sm-client-disable";
  // The arguments after Script become the shell's $0, $1 (the folder) and $2 (the scaling).
  FPid = SpawnQuietly({"dbus-run-session", "--", "sh", "-c", Script, "sh", FRoot, std::to_string(WindowScaling)},
               Environment(FDisplay, FRoot, ""));
  if (FPid <= 0) {
    Error = "cannot start dbus-run-session";
    return false;
  }
  Display* D = XOpenDisplay(FDisplay.c_str());
  if (!D) {
    Error = "cannot connect to " + FDisplay;
    Stop();
    return false;
  }
  auto Old = XSetErrorHandler(IgnoreErrors);  // the manager's window may go while it is read
  bool Published = false;
  // PublishedScaling also gives 0 when there is no manager, so the wait proves something only for
  // a nonzero WindowScaling.
  for (auto Deadline = std::chrono::steady_clock::now() + StartTimeout; !Published && std::chrono::steady_clock::now() < Deadline;) {
    Published = PublishedScaling(D) == WindowScaling;
    if (!Published) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  XSetErrorHandler(Old);
  XCloseDisplay(D);
  // The script writes this file before it starts the daemon, so it is complete once the scaling is
  // published. After a timeout it may be absent; FBusAddress then stays empty, as Stop left it.
  std::ifstream Bus(FRoot + "/bus");
  std::getline(Bus, FBusAddress);
  if (!Published || FBusAddress.empty()) {
    Error = "xfsettingsd did not publish the window scaling " + std::to_string(WindowScaling);
    Stop();
    return false;
  }
  return true;
}

bool TXfceSettingsDaemon::SetInteger(const std::string& Property, int Value) {
  if (FPid <= 0) return false;
  const pid_t Pid = SpawnQuietly({"xfconf-query", "-c", "xsettings", "-p", Property, "-n", "-t", "int", "-s", std::to_string(Value)},
                          Environment(FDisplay, FRoot, FBusAddress));
  int ExitStatus = 0;
  // True means that xfconf-query exited with 0, not that the daemon has published the value yet: a
  // caller has to wait for the effect.
  return Pid > 0 && waitpid(Pid, &ExitStatus, 0) == Pid && WIFEXITED(ExitStatus) && WEXITSTATUS(ExitStatus) == 0;
}

void TXfceSettingsDaemon::Stop() {
  // The bus, the daemon and what the bus started (xfconfd) are all in the group.
  EndChildGroup(FPid);
  // The folder goes after the processes that use it, and clearing FRoot lets a repeated Stop skip
  // the removal.
  if (!FRoot.empty()) {
    std::error_code Ignored;
    std::filesystem::remove_all(FRoot, Ignored);
    FRoot.clear();
  }
  FBusAddress.clear();
}
