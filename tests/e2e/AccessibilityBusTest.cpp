// The real program where the accessibility bus cannot be had: no session bus at all, a session
// bus that takes the connection and never answers, an accessibility bus (named by
// AT_SPI_BUS_ADDRESS) that never answers. In each the program connects where it can, starts,
// shows its first frame and the help window after it, and closes when asked, as it does
// without any bus; nothing waits for an answer.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "XServer.h"

namespace {

struct TBusCase {
  const char* Name;
  bool SilentSession;       // the session bus's address is a socket that never answers
  bool SilentAccessibility;  // AT_SPI_BUS_ADDRESS names a socket that never answers
};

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
    Server.KillProgram();
    std::filesystem::remove_all(Dir);
  }
  TTestXServer Server;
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
  if (C.SilentAccessibility) {
    setenv("AT_SPI_BUS_ADDRESS", Accessibility.Address().c_str(), 1);
  } else {
    unsetenv("AT_SPI_BUS_ADDRESS");
  }
  ASSERT_GT(Server.StartProgram(), 0);
  const Window Main = Server.WaitForViewable("Setup");
  ASSERT_NE(Main, 0u) << "no main window";
  // The help window comes once the main window's first frame is on the screen.
  EXPECT_NE(Server.WaitForViewable("Instructions for Settings utility"), 0u) << "no first frame";
  if (C.SilentSession) {
    EXPECT_TRUE(Session->Connected()) << "the program did not try the session bus";
  }
  if (C.SilentAccessibility) {
    EXPECT_TRUE(Accessibility.Connected()) << "the program did not try the named bus";
  }
  // The loop runs: the close box ends the program as usual.
  Server.AskToClose(Main);
  EXPECT_EQ(Server.WaitForProgramExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Buses, AccessibilityBusTest,
                         ::testing::Values(TBusCase{"NoSessionBus", false, false},
                                           TBusCase{"SilentSessionBus", true, false},
                                           TBusCase{"SilentAccessibilityBus", false, true}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
