// The end-to-end tests leave the desktop they run on as they found it. Window managers save
// settings as they start and as windows are maximised (xfwm4 its xfconf channels, metacity its
// dconf keys, openbox its log), and would do so into the HOME, XDG folders and session bus they
// inherit: the test's desktop gives them folders and a bus of their own. Here the test process
// itself runs in a made-up user's desktop (HOME, XDG folders, a session bus with that user's
// dconf behind it); each manager runs with the program, maximises and restores its window, and
// ends, and the user's folders must be byte for byte what they were.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "DesktopFixture.h"

namespace {

namespace fs = std::filesystem;

// Every entry under Root: its kind, and for a file its contents (which give its size too).
std::map<std::string, std::string> Tree(const fs::path& Root) {
  std::map<std::string, std::string> Entries;
  std::error_code Failed;
  for (auto It = fs::recursive_directory_iterator(Root, Failed); !Failed && It != fs::recursive_directory_iterator();
       It.increment(Failed)) {
    const std::string Name = fs::relative(It->path(), Root).string();
    if (It->is_symlink()) {
      Entries[Name] = "link to " + fs::read_symlink(It->path()).string();
    } else if (It->is_directory()) {
      Entries[Name] = "folder";
    } else if (It->is_regular_file()) {
      std::ifstream In(It->path(), std::ios::binary);
      Entries[Name] = "file: " + std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    } else {
      Entries[Name] = "other";  // a socket or pipe
    }
  }
  return Entries;
}

// What changed between two trees, one line per entry.
std::string Changes(const std::map<std::string, std::string>& Before, const std::map<std::string, std::string>& After) {
  std::ostringstream Out;
  for (const auto& [Name, What] : After)
    if (!Before.count(Name)) Out << "  new: " << Name << "\n";
    else if (Before.at(Name) != What) Out << "  changed: " << Name << "\n";
  for (const auto& [Name, What] : Before)
    if (!After.count(Name)) Out << "  gone: " << Name << "\n";
  return Out.str();
}

// The variables through which a program finds its user's settings, kept to be put back.
const char* const UserVariables[] = {"HOME",           "XDG_CONFIG_HOME", "XDG_CACHE_HOME",          "XDG_DATA_HOME",
                                     "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "DBUS_SESSION_BUS_ADDRESS"};

class UserSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    XSetErrorHandler(IgnoreXErrors);
    if (!TTestXServer::Installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    for (const char* Name : UserVariables)
      if (const char* Value = std::getenv(Name)) Saved[Name] = Value;
      else Saved[Name] = std::nullopt;
    std::string Root = (fs::temp_directory_path() / "setup-user-XXXXXX").string();
    ASSERT_NE(mkdtemp(Root.data()), nullptr);
    User = Root;
    // A user who has a desktop already: some settings of their own.
    fs::create_directories(User / "home/.config/openbox");
    fs::create_directories(User / "home/.cache");
    fs::create_directories(User / "home/.local/share");
    ASSERT_EQ(mkdir((User / "runtime").c_str(), 0700), 0);
    std::ofstream(User / "home/.profile") << "export EDITOR=vi\n";
    std::ofstream(User / "home/.config/openbox/rc.xml") << "<openbox_config/>\n";
    setenv("HOME", (User / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (User / "home/.config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (User / "home/.cache").c_str(), 1);
    setenv("XDG_DATA_HOME", (User / "home/.local/share").c_str(), 1);
    unsetenv("XDG_STATE_HOME");
    setenv("XDG_RUNTIME_DIR", (User / "runtime").c_str(), 1);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    StartUserBus();
  }

  void TearDown() override {
    if (BusPid > 0) kill(BusPid, SIGTERM);
    for (const auto& [Name, Value] : Saved)
      if (Value) setenv(Name.c_str(), Value->c_str(), 1);
      else unsetenv(Name.c_str());
    if (!User.empty()) {
      std::error_code Ignored;
      fs::remove_all(User, Ignored);
    }
  }

  // The user's session bus, as a desktop session has one: whatever reached it would write the
  // user's dconf settings.
  void StartUserBus() {
    if (!TTestXServer::Installed("dbus-daemon")) return;
    FILE* P = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r");
    if (!P) return;
    char Address[512] = {}, Pid[32] = {};
    if (fgets(Address, sizeof Address, P) && fgets(Pid, sizeof Pid, P)) {
      std::string A = Address;
      if (!A.empty() && A.back() == '\n') A.pop_back();
      setenv("DBUS_SESSION_BUS_ADDRESS", A.c_str(), 1);
      BusPid = std::atoi(Pid);
    }
    pclose(P);
  }

  fs::path User;
  pid_t BusPid = -1;
  std::map<std::string, std::optional<std::string>> Saved;
};

TEST_F(UserSettingsTest, TheWindowManagersLeaveTheUsersFoldersAsTheyWere) {
  const auto Before = Tree(User);
  int Tried = 0;
  for (TWindowManager Manager : {TWindowManager::Openbox, TWindowManager::Xfwm4, TWindowManager::Metacity}) {
    SCOPED_TRACE(TestName(Manager));
    TTestXServer Server;
    std::string Error;
    if (!Server.Start(Manager, Error)) {
      if (Error.find("not installed") != std::string::npos) continue;
      FAIL() << Error;
    }
    ++Tried;
    ASSERT_GT(Server.StartProgram(), 0);
    Display* D = Server.Peer();
    const Window Main = Server.WaitForViewable("Setup");
    ASSERT_NE(Main, 0u);
    // Restored and maximised again, as the user would from the frame's button.
    AskWindowManagerToMaximize(D, Main, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    AskWindowManagerToMaximize(D, Main, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The managers do save settings, into the test's own folders (six made for it), which go
    // with the server.
    const fs::path Own = Server.DesktopFolder();
    // (xfwm4's xfconf writes its files only as it ends, but makes its folders at once.)
    EXPECT_GT(Tree(Own).size(), 6u) << "the manager wrote nothing besides the six folders made for it: the test shows nothing";
    Server.Kill();
    EXPECT_FALSE(fs::exists(Own)) << "the test's own folders were left behind";
    EXPECT_EQ(Changes(Before, Tree(User)), "") << "the user's folders changed";
  }
  if (!Tried) GTEST_SKIP() << "no window manager is installed";
}

}  // namespace
