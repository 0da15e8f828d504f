#include "WaylandCompositor.h"

#include <dirent.h>
#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "ChildProcess.h"
#include "XServer.h"

extern char** environ;

namespace {

// Waiting for the compositor is bounded, so that a broken installation fails the test instead of
// hanging it.
constexpr int StartTimeoutMs = 15000;
// The user sway runs as when the tests run as root: nobody.
constexpr uid_t NobodyId = 65534;

bool Listening(const std::string& Path) {
  if (Path.empty() || Path.size() >= sizeof(sockaddr_un::sun_path)) return false;
  int Fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (Fd < 0) return false;
  sockaddr_un A{};
  A.sun_family = AF_UNIX;
  std::strcpy(A.sun_path, Path.c_str());
  const bool Ok = connect(Fd, reinterpret_cast<sockaddr*>(&A), sizeof A) == 0;
  close(Fd);
  return Ok;
}

// The first entry of Folder whose name starts with Prefix and does not end in ".lock".
std::string FindEntry(const std::string& Folder, const std::string& Prefix) {
  std::string Found;
  if (DIR* D = opendir(Folder.c_str())) {
    while (dirent* E = readdir(D)) {
      std::string Name = E->d_name;
      if (Name.rfind(Prefix, 0) == 0 && (Name.size() < 5 || Name.compare(Name.size() - 5, 5, ".lock") != 0)) {
        Found = Folder + "/" + Name;
        break;
      }
    }
    closedir(D);
  }
  return Found;
}

void RemoveTree(const std::string& Path) {
  if (Path.empty()) return;
  if (DIR* D = opendir(Path.c_str())) {
    while (dirent* E = readdir(D)) {
      std::string Name = E->d_name;
      if (Name == "." || Name == "..") continue;
      std::string Full = Path + "/" + Name;
      struct stat S;
      if (lstat(Full.c_str(), &S) == 0 && S.st_mode & S_IFDIR && !S_ISLNK(S.st_mode)) RemoveTree(Full);
      else unlink(Full.c_str());
    }
    closedir(D);
  }
  rmdir(Path.c_str());
}

}  // namespace

const char* TestName(TCompositorKind Kind) {
  switch (Kind) {
    case TCompositorKind::Weston: return "Weston";
    case TCompositorKind::Sway: return "Sway";
    case TCompositorKind::KWin: return "KWin";
    case TCompositorKind::WestonOnX11: return "WestonOnX11";
  }
  return "";
}

namespace {
bool IsWeston(TCompositorKind Kind) { return Kind == TCompositorKind::Weston || Kind == TCompositorKind::WestonOnX11; }
}  // namespace

TTestCompositor::TTestCompositor() = default;
TTestCompositor::~TTestCompositor() { Kill(); }

std::string TTestCompositor::Missing(TCompositorKind Kind) {
  std::vector<std::string> Needed =
      Kind == TCompositorKind::Weston ? std::vector<std::string>{"weston", "weston-screenshooter"}
      : Kind == TCompositorKind::Sway ? std::vector<std::string>{"sway", "swaymsg", "wtype", "grim", "setpriv"}
      : Kind == TCompositorKind::KWin
          ? std::vector<std::string>{"kwin_wayland", "dbus-run-session", "setpriv"}
          : std::vector<std::string>{"weston", "weston-screenshooter", "weston-debug", "Xvfb", "xdotool"};
  for (const std::string& P : Needed)
    if (!TTestXServer::Installed(P)) return P;
  return "";
}

