// TTestXServer: a private X server (Xvfb) for one end-to-end test, optionally with a window
// manager (openbox), a second connection to look at what the program under test did, and a
// way to run X tools (xdotool) against it.
#pragma once
#include <X11/Xlib.h>
#include <sys/types.h>

#include <string>
#include <vector>

class TTestXServer {
 public:
  TTestXServer() = default;
  ~TTestXServer();
  TTestXServer(const TTestXServer&) = delete;
  TTestXServer& operator=(const TTestXServer&) = delete;

  // Starts Xvfb on a display number it picks itself (1024x768, 24 bits, plus ServerArgs), then
  // openbox when WindowManager; false with the reason in Error when that is not possible.
  bool Start(bool WindowManager, std::string& Error, const std::vector<std::string>& ServerArgs = {});
  // Ends the server (and the window manager): the connections to it break.
  void Kill();

  const std::string& Name() const { return FName; }
  bool HasWindowManager() const { return FWindowManagerPid > 0; }
  // The observer's own connection.
  Display* Peer() const { return FPeer; }

  // Runs Program with Args against this server and returns its exit status (-1: not run).
  int Run(const std::vector<std::string>& Args) const;

  // True when Program can be found on the PATH.
  static bool Installed(const std::string& Program);

 private:
  pid_t Spawn(const std::vector<std::string>& Args) const;

  std::string FName;
  pid_t FServerPid = -1;
  pid_t FWindowManagerPid = -1;
  Display* FPeer = nullptr;
};
