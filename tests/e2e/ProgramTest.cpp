// The real program on a real X server: it opens its maximised "Setup" window, and File, Exit
// (keyboard or mouse) and the window manager's close request each end it with exit code 0.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "XServer.h"

namespace {

using namespace std::chrono_literals;

// Windows of other clients (the window manager's frames) can vanish while the tree is walked.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

class ProgramTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    XSetErrorHandler(IgnoreXErrors);
    if (!TTestXServer::Installed("Xvfb") || !TTestXServer::Installed("xdotool")) GTEST_SKIP() << "Xvfb or xdotool missing";
    std::string Error;
    ASSERT_TRUE(Server.Start(GetParam(), Error)) << Error;
  }
  void TearDown() override {
    if (Pid > 0) {
      kill(Pid, SIGKILL);
      waitpid(Pid, nullptr, 0);
    }
  }

  void StartProgram() {
    Pid = fork();
    if (Pid == 0) {
      setenv("DISPLAY", Server.Name().c_str(), 1);
      execl(SETUP_PROGRAM, SETUP_PROGRAM, nullptr);
      _exit(127);
    }
    ASSERT_GT(Pid, 0);
  }

  // The viewable window titled Title, waited for up to 10 s.
  Window WaitForWindow(const std::string& Title) {
    Display* D = Server.Peer();
    for (auto Deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < Deadline;) {
      if (Window W = Find(D, DefaultRootWindow(D), Title)) return W;
      std::this_thread::sleep_for(50ms);
    }
    return 0;
  }
  Window WaitForSetupWindow() { return WaitForWindow("Setup"); }

  Window Find(Display* D, Window Parent, const std::string& Title) {
    Window Root, Up, *Children = nullptr;
    unsigned N = 0;
    if (!XQueryTree(D, Parent, &Root, &Up, &Children, &N)) return 0;
    Window Found = 0;
    for (unsigned I = 0; I < N && !Found; ++I) {
      char* Name = nullptr;
      XWindowAttributes A;
      if (XFetchName(D, Children[I], &Name) && Name) {
        if (Title == Name && XGetWindowAttributes(D, Children[I], &A) && A.map_state == IsViewable)
          Found = Children[I];
        XFree(Name);
      }
      if (!Found) Found = Find(D, Children[I], Title);
    }
    if (Children) XFree(Children);
    return Found;
  }

  // Waits up to 10 s for the program to end; its exit code, or -1.
  int WaitForExit() {
    for (auto Deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < Deadline;) {
      int ExitStatus = 0;
      if (waitpid(Pid, &ExitStatus, WNOHANG) == Pid) {
        Pid = -1;
        return WIFEXITED(ExitStatus) ? WEXITSTATUS(ExitStatus) : -1;
      }
      std::this_thread::sleep_for(50ms);
    }
    return -1;
  }

  // Screen position of a point of the window's content.
  std::pair<int, int> OnScreen(Window W, int X, int Y) {
    Display* D = Server.Peer();
    int RX = 0, RY = 0;
    Window Child;
    XTranslateCoordinates(D, W, DefaultRootWindow(D), X, Y, &RX, &RY, &Child);
    return {RX, RY};
  }

  int Xdotool(std::vector<std::string> Args) {
    Args.insert(Args.begin(), "xdotool");
    return Server.Run(Args);
  }

  TTestXServer Server;
  pid_t Pid = -1;
};

TEST_P(ProgramTest, OpensMaximisedAndFileExitFromTheKeyboardEndsIt) {
  StartProgram();
  Window W = WaitForSetupWindow();
  ASSERT_NE(W, 0u) << "no window titled Setup";
  XWindowAttributes A;
  ASSERT_TRUE(XGetWindowAttributes(Server.Peer(), W, &A));
  // The surface (menu bar and client area) spans the screen's width.
  EXPECT_GE(A.width, 1024 - 8);
  EXPECT_GE(A.height, 768 - 80);
  std::this_thread::sleep_for(300ms);
  Xdotool({"windowfocus", "--sync", std::to_string(W)});
  Xdotool({"key", "--window", std::to_string(W), "alt+f"});
  std::this_thread::sleep_for(200ms);
  Xdotool({"key", "--window", std::to_string(W), "e"});
  EXPECT_EQ(WaitForExit(), 0);
}

