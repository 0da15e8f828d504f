// TXfceSettingsDaemon: XFCE's settings daemon (xfsettingsd, from xfce4-settings) on a test's X
// server, as an XFCE session runs it: on a D-Bus session of its own (dbus-run-session), with its
// settings in xfconf, set by xfconf-query on that bus. It gets a HOME and XDG folders of its own,
// made for it and removed with it, so nothing of the user's desktop is read or changed.
#pragma once
#include <sys/types.h>

#include <string>

class TXfceSettingsDaemon {
 public:
  TXfceSettingsDaemon() = default;
  ~TXfceSettingsDaemon();
  TXfceSettingsDaemon(const TXfceSettingsDaemon&) = delete;
  TXfceSettingsDaemon& operator=(const TXfceSettingsDaemon&) = delete;

  // Whether xfsettingsd, xfconf-query and dbus-run-session are installed.
  static bool Installed();
  // Starts the daemon against DisplayName with Gdk/WindowScalingFactor set to WindowScaling
  // (stored before it starts, as a session's saved settings are) and returns once the daemon
  // owns the screen's XSETTINGS selection; false with the reason in Error.
  bool Start(const std::string& DisplayName, int WindowScaling, std::string& Error);
  // Sets an integer property of the xsettings channel ("/Gdk/WindowScalingFactor", "/Xft/DPI")
  // as the settings dialog does; the daemon publishes it. False when xfconf-query failed.
  bool SetInteger(const std::string& Property, int Value);
  // Ends the daemon and its bus, and removes its folders.
  void Stop();

 private:
  std::string FDisplay;
  std::string FRoot;     // the folder that holds the daemon's HOME, XDG folders and bus address
  std::string FBusAddress;
  pid_t FPid = -1;       // dbus-run-session, leading the process group of the bus and the daemon
};
