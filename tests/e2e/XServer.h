// TTestXServer: a private X server (Xvfb) for one end-to-end test, optionally with a window
// manager (openbox, xfwm4 or metacity), a second connection to look at what the program under
// test did, and a way to run X tools (xdotool) against it. Everything it starts (the server,
// the manager and its D-Bus session, the program, the tools) runs in a desktop of its own: a
// HOME and XDG folders made for the test and removed after it, and no session bus of the user's,
// so that whatever a window manager saves stays out of the user's settings.
#pragma once
#include <X11/Xlib.h>
#include <sys/types.h>

#include <cstdint>

#include <string>
#include <vector>

// The window managers the program is tried under; Bare is a server without one.
enum class TWindowManager { Bare, Openbox, Xfwm4, Metacity };
// The manager's name as a test name: "BareServer", "Openbox", "Xfwm4", "Metacity".
const char* TestName(TWindowManager Manager);

// An X error handler that lets every error pass: windows of other clients (the window manager's
// frames) can vanish while a test walks the tree or reads their properties.
inline int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// The viewable window titled Title anywhere below Parent, 0 when there is none.
Window FindViewableBelow(Display* D, Window Parent, const std::string& Title);
// Starts Args (the first looked up on the PATH) in a process group of its own, so that whatever
// it starts in turn ends with it, with exactly Env as its environment and its output discarded;
// -1 when it could not be started.
pid_t SpawnQuietly(const std::vector<std::string>& Args, std::vector<std::string> Env);

class TTestXServer {
 public:
  TTestXServer() = default;
  ~TTestXServer();
  TTestXServer(const TTestXServer&) = delete;
  TTestXServer& operator=(const TTestXServer&) = delete;

  // Starts Xvfb on a display number it picks itself (1024x768, 24 bits, plus ServerArgs), then
  // the window manager, and returns once the manager frames windows; false with the reason in
  // Error when that is not possible (a manager that is not installed among them).
  bool Start(TWindowManager Manager, std::string& Error, const std::vector<std::string>& ServerArgs = {});
  // A bare server, or one with openbox.
  bool Start(bool WindowManager, std::string& Error, const std::vector<std::string>& ServerArgs = {}) {
    return Start(WindowManager ? TWindowManager::Openbox : TWindowManager::Bare, Error, ServerArgs);
  }
  // A command the next Start runs Xvfb through (its arguments before Xvfb's own), such as
  // {"unshare", "-r", "-i"} for a server in an IPC namespace of its own; none by default.
  void SetServerLauncher(std::vector<std::string> Launcher) { FLauncher = std::move(Launcher); }
  // Ends the server (and the window manager): the connections to it break.
  void Kill();
  // Starts Manager, replacing the one that runs (its --replace) or where none runs; true once
  // it frames windows, false with the reason in Error.
  bool StartWindowManager(TWindowManager Manager, bool Replace, std::string& Error);
  // Ends the window manager at once, as a crash would (SIGKILL).
  void CrashWindowManager();
  // Stops the window manager's processes (SIGSTOP) or lets them go on (SIGCONT), as a manager
  // too busy to read its requests for a while: what reaches it meanwhile waits, in order.
  // False without a manager.
  bool PauseWindowManager(bool Paused);
  // The window the running manager names on the root (_NET_SUPPORTING_WM_CHECK), 0 for none.
  Window ManagerCheckWindow() const;

  const std::string& Name() const { return FName; }
  bool HasWindowManager() const { return FWindowManagerPid > 0; }
  // The observer's own connection.
  Display* Peer() const { return FPeer; }

  // The viewable window titled Title anywhere in the tree (framed by the window manager or
  // not), 0 when there is none.
  Window FindViewable(const std::string& Title) const;
  // The same, waited for up to TimeoutMs; 0 when none came.
  Window WaitForViewable(const std::string& Title, int TimeoutMs = 10000) const;
  // What the close box of W's frame does: asks W's client to close it.
  void AskToClose(Window W) const;
  // Left, top, width and height of W's content on the screen.
  std::vector<int> ScreenArea(Window W) const;
  // The frame W's window manager keeps around it, as the manager publishes it
  // (_NET_FRAME_EXTENTS: left, right, top, bottom); empty while it has published none, and
  // on a bare server.
  std::vector<long> FrameExtents(Window W) const;
  // Left, top, width and height of the current desktop's work area (_NET_WORKAREA): the screen
  // less what panels keep for themselves; the whole screen where nobody publishes one.
  std::vector<int> WorkArea() const;
  // Where W's content lies once its window manager has maximised it: the work area less the
  // frame the manager keeps around W (which, depending on the manager's theme, need not be
  // none).
  std::vector<int> MaximisedArea(Window W) const;
  // The folder that holds the test's own desktop folders (home, config, cache, data, state,
  // runtime) while the server runs; empty before Start and after Kill.
  const std::string& DesktopFolder() const { return FDesktop; }

  // Starts the program under test with Args against this server; what it writes goes to the
  // test's own output. Kill ends it if it still runs. Returns its process id, -1 when not started.
  pid_t StartProgram(const std::vector<std::string>& Args = {});
  // Waits up to TimeoutMs for the program to end: its exit code, or -1 when it did not end or
  // did not exit normally.
  int WaitForProgramExit(int TimeoutMs = 10000);
  // Ends the program at once, if it still runs.
  void KillProgram();

  // Runs Program with Args against this server and returns its exit status (-1: not run).
  int Run(const std::vector<std::string>& Args) const;

  // The test process's environment for what it starts: DISPLAY names this server; HOME, the XDG
  // folders and the session bus are the test's own.
  std::vector<std::string> ChildEnvironment(const std::vector<std::string>& Extra = {}) const;

  // True when Program can be found on the PATH.
  static bool Installed(const std::string& Program);

 private:
  // Starts Args[0] in a process group of its own (so that whatever it starts in turn ends with
  // it), with this server as its display, in the test's own desktop folders, and Environment
  // added to the usual one.
  pid_t Spawn(const std::vector<std::string>& Args, const std::vector<std::string>& Environment = {}) const;
  // Makes the folders of the test's desktop under the temporary folder; false when it cannot.
  bool MakeDesktop(std::string& Error);

  std::string FDesktop;  // the root of the test's desktop folders, empty before Start
  bool StartWindowManager(TWindowManager Manager, bool Replace, std::string& Error, int64_t Deadline);

  std::vector<std::string> FLauncher;
  std::string FName;
  pid_t FServerPid = -1;
  pid_t FProgramPid = -1;
  pid_t FWindowManagerPid = -1;
  std::vector<pid_t> FFormerManagerPids;
  Display* FPeer = nullptr;
};