TEST_P(ProgramTest, FileExitWithTheMouseEndsIt) {
  StartProgram();
  Window W = WaitForSetupWindow();
  ASSERT_NE(W, 0u);
  std::this_thread::sleep_for(300ms);
  auto [FX, FY] = OnScreen(W, 14, 9);  // "File" on the menu bar
  Xdotool({"mousemove", "--sync", std::to_string(FX), std::to_string(FY), "click", "1"});
  std::this_thread::sleep_for(300ms);
  Xdotool({"mousemove", "--sync", std::to_string(FX + 10), std::to_string(FY + 19), "click", "1"});  // "Exit"
  EXPECT_EQ(WaitForExit(), 0);
}

TEST_P(ProgramTest, TheCloseRequestEndsItLikeFileExit) {
  StartProgram();
  Window W = WaitForSetupWindow();
  ASSERT_NE(W, 0u);
  std::this_thread::sleep_for(300ms);
  Display* D = Server.Peer();
  XEvent E{};
  E.xclient.type = ClientMessage;
  E.xclient.window = W;
  E.xclient.message_type = XInternAtom(D, "WM_PROTOCOLS", False);
  E.xclient.format = 32;
  E.xclient.data.l[0] = long(XInternAtom(D, "WM_DELETE_WINDOW", False));
  E.xclient.data.l[1] = CurrentTime;
  XSendEvent(D, W, False, NoEventMask, &E);
  XFlush(D);
  EXPECT_EQ(WaitForExit(), 0);
}

// Choosing an Options entry with the mouse opens its popup; Next walks the whole group and
// wraps around to the first entry.
TEST_P(ProgramTest, OptionsEntryOpensAPopupAndNextWalksTheGroup) {
  StartProgram();
  Window W = WaitForSetupWindow();
  ASSERT_NE(W, 0u);
  std::this_thread::sleep_for(500ms);
  auto [OX, OY] = OnScreen(W, 55, 9);  // "Options" on the menu bar, after "File"
  Xdotool({"mousemove", "--sync", std::to_string(OX), std::to_string(OY), "click", "1"});
  std::this_thread::sleep_for(300ms);
  Xdotool({"mousemove", "--sync", std::to_string(OX), std::to_string(OY + 19), "click", "1"});  // first entry
  const std::vector<std::string> Group{"USB Upstream", "DC Power", "Power LED", "USB Downstream",
                                       "Downstream Power LEDs", "Port Fault LEDs", "External LEDs", "USB Upstream"};
  for (size_t I = 0; I < Group.size(); ++I) {
    Window P = WaitForWindow(Group[I]);
    ASSERT_NE(P, 0u) << "no popup " << Group[I];
    if (I + 1 == Group.size()) break;
    XWindowAttributes A;
    ASSERT_TRUE(XGetWindowAttributes(Server.Peer(), P, &A));
    auto [NX, NY] = OnScreen(P, A.width / 2, A.height - 32);  // the Next button
    Xdotool({"mousemove", "--sync", std::to_string(NX), std::to_string(NY), "click", "1"});
    std::this_thread::sleep_for(200ms);
  }
}

INSTANTIATE_TEST_SUITE_P(Desktop, ProgramTest, ::testing::Values(false, true),
                         [](const auto& Info) { return Info.param ? "Openbox" : "BareServer"; });

TEST(ProgramWithoutDisplay, SaysSoOnOneLineAndExitsWithOne) {
  std::string Command = std::string("DISPLAY=:987 ") + SETUP_PROGRAM + " 2>&1";
  FILE* P = popen(Command.c_str(), "r");
  ASSERT_NE(P, nullptr);
  std::string Out;
  char Buf[256];
  while (size_t N = fread(Buf, 1, sizeof Buf, P)) Out.append(Buf, N);
  int ExitStatus = pclose(P);
  EXPECT_EQ(WEXITSTATUS(ExitStatus), 1);
  EXPECT_NE(Out.find("qx4410-setup: "), std::string::npos) << Out;
  EXPECT_EQ(std::count(Out.begin(), Out.end(), '\n'), 1) << Out;
}

}  // namespace
