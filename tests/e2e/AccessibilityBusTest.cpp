// The real program where the accessibility bus cannot be had: no session bus at all, a session
// bus that takes the connection and never answers, an accessibility bus (named by
// AT_SPI_BUS_ADDRESS) that never answers; and sd-bus's library missing, or without sd-bus. In
// each the program connects where it can, starts, shows its first frame and the help window
// after it, takes input and closes when asked, as it does without any bus; nothing waits for an
// answer. libsystemd is loaded only where there is a bus to try, and says it is missing only
// there.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ProgramRun.h"
#include "XServer.h"

namespace {

// What the program finds when it loads libsystemd.so.0.
enum class TLibrary {
  System,        // Debian's
  Missing,       // nothing loadable: an empty file of that name comes first on the library path
  WithoutSdBus,  // a library of that name without sd-bus's functions
};

struct TBusCase {
  const char* Name;
  bool SilentSession;        // the session bus's address is a socket that never answers
  bool SilentAccessibility;  // AT_SPI_BUS_ADDRESS names a socket that never answers
  TLibrary Library;
  bool Loaded;       // libsystemd is in the program's memory once it runs
  const char* Said;  // what standard error says, after "qx4410-setup: "; empty for nothing
};

// Whether the process maps a file whose name holds Name.
bool Maps(pid_t Pid, const std::string& Name) {
  std::ifstream In("/proc/" + std::to_string(Pid) + "/maps");
  for (std::string Line; std::getline(In, Line);)
    if (Line.find(Name) != std::string::npos) return true;
  return false;
}

// A socket that takes connections (the kernel queues them) and never reads or writes a byte.
class TSilentSocket {
 public:
  explicit TSilentSocket(const std::string& Path) : FPath(Path) {
    FFd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_un A{};
    A.sun_family = AF_UNIX;
    Path.copy(A.sun_path, sizeof A.sun_path - 1);
    if (FFd < 0 || bind(FFd, reinterpret_cast<sockaddr*>(&A), sizeof A) != 0 || listen(FFd, 8) != 0) {
      if (FFd >= 0) close(FFd);
      FFd = -1;
    }
  }
  TSilentSocket(const TSilentSocket&) = delete;
  TSilentSocket& operator=(const TSilentSocket&) = delete;
  ~TSilentSocket() {
    if (FAccepted >= 0) close(FAccepted);
    if (FFd >= 0) close(FFd);
    unlink(FPath.c_str());
  }
  bool Ok() const { return FFd >= 0; }
  std::string Address() const { return "unix:path=" + FPath; }
  // Whether a client has connected: takes the connection (and keeps it open, silent).
  bool Connected() {
    const int C = accept(FFd, nullptr, nullptr);
    if (C < 0) return false;
    FAccepted = C;
    return true;
  }