std::vector<std::string> TTestCompositor::Environment() const {
  std::vector<std::string> Env;
  for (char** E = environ; *E; ++E) {
    std::string V = *E;
    bool Ours = false;
    for (const char* Name : {"DISPLAY=", "WAYLAND_DISPLAY=", "XDG_RUNTIME_DIR=", "HOME=", "SWAYSOCK=",
                             "XDG_CONFIG_HOME=", "XDG_DATA_HOME=", "XDG_CACHE_HOME=", "XDG_STATE_HOME=", "WAYLAND_DEBUG=",
                             "DBUS_SESSION_BUS_ADDRESS=", "SESSION_MANAGER="})
      if (V.rfind(Name, 0) == 0) Ours = true;
    if (!Ours) Env.push_back(V);
  }
  Env.push_back("XDG_RUNTIME_DIR=" + FRuntimeDir);
  Env.push_back("HOME=" + FFolder + "/home");
  Env.push_back("XDG_CONFIG_HOME=" + FFolder + "/home/.config");
  Env.push_back("XDG_DATA_HOME=" + FFolder + "/home/.local/share");
  Env.push_back("XDG_CACHE_HOME=" + FFolder + "/home/.cache");
  Env.push_back("XDG_STATE_HOME=" + FFolder + "/home/.local/state");
  if (!FSocket.empty()) Env.push_back("WAYLAND_DISPLAY=" + FSocket);
  if (!FSwaySocket.empty()) Env.push_back("SWAYSOCK=" + FSwaySocket);
  return Env;
}

