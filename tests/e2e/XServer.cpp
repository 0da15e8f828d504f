#include "XServer.h"

#include <X11/Xatom.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include "ChildProcess.h"
#include "WindowProperty.h"

extern char** environ;

namespace {

// Waiting for the servers started here is bounded so that a broken installation fails the
// test instead of hanging it.
constexpr int StartTimeoutMs = 15000;


// How each window manager is started. Xfwm4 keeps its settings in xfconf, metacity in dconf
// (--no-composite writes "compositor none" there): each reaches them over a session bus of its
// own, whose services write into the test's own folders. Without one xfwm4 does not start.
// Neither the sessions nor the accessibility bus are wanted.
std::vector<std::string> ManagerCommand(TWindowManager Manager) {
  switch (Manager) {
    case TWindowManager::Openbox: return {"openbox", "--sm-disable"};
    case TWindowManager::Xfwm4: return {"dbus-run-session", "--", "xfwm4", "--compositor=off", "--sm-client-disable"};
    case TWindowManager::Metacity: return {"dbus-run-session", "--", "metacity", "--sm-disable", "--no-composite"};
    case TWindowManager::Bare: break;
  }
  return {};
}

const char* ManagerProgram(TWindowManager Manager) {
  switch (Manager) {
    case TWindowManager::Openbox: return "openbox";
    case TWindowManager::Xfwm4: return "xfwm4";
    case TWindowManager::Metacity: return "metacity";
    case TWindowManager::Bare: break;
  }
  return "";
}

// What the test's processes get of their own in place of the user's: the folders every
// freedesktop program keeps its settings, caches, data and sockets in, and the session bus and
// session manager, through which they would reach the user's. WAYLAND_DISPLAY is left out
// altogether: a program that finds a Wayland compositor goes there instead of this server.
constexpr const char* PrivateVariables[] = {"DISPLAY",        "HOME",           "XDG_CONFIG_HOME",
                                            "XDG_CACHE_HOME", "XDG_DATA_HOME",  "XDG_STATE_HOME",
                                            "XDG_RUNTIME_DIR", "DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER",
                                            "WAYLAND_DISPLAY"};

bool IsPrivate(const char* Entry) {
  for (const char* Name : PrivateVariables) {
    const size_t N = std::strlen(Name);
    if (std::strncmp(Entry, Name, N) == 0 && Entry[N] == '=') return true;
  }
  return false;
}

// Exactly Count cardinals, or nothing: a property still being written counts as none.
std::vector<long> CardinalProperty(Display* D, Window W, const char* Name, long Count) {
  std::vector<long> R = LongsProperty(D, W, Name, XA_CARDINAL, Count);
  if (R.size() != static_cast<size_t>(Count)) R.clear();
  return R;
}

}  // namespace

Window FindViewableBelow(Display* D, Window Parent, const std::string& Title) {
  Window Root, Up, *Children = nullptr;
  unsigned N = 0;
  if (!XQueryTree(D, Parent, &Root, &Up, &Children, &N)) return 0;
  Window Found = 0;
  for (unsigned I = 0; I < N && !Found; ++I) {
    char* Name = nullptr;
    XWindowAttributes A;
    if (XFetchName(D, Children[I], &Name) && Name) {
      if (Title == Name && XGetWindowAttributes(D, Children[I], &A) && A.map_state == IsViewable) Found = Children[I];
      XFree(Name);
    }
    if (!Found) Found = FindViewableBelow(D, Children[I], Title);
  }
  if (Children) XFree(Children);
  return Found;
}

const char* TestName(TWindowManager Manager) {
  switch (Manager) {
    case TWindowManager::Openbox: return "Openbox";
    case TWindowManager::Xfwm4: return "Xfwm4";
    case TWindowManager::Metacity: return "Metacity";
    case TWindowManager::Bare: break;
  }
  return "BareServer";
}

Window TTestXServer::FindViewable(const std::string& Title) const {
  return FPeer ? FindViewableBelow(FPeer, DefaultRootWindow(FPeer), Title) : 0;
}