 private:
  std::string FPath;
  int FFd = -1;
  int FAccepted = -1;
};

class AccessibilityBusTest : public ::testing::TestWithParam<TBusCase> {
 protected:
  void SetUp() override {
    if (!TTestXServer::Installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    char Template[] = "/tmp/qx4410-bus-XXXXXX";
    ASSERT_TRUE(mkdtemp(Template));
    Dir = Template;
    std::string Error;
    ASSERT_TRUE(Server.Start(TWindowManager::Bare, Error)) << Error;
  }
  void TearDown() override {
    Program.Kill();
    Server.Kill();
    std::filesystem::remove_all(Dir);
  }
  // The folder the library path starts with, holding what the case has for libsystemd.so.0.
  std::string LibraryFolder(TLibrary Library) {
    if (Library == TLibrary::WithoutSdBus) return SETUP_LIBSYSTEMD_WITHOUT_SD_BUS_DIR;
    std::filesystem::create_directory(Dir + "/lib");
    std::ofstream(Dir + "/lib/libsystemd.so.0").flush();
    return Dir + "/lib";
  }
  // The pointer over the main window and a key, so that the loop has input to serve.
  void GiveInput(Window Main) {
    const std::vector<int> Area = Server.ScreenArea(Main);
    ASSERT_EQ(Area.size(), 4u);
    for (int Step = 1; Step <= 4; ++Step)
      Server.Run({"xdotool", "mousemove", "--sync", std::to_string(Area[0] + Area[2] * Step / 5),
                  std::to_string(Area[1] + Area[3] * Step / 5)});
    Server.Run({"xdotool", "key", "Tab"});
    usleep(300 * 1000);
  }
  TTestXServer Server;
  TProgramRun Program;
  std::string Dir;
};

TEST_P(AccessibilityBusTest, TheProgramStartsAndRunsAsWithoutABus) {
  const TBusCase& C = GetParam();
  // The program runs in the test's own desktop, whose runtime folder holds no session bus; in
  // the silent case the bus's socket there takes connections and never answers.
  TSilentSocket Accessibility(Dir + "/a11y");
  std::unique_ptr<TSilentSocket> Session;
  if (C.SilentSession) Session = std::make_unique<TSilentSocket>(Server.DesktopFolder() + "/runtime/bus");
  ASSERT_TRUE(Accessibility.Ok() && (!Session || Session->Ok()));
  TProgramRun::TOptions O;
  O.DisplayName = Server.Name();
  O.BaseEnvironment = Server.ChildEnvironment();
  // An empty address names no bus.
  O.Environment.push_back("AT_SPI_BUS_ADDRESS=" + (C.SilentAccessibility ? Accessibility.Address() : std::string()));
  if (C.Library != TLibrary::System) O.Environment.push_back("LD_LIBRARY_PATH=" + LibraryFolder(C.Library));
  ASSERT_TRUE(Program.Start(O));
  const Window Main = Server.WaitForViewable("Setup");
  ASSERT_NE(Main, 0u) << "no main window: " << Program.Errors();
  // The help window comes once the main window's first frame is on the screen.
  EXPECT_NE(Server.WaitForViewable("Instructions for Settings utility"), 0u) << "no first frame";
  GiveInput(Main);
  // Without a usable library nothing is tried.
  const bool Usable = C.Library == TLibrary::System;
  if (C.SilentSession) {
    EXPECT_EQ(Session->Connected(), Usable) << "the session bus";
  }
  if (C.SilentAccessibility) {
    EXPECT_EQ(Accessibility.Connected(), Usable) << "the named bus";
  }
  EXPECT_EQ(Maps(Program.Pid(), "libsystemd"), C.Loaded);
  // The loop runs: the close box ends the program as usual.
  Server.AskToClose(Main);
  ASSERT_TRUE(Program.WaitForEnd(10000)) << "the close box did not end it";
  EXPECT_TRUE(Program.Exited() && Program.ExitCode() == 0) << Program.Ending();
  const std::string& Said = Program.Errors();
  if (!*C.Said) {
    EXPECT_EQ(Said, "");
  } else {
    EXPECT_EQ(Said.rfind(std::string("qx4410-setup: ") + C.Said, 0), 0u) << Said;
    EXPECT_EQ(std::count(Said.begin(), Said.end(), '\n'), 1) << "one line: " << Said;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Buses, AccessibilityBusTest,
    ::testing::Values(TBusCase{"NoSessionBus", false, false, TLibrary::System, false, ""},
                      TBusCase{"SilentSessionBus", true, false, TLibrary::System, true, ""},
                      TBusCase{"SilentAccessibilityBus", false, true, TLibrary::System, true, ""},
                      TBusCase{"NoBusAndNoLibrary", false, false, TLibrary::Missing, false, ""},
                      TBusCase{"SilentSessionBusAndNoLibrary", true, false, TLibrary::Missing, false,
                               "screen readers cannot be served: "},
                      TBusCase{"SilentAccessibilityBusAndALibraryWithoutSdBus", false, true, TLibrary::WithoutSdBus,
                               false,
                               "screen readers cannot be served: libsystemd.so.0 lacks sd_bus_add_fallback_vtable"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