pid_t TTestCompositor::Spawn(const std::vector<std::string>& Args, bool AsCompositorUser, std::string* Output) const {
  std::vector<std::string> Command;
  if (AsCompositorUser && FUid != getuid()) {
    Command = {"setpriv", "--reuid=" + std::to_string(FUid), "--regid=" + std::to_string(FGid), "--clear-groups"};
  }
  Command.insert(Command.end(), Args.begin(), Args.end());
  std::vector<char*> Argv;
  for (std::string& A : Command) Argv.push_back(A.data());
  Argv.push_back(nullptr);
  std::vector<std::string> Env = Environment();
  // Weston's X11 back end alone sees an X server; the program never does.
  if (FKind == TCompositorKind::WestonOnX11 && AsCompositorUser && FXServer) Env.push_back("DISPLAY=" + FXServer->Name());
  if (FKind == TCompositorKind::Sway && AsCompositorUser) {
    Env.push_back("WLR_BACKENDS=headless");
    Env.push_back("WLR_LIBINPUT_NO_DEVICES=1");
    Env.push_back("WLR_RENDERER=pixman");
  }
  std::vector<char*> Envp;
  for (std::string& E : Env) Envp.push_back(E.data());
  Envp.push_back(nullptr);

  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  const std::string OutFile = FFolder + "/tool-output";
  posix_spawn_file_actions_addopen(&Actions, 1, Output ? OutFile.c_str() : "/dev/null", O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&Actions, 2, "/dev/null", O_WRONLY, 0);
  // Tools write their files (screenshots) into the compositor's folder.
  posix_spawn_file_actions_addchdir_np(&Actions, FFolder.c_str());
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

bool TTestCompositor::Start(TCompositorKind Kind, std::string& Error, int Width, int Height, double Scale) {
  Kill();
  FKind = Kind;
  if (std::string M = Missing(Kind); !M.empty()) {
    Error = M + " is not installed";
    return false;
  }
  char Template[] = "/tmp/qx4410-wayland-XXXXXX";
  if (!mkdtemp(Template)) {
    Error = "cannot make a folder for the compositor";
    return false;
  }
  FFolder = Template;
  chmod(FFolder.c_str(), 0755);
  FRuntimeDir = FFolder + "/runtime";
  FUid = getuid();
  FGid = getgid();
  if (!IsWeston(Kind) && FUid == 0) FUid = FGid = NobodyId;
  for (const std::string& D : {FRuntimeDir, FFolder + "/home", FFolder + "/home/.config", FFolder + "/home/.local",
                               FFolder + "/home/.local/share", FFolder + "/home/.local/state", FFolder + "/home/.cache"}) {
    mkdir(D.c_str(), 0700);
    if (chown(D.c_str(), FUid, FGid) != 0) {
      Error = "cannot give the compositor its folders";
      return false;
    }
  }
  std::vector<std::string> Command;
  if (Kind == TCompositorKind::WestonOnX11) {
    // One output at the X screen's top-left; the screen is larger, so that the X pointer can
    // leave weston's window: weston moves its own pointer by the X pointer's motion, and sets
    // it to where the X pointer is only as that comes into the window.
    FXServer = std::make_unique<TTestXServer>();
    const std::string Screen = std::to_string(Width + OffScreenMargin) + "x" + std::to_string(Height + OffScreenMargin) + "x24";
    if (!FXServer->Start(false, Error, {"-screen", "0", Screen})) return false;
    Command = {"weston", "--backend=x11-backend.so", "--use-pixman", "--socket=wayland-test", "--debug",
               "--idle-time=0", "--width=" + std::to_string(Width), "--height=" + std::to_string(Height)};
  } else if (Kind == TCompositorKind::Weston) {
    Command = {"weston", "--backend=headless-backend.so", "--use-pixman", "--socket=wayland-test", "--debug",
               // Weston's headless output is sized in logical pixels.
               "--idle-time=0", "--width=" + std::to_string(int(Width / Scale)),
               "--height=" + std::to_string(int(Height / Scale)), "--scale=" + std::to_string(int(Scale))};
  } else if (Kind == TCompositorKind::KWin) {
    // Debian gives kwin_wayland a file capability (to raise its limits); where the tests run
    // without it in their bounding set (a container), the kernel refuses to start the file at
    // all. A copy of it in the compositor's folder carries no capability and runs the same.
    const std::string Copy = FFolder + "/kwin_wayland";
    {
      std::ifstream In("/usr/bin/kwin_wayland", std::ios::binary);
      std::ofstream Out(Copy, std::ios::binary);
      Out << In.rdbuf();
    }
    chmod(Copy.c_str(), 0755);
    char Size[64];
    std::snprintf(Size, sizeof Size, "%g", Scale);
    // Its virtual output is sized in logical pixels. No lock screen, global shortcuts or
    // activities: nothing of a session beyond the compositor.
    Command = {"dbus-run-session", "--", Copy, "--virtual", "--socket", "wayland-test",
               "--width", std::to_string(int(Width / Scale + 0.5)), "--height", std::to_string(int(Height / Scale + 0.5)),
               "--scale", Size, "--no-lockscreen", "--no-global-shortcuts", "--no-kactivities"};
  } else {
    const std::string Config = FFolder + "/home/.config/sway-config";
    std::ofstream(Config) << "output HEADLESS-1 resolution " << Width << "x" << Height << "\n"
                          << "default_border none\n"
                          << "focus_follows_mouse no\n"
                          << FSwayConfig;
    if (chown(Config.c_str(), FUid, FGid) != 0) {
      Error = "cannot give the compositor its configuration";
      return false;
    }
    Command = {"sway", "-c", Config};
  }
  FCompositorPid = Spawn(Command, true);
  if (FCompositorPid <= 0) {
    Error = std::string("cannot start ") + Command[0];
    return false;
  }
  for (const int64_t Deadline = MonotonicMs() + StartTimeoutMs;;) {
    if (Kind != TCompositorKind::Sway) {
      if (Listening(FRuntimeDir + "/wayland-test")) FSocket = FRuntimeDir + "/wayland-test";
    } else {
      std::string Socket = FindEntry(FRuntimeDir, "wayland-"), Ipc = FindEntry(FRuntimeDir, "sway-ipc.");
      if (Listening(Socket) && Listening(Ipc)) {
        FSocket = Socket;
        FSwaySocket = Ipc;
      }
    }
    // Weston's shell draws its background and panel through a client of its own, and keeps a
    // window maximised before the panel came clear of nothing: it is ready once both are drawn.
    if (!FSocket.empty() && IsWeston(Kind)) {
      TPicture Shot = Screenshot();
      if (Shot.Width == Width && Shot.At(Width / 2, Height / 2) != 0 && Shot.At(Width - 1, 0) != 0) break;
    } else if (!FSocket.empty()) {
      break;
    }
    if (!ChildRunning(FCompositorPid)) {
      Error = std::string(Command[0]) + " ended at start";
      return false;
    }
    if (MonotonicMs() >= Deadline) {
      Error = std::string(Command[0]) + " did not start listening";
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The keyboard: on a server without a window manager nobody gives weston's window the X
  // focus, and weston takes keys only while it has it.
  if (Kind == TCompositorKind::WestonOnX11 &&
      RunOnX({"xdotool", "search", "--class", "^Weston Compositor$", "windowfocus"}) != 0) {
    Error = "cannot give weston's window the X keyboard focus";
    return false;
  }
  return true;
}

// A compositor that does not end on its own within a few seconds is ended.
void TTestCompositor::StopCompositor() { EndChildGroup(FCompositorPid, 5000); }

int TTestCompositor::RunOnX(const std::vector<std::string>& Args) const { return FXServer ? FXServer->Run(Args) : -1; }

void TTestCompositor::Kill() {
  KillProgram();
  StopCompositor();
  if (FXServer) FXServer->Kill();
  FXServer.reset();
  RemoveTree(FFolder);
  FFolder.clear();
  FSocket.clear();
  FSwaySocket.clear();
}

pid_t TTestCompositor::StartProgram(const std::vector<std::string>& Args) { return StartProgram(Args, false); }

pid_t TTestCompositor::StartProgramLoggingProtocol(const std::vector<std::string>& Args) { return StartProgram(Args, true); }

std::string TTestCompositor::ProtocolLog() const {
  std::ifstream In(FFolder + "/protocol-log");
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

pid_t TTestCompositor::StartProgram(const std::vector<std::string>& Args, bool LogProtocol) {
  KillProgram();
  std::vector<std::string> Env = Environment();
  if (!LogProtocol) {
    FProgramPid = StartChild(SETUP_PROGRAM, Args, Env);
    return FProgramPid;
  }
  Env.push_back("WAYLAND_DEBUG=1");
  // Its standard error goes to the log: a shell points it at the file and becomes the program.
  std::vector<std::string> Shell{"-c", "log=$1; shift; exec \"$@\" 2>\"$log\"", "sh", FFolder + "/protocol-log",
                                 SETUP_PROGRAM};
  Shell.insert(Shell.end(), Args.begin(), Args.end());
  FProgramPid = StartChild("/bin/sh", Shell, Env);
  return FProgramPid;
}

int TTestCompositor::WaitForProgramExit(int TimeoutMs) { return WaitForChildExit(FProgramPid, TimeoutMs); }

bool TTestCompositor::ProgramRunning() { return ChildRunning(FProgramPid); }

void TTestCompositor::KillProgram() { KillChild(FProgramPid); }

int TTestCompositor::Run(const std::vector<std::string>& Args, std::string* Output) const {
  pid_t Pid = Spawn(Args, false, Output);
  if (Pid <= 0) return -1;
  int ExitStatus = 0;
  waitpid(Pid, &ExitStatus, 0);
  if (Output) {
    std::ifstream In(FFolder + "/tool-output");
    Output->assign(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
  }
  return WIFEXITED(ExitStatus) ? WEXITSTATUS(ExitStatus) : -1;
}

TTestCompositor::TPicture TTestCompositor::Screenshot() const {
  TPicture P;
  // KWin lets only its own session's programs take screenshots (through D-Bus).
  if (FKind == TCompositorKind::KWin) return P;
  const std::string Shots = FFolder;
  // The screenshooter names its file after the time; the folder holds no other.
  for (std::string Old; !(Old = FindEntry(Shots, "wayland-screenshot")).empty();) unlink(Old.c_str());
  const std::vector<std::string> Shooter = IsWeston(FKind)
                                               ? std::vector<std::string>{"weston-screenshooter"}
                                               : std::vector<std::string>{"grim", "wayland-screenshot.png"};
  if (Run(Shooter) != 0) return P;
  const std::string File = FindEntry(Shots, "wayland-screenshot");
  if (File.empty()) return P;
  png_image Image{};
  Image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&Image, File.c_str())) return P;
  // Weston's picture carries the unused byte of what clients sent as alpha; only colour counts.
  Image.format = PNG_FORMAT_BGRA;
  std::vector<uint32_t> Pixels(size_t(Image.width) * Image.height);
  if (!png_image_finish_read(&Image, nullptr, Pixels.data(), 0, nullptr)) return P;
  unlink(File.c_str());
  for (uint32_t& Px : Pixels) Px &= 0xFFFFFF;
  P.Width = int(Image.width);
  P.Height = int(Image.height);
  P.Pixels = std::move(Pixels);
  return P;
}

std::string TTestCompositor::Tree() const {
  std::string Out;
  if (FKind == TCompositorKind::Sway) Run({"swaymsg", "-r", "-t", "get_tree"}, &Out);
  else if (IsWeston(FKind)) Run({"weston-debug", "scene-graph"}, &Out);
  return Out;
}