Window TTestXServer::WaitForViewable(const std::string& Title, int TimeoutMs) const {
  for (const int64_t Deadline = MonotonicMs() + TimeoutMs;;) {
    if (Window W = FindViewable(Title)) return W;
    if (MonotonicMs() >= Deadline) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

void TTestXServer::AskToClose(Window W) const {
  if (!FPeer) return;
  XEvent E{};
  E.xclient.type = ClientMessage;
  E.xclient.window = W;
  E.xclient.message_type = XInternAtom(FPeer, "WM_PROTOCOLS", False);
  E.xclient.format = 32;
  E.xclient.data.l[0] = long(XInternAtom(FPeer, "WM_DELETE_WINDOW", False));
  E.xclient.data.l[1] = CurrentTime;
  XSendEvent(FPeer, W, False, NoEventMask, &E);
  XFlush(FPeer);
}

std::vector<int> TTestXServer::ScreenArea(Window W) const {
  XWindowAttributes A{};
  int X = 0, Y = 0;
  Window Child;
  if (FPeer) {
    XGetWindowAttributes(FPeer, W, &A);
    XTranslateCoordinates(FPeer, W, DefaultRootWindow(FPeer), 0, 0, &X, &Y, &Child);
  }
  return {X, Y, A.width, A.height};
}

std::vector<long> TTestXServer::FrameExtents(Window W) const { return CardinalProperty(FPeer, W, "_NET_FRAME_EXTENTS", 4); }

std::vector<int> TTestXServer::WorkArea() const {
  if (!FPeer) return {0, 0, 0, 0};
  const Window Root = DefaultRootWindow(FPeer);
  const std::vector<long> Desktop = CardinalProperty(FPeer, Root, "_NET_CURRENT_DESKTOP", 1);
  const long Current = Desktop.empty() ? 0 : Desktop[0];
  const std::vector<long> Areas = CardinalProperty(FPeer, Root, "_NET_WORKAREA", 4 * (Current + 1));
  if (Areas.empty()) return {0, 0, DisplayWidth(FPeer, DefaultScreen(FPeer)), DisplayHeight(FPeer, DefaultScreen(FPeer))};
  const long* A = Areas.data() + 4 * Current;
  return {int(A[0]), int(A[1]), int(A[2]), int(A[3])};
}

std::vector<int> TTestXServer::MaximisedArea(Window W) const {
  std::vector<int> Area = WorkArea();
  std::vector<long> E = FrameExtents(W);
  if (E.empty()) E.assign(4, 0);
  return {Area[0] + int(E[0]), Area[1] + int(E[2]), Area[2] - int(E[0] + E[1]), Area[3] - int(E[2] + E[3])};
}

pid_t TTestXServer::StartProgram(const std::vector<std::string>& Args) {
  KillProgram();
  FProgramPid = StartChild(SETUP_PROGRAM, Args, ChildEnvironment());
  return FProgramPid;
}

int TTestXServer::WaitForProgramExit(int TimeoutMs) { return WaitForChildExit(FProgramPid, TimeoutMs); }

void TTestXServer::KillProgram() { KillChild(FProgramPid); }

TTestXServer::~TTestXServer() { Kill(); }

void TTestXServer::Kill() {
  KillProgram();
  if (FPeer) {
    XCloseDisplay(FPeer);
    FPeer = nullptr;
  }
  EndChildGroup(FWindowManagerPid);
  // Those replaced have ended by themselves, or end now.
  for (pid_t& Pid : FFormerManagerPids) EndChildGroup(Pid);
  FFormerManagerPids.clear();
  EndChildGroup(FServerPid);
  if (!FDesktop.empty()) {
    std::error_code Ignored;
    std::filesystem::remove_all(FDesktop, Ignored);
    FDesktop.clear();
  }
}

bool TTestXServer::MakeDesktop(std::string& Error) {
  std::error_code Failed;
  if (!FDesktop.empty()) std::filesystem::remove_all(FDesktop, Failed);
  std::filesystem::path Temp = std::filesystem::temp_directory_path(Failed);
  if (Failed) Temp = "/tmp";
  std::string Root = (Temp / "setup-desktop-XXXXXX").string();
  if (!mkdtemp(Root.data())) {
    Error = "cannot make the test's desktop folders under " + Temp.string() + ": " + std::strerror(errno);
    return false;
  }
  FDesktop = Root;
  // The runtime folder holds sockets and must be the owner's alone, as the XDG rules ask.
  for (const char* Folder : {"home", "config", "cache", "data", "state", "runtime"})
    if (mkdir((Root + "/" + Folder).c_str(), 0700) != 0) {
      Error = "cannot make " + Root + "/" + Folder + ": " + std::strerror(errno);
      return false;
    }
  return true;
}

std::vector<std::string> TTestXServer::ChildEnvironment(const std::vector<std::string>& Extra) const {
  std::vector<std::string> Env;
  for (char** E = environ; *E; ++E)
    if (!IsPrivate(*E)) Env.push_back(*E);
  if (!FName.empty()) Env.push_back("DISPLAY=" + FName);
  if (!FDesktop.empty()) {
    Env.push_back("HOME=" + FDesktop + "/home");
    Env.push_back("XDG_CONFIG_HOME=" + FDesktop + "/config");
    Env.push_back("XDG_CACHE_HOME=" + FDesktop + "/cache");
    Env.push_back("XDG_DATA_HOME=" + FDesktop + "/data");
    Env.push_back("XDG_STATE_HOME=" + FDesktop + "/state");
    Env.push_back("XDG_RUNTIME_DIR=" + FDesktop + "/runtime");
  }
  Env.insert(Env.end(), Extra.begin(), Extra.end());
  return Env;
}

bool TTestXServer::Installed(const std::string& Program) {
  const char* Path = std::getenv("PATH");
  std::string P = Path ? Path : "/usr/bin:/bin";
  size_t Start = 0;
  while (Start <= P.size()) {
    size_t End = P.find(':', Start);
    if (End == std::string::npos) End = P.size();
    std::string Candidate = P.substr(Start, End - Start) + "/" + Program;
    if (access(Candidate.c_str(), X_OK) == 0) return true;
    Start = End + 1;
  }
  return false;
}

pid_t SpawnQuietly(const std::vector<std::string>& Args, std::vector<std::string> Env) {
  std::vector<char*> Argv;
  for (const std::string& A : Args) Argv.push_back(const_cast<char*>(A.c_str()));
  Argv.push_back(nullptr);
  std::vector<char*> Envp;
  for (std::string& E : Env) Envp.push_back(E.data());
  Envp.push_back(nullptr);

  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  // The tools' chatter would clutter the test output.
  posix_spawn_file_actions_addopen(&Actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&Actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t Attributes;
  posix_spawnattr_init(&Attributes);
  posix_spawnattr_setflags(&Attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&Attributes, 0);
  pid_t Pid = -1;
  if (posix_spawnp(&Pid, Argv[0], &Actions, &Attributes, Argv.data(), Envp.data()) != 0) Pid = -1;
  posix_spawnattr_destroy(&Attributes);
  posix_spawn_file_actions_destroy(&Actions);
  return Pid;
}

pid_t TTestXServer::Spawn(const std::vector<std::string>& Args, const std::vector<std::string>& Environment) const {
  return SpawnQuietly(Args, ChildEnvironment(Environment));
}

bool TTestXServer::Start(TWindowManager Manager, std::string& Error, const std::vector<std::string>& ServerArgs) {
  if (!Installed("Xvfb")) {
    Error = "Xvfb is not installed";
    return false;
  }
  const std::vector<std::string> ManagerArgs = ManagerCommand(Manager);
  for (const std::string& Program : ManagerArgs) {
    if (Program == "--") continue;
    if (!Installed(Program)) {
      Error = Program + " is not installed";
      return false;
    }
    if (Program == ManagerProgram(Manager)) break;
  }
  if (!MakeDesktop(Error)) {
    Kill();
    return false;
  }
  // Xvfb picks a free display number and writes it to the pipe once it accepts connections:
  // tests running side by side never collide. The pipe's write end is inherited by Xvfb.
  int Pipe[2];
  if (pipe(Pipe) != 0) {
    Error = "cannot create a pipe";
    return false;
  }
  fcntl(Pipe[0], F_SETFD, FD_CLOEXEC);
  std::vector<std::string> Command = {"Xvfb", "-displayfd", std::to_string(Pipe[1]), "-screen", "0", "1024x768x24",
                                      "-nolisten", "tcp", "-noreset"};
  Command.insert(Command.end(), ServerArgs.begin(), ServerArgs.end());
  Command.insert(Command.begin(), FLauncher.begin(), FLauncher.end());
  FServerPid = Spawn(Command);
  close(Pipe[1]);
  std::string Number;
  int64_t Deadline = MonotonicMs() + StartTimeoutMs;
  while (FServerPid > 0 && MonotonicMs() < Deadline) {
    pollfd P{Pipe[0], POLLIN, 0};
    if (poll(&P, 1, 200) <= 0) continue;
    char C;
    ssize_t N = read(Pipe[0], &C, 1);
    if (N <= 0 || C == '\n') break;
    Number += C;
  }
  close(Pipe[0]);
  if (Number.empty()) {
    Error = "Xvfb did not start";
    Kill();
    return false;
  }
  FName = ":" + Number;
  FPeer = XOpenDisplay(FName.c_str());
  if (!FPeer) {
    Error = "cannot connect to Xvfb at " + FName;
    Kill();
    return false;
  }
  // The first key a test sends through XTest moves the core keyboard over to XTest's own
  // device, and every client that reads the keyboard with XKB hears of a new keyboard: a window
  // manager then drops the grabs of its key bindings and takes them again, and a binding pressed
  // right then (openbox's Alt+F4) reaches the focused window instead. A key of no consequence,
  // pressed before anyone else is connected, has the switch over with.
  if (Installed("xdotool") && Run({"xdotool", "key", "Shift_L"}) != 0) {
    Error = "xdotool cannot send keys to " + FName;
    Kill();
    return false;
  }
  if (Manager == TWindowManager::Bare) return true;
  if (StartWindowManager(Manager, false, Error, Deadline)) return true;
  Kill();
  return false;
}

bool TTestXServer::StartWindowManager(TWindowManager Manager, bool Replace, std::string& Error) {
  return StartWindowManager(Manager, Replace, Error, MonotonicMs() + StartTimeoutMs);
}

bool TTestXServer::StartWindowManager(TWindowManager Manager, bool Replace, std::string& Error, int64_t Deadline) {
  std::vector<std::string> ManagerArgs = ManagerCommand(Manager);
  if (ManagerArgs.empty() || !FPeer) return false;
  if (Replace) ManagerArgs.push_back("--replace");
  const Window OldCheck = ManagerCheckWindow();
  if (FWindowManagerPid > 0) FFormerManagerPids.push_back(FWindowManagerPid);
  FWindowManagerPid = Spawn(ManagerArgs, {"NO_AT_BRIDGE=1"});
  // A manager names its check window before it is done starting (openbox loses map requests
  // sent in between): it is ready once it has framed a probe window of ours, mapped again until
  // it does. One that replaces another first takes over the check.
  while (Replace && ManagerCheckWindow() == OldCheck && MonotonicMs() < Deadline) usleep(20000);
  Window Probe = XCreateSimpleWindow(FPeer, DefaultRootWindow(FPeer), 0, 0, 10, 10, 0, 0, 0);
  bool Managed = false;
  while (!Managed && MonotonicMs() < Deadline) {
    XMapWindow(FPeer, Probe);
    XSync(FPeer, False);
    for (int I = 0; I < 10 && !Managed; ++I) {
      Window Root, Parent, *Children = nullptr;
      unsigned Count = 0;
      if (XQueryTree(FPeer, Probe, &Root, &Parent, &Children, &Count)) Managed = Parent != Root;
      if (Children) XFree(Children);
      XWindowAttributes A;
      Managed = Managed && XGetWindowAttributes(FPeer, Probe, &A) && A.map_state == IsViewable;
      if (!Managed) usleep(20000);
    }
  }
  XDestroyWindow(FPeer, Probe);
  XSync(FPeer, False);
  if (Managed) return true;
  Error = std::string(ManagerProgram(Manager)) + " did not start";
  return false;
}

void TTestXServer::CrashWindowManager() {
  if (FWindowManagerPid <= 0) return;
  KillChildGroup(FWindowManagerPid);
  if (FPeer) XSync(FPeer, False);
}

bool TTestXServer::PauseWindowManager(bool Paused) {
  return FWindowManagerPid > 0 && kill(-FWindowManagerPid, Paused ? SIGSTOP : SIGCONT) == 0;
}

Window TTestXServer::ManagerCheckWindow() const {
  if (!FPeer) return 0;
  Atom Type;
  int Format;
  unsigned long Items = 0, After;
  unsigned char* Data = nullptr;
  Window W = 0;
  if (XGetWindowProperty(FPeer, DefaultRootWindow(FPeer), XInternAtom(FPeer, "_NET_SUPPORTING_WM_CHECK", False), 0, 1,
                         False, XA_WINDOW, &Type, &Format, &Items, &After, &Data) == Success &&
      Data && Format == 32 && Items == 1)
    W = Window(*reinterpret_cast<long*>(Data));
  if (Data) XFree(Data);
  return W;
}

int TTestXServer::Run(const std::vector<std::string>& Args) const {
  pid_t Pid = Spawn(Args);
  if (Pid <= 0) return -1;
  int WaitStatus = 0;
  if (waitpid(Pid, &WaitStatus, 0) != Pid) return -1;
  return WIFEXITED(WaitStatus) ? WEXITSTATUS(WaitStatus) : -1;
}
