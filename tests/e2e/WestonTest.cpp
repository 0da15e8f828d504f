// The real program on XWayland under Weston (headless), the stand-in for a Wayland desktop,
// whose X window manager is Weston's own. That manager takes a utility window for a popup that
// its client places alone (a tooltip, a list that drops down) and lets the user neither move nor
// size it: a popup of ours must come as a normal window owned by the main window there.
//
// The move and the size themselves cannot be driven here: Weston's shell starts them only for a
// pointer of its own seat, which the headless back end does not have, and XWayland 22 crashes
// on a synthetic button without one. The keyboard is enough to start the tour.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "DesktopFixture.h"
#include "XServer.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// Starts Args in a process group of its own with Environment replacing those variables.
pid_t SpawnWith(const std::vector<std::string>& Args, const std::vector<std::string>& Environment) {
  std::vector<std::string> Env;
  for (char** E = environ; *E; ++E) {
    const std::string V = *E;
    const std::string Name = V.substr(0, V.find('='));
    bool Replaced = Name == "WAYLAND_DISPLAY";
    for (const std::string& N : Environment) Replaced |= N.compare(0, Name.size() + 1, Name + "=") == 0;
    if (!Replaced) Env.push_back(V);
  }
  Env.insert(Env.end(), Environment.begin(), Environment.end());
  std::vector<char*> Argv, Envp;
  for (const std::string& A : Args) Argv.push_back(const_cast<char*>(A.c_str()));
  Argv.push_back(nullptr);
  for (std::string& E : Env) Envp.push_back(E.data());
  Envp.push_back(nullptr);
  posix_spawnattr_t Attributes;
  posix_spawnattr_init(&Attributes);
  posix_spawnattr_setflags(&Attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&Attributes, 0);
  pid_t Pid = -1;
  if (posix_spawnp(&Pid, Argv[0], nullptr, &Attributes, Argv.data(), Envp.data()) != 0) Pid = -1;
  posix_spawnattr_destroy(&Attributes);
  return Pid;
}

std::vector<Atom> Atoms(Display* D, Window W, const char* Property) {
  const std::vector<long> Items = LongsProperty(D, W, Property, XA_ATOM, 64);
  return std::vector<Atom>(Items.begin(), Items.end());
}

class WestonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TTestXServer::Installed("weston") || !TTestXServer::Installed("Xwayland") || !TTestXServer::Installed("xdotool"))
      GTEST_SKIP() << "weston, Xwayland or xdotool missing";
    XSetErrorHandler(IgnoreXErrors);
    char Template[] = "/tmp/qx4410-weston-XXXXXX";
    ASSERT_NE(mkdtemp(Template), nullptr);
    FDir = Template;
    // The compositor gets a home and runtime folder of its own.
    for (const char* Sub : {"/run", "/home", "/config"}) ASSERT_EQ(mkdir((FDir + Sub).c_str(), 0700), 0);
    FEnv = {"XDG_RUNTIME_DIR=" + FDir + "/run", "HOME=" + FDir + "/home", "XDG_CONFIG_HOME=" + FDir + "/config"};
    FWeston = SpawnWith({"weston", "--backend=headless-backend.so", "--xwayland", "--socket=qx4410-test",
                         "--width=1280", "--height=800", "--log=" + FDir + "/weston.log"},
                        FEnv);
    ASSERT_GT(FWeston, 0);
    // Weston says which X display its XWayland listens on; XWayland starts at the first client.
    const std::regex Listening("xserver listening on display (:[0-9]+)");
    ASSERT_TRUE(WaitUntil([&] {
      std::ifstream Log(FDir + "/weston.log");
      std::stringstream Text;
      Text << Log.rdbuf();
      std::smatch M;
      const std::string S = Text.str();
      if (!std::regex_search(S, M, Listening)) return false;
      FName = M[1];
      return true;
    })) << "Weston started no XWayland";
    ASSERT_TRUE(WaitUntil([&] { return (FPeer = XOpenDisplay(FName.c_str())) != nullptr; })) << "XWayland did not come";
  }
  void TearDown() override {
    EndChildGroup(FProgram);
    if (FPeer) XCloseDisplay(FPeer);
    EndChildGroup(FWeston);
    if (!FDir.empty()) std::filesystem::remove_all(FDir);
  }
  int Xdotool(std::vector<std::string> Args) {
    Args.insert(Args.begin(), "xdotool");
    std::vector<std::string> Env = FEnv;
    Env.push_back("DISPLAY=" + FName);
    pid_t Pid = SpawnWith(Args, Env);
    int ExitStatus = 0;
    if (Pid <= 0 || waitpid(Pid, &ExitStatus, 0) != Pid) return -1;
    return WIFEXITED(ExitStatus) ? WEXITSTATUS(ExitStatus) : -1;
  }
  Window WaitForWindow(const std::string& Title) {
    Window W = 0;
    WaitUntil([&] { return (W = FindViewableBelow(FPeer, DefaultRootWindow(FPeer), Title)) != 0; });
    return W;
  }

  std::string FDir, FName;
  std::vector<std::string> FEnv;
  pid_t FWeston = -1, FProgram = -1;
  Display* FPeer = nullptr;
};

TEST_F(WestonTest, APopupIsANormalWindowOwnedByTheMainWindow) {
  std::vector<std::string> Env = FEnv;
  Env.push_back("DISPLAY=" + FName);
  FProgram = SpawnWith({SETUP_PROGRAM}, Env);
  ASSERT_GT(FProgram, 0);
  Window Main = WaitForWindow("Setup");
  ASSERT_NE(Main, 0u);
  Window Help = WaitForWindow("Instructions for Settings utility");
  ASSERT_NE(Help, 0u);
  ASSERT_EQ(Xdotool({"windowactivate", std::to_string(Help)}), 0);
  std::this_thread::sleep_for(300ms);
  ASSERT_EQ(Xdotool({"key", "Return"}), 0);
  Window Popup = WaitForWindow("DC Power");
  ASSERT_NE(Popup, 0u) << "the tour opened no popup";
  const std::vector<Atom> Types = Atoms(FPeer, Popup, "_NET_WM_WINDOW_TYPE");
  ASSERT_FALSE(Types.empty());
  // The manager reads the first type only.
  EXPECT_EQ(Types.front(), XInternAtom(FPeer, "_NET_WM_WINDOW_TYPE_NORMAL", False))
      << "Weston's window manager lets the user neither move nor size a utility window";
  Window Owner = 0;
  EXPECT_TRUE(XGetTransientForHint(FPeer, Popup, &Owner));
  EXPECT_EQ(Owner, Main) << "the popup is not owned by the main window";
}

}  // namespace
