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
#include <utility>
#include <vector>

#include "IconProperty.h"
#include "XServer.h"

namespace {

using namespace std::chrono_literals;

class ProgramTest : public ::testing::TestWithParam<TWindowManager> {
 protected:
  void SetUp() override {
    XSetErrorHandler(IgnoreXErrors);
    if (!TTestXServer::Installed("Xvfb") || !TTestXServer::Installed("xdotool")) GTEST_SKIP() << "Xvfb or xdotool missing";
    std::string Error;
    ASSERT_TRUE(Server.Start(GetParam(), Error)) << Error;
  }
  void StartProgram() { ASSERT_GT(Server.StartProgram(), 0); }

  Window WaitForWindow(const std::string& Title) { return Server.WaitForViewable(Title); }
  Window WaitForSetupWindow() { return WaitForWindow("Setup"); }

  // The program's start-up ends with the help window, which comes up shortly after the main
  // window and takes the keyboard; input meant for the main window waits until it is there.
  // Returns the main window, maximised.
  Window WaitForStartUp() {
    Window W = WaitForSetupWindow();
    if (!W) return 0;
    WaitForMaximised(W);
    return WaitForWindow("Instructions for Settings utility") ? W : 0;
  }

  // The drop-down menu on screen: the topmost viewable override-redirect window, waited for up
  // to 10 s as WaitForWindow waits for titled windows; 0 when none came.
  Window WaitForDropDown() {
    Display* D = Server.Peer();
    for (auto Deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < Deadline;) {
      Window Root, Up, *Children = nullptr;
      unsigned N = 0;
      Window Found = 0;
      if (XQueryTree(D, DefaultRootWindow(D), &Root, &Up, &Children, &N)) {
        for (unsigned I = N; I-- > 0 && !Found;) {
          XWindowAttributes A;
          if (XGetWindowAttributes(D, Children[I], &A) && A.override_redirect && A.map_state == IsViewable)
            Found = Children[I];
        }
        if (Children) XFree(Children);
      }
      if (Found) return Found;
      std::this_thread::sleep_for(20ms);
    }
    return 0;
  }

  // The window's attributes once its content spans the work area's width and reaches its
  // bottom, less the frame the window manager keeps (none on a bare server, where the program
  // maximises the window itself below the caption row it keeps). Waited for up to 10 s; the
  // last attributes read when it never did.
  XWindowAttributes WaitForMaximised(Window W) {
    Display* D = Server.Peer();
    XWindowAttributes A{};
    for (auto Deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < Deadline;) {
      const std::vector<int> Maximised = Server.MaximisedArea(W);
      auto [X, Y] = OnScreen(W, 0, 0);
      if (XGetWindowAttributes(D, W, &A) && X == Maximised[0] && A.width == Maximised[2] &&
          Y + A.height == Maximised[1] + Maximised[3])
        return A;
      std::this_thread::sleep_for(20ms);
    }
    return A;
  }

  void ClickAt(int X, int Y) {
    Xdotool({"mousemove", "--sync", std::to_string(X), std::to_string(Y), "click", "1"});
  }

  // Where the drop-down's entry Index of Count lies, at the middle of its share of the height.
  std::pair<int, int> Entry(Window DropDown, int Index, int Count) {
    XWindowAttributes A;
    XGetWindowAttributes(Server.Peer(), DropDown, &A);
    return OnScreen(DropDown, A.width / 2, A.height * (2 * Index + 1) / (2 * Count));
  }

  // Opens the menu bar's heading under the point X of the bar (window coordinates) with a click
  // and returns its drop-down.
  Window OpenHeadingAt(Window W, int X) {
    auto [BX, BY] = OnScreen(W, X, BarMiddle);
    ClickAt(BX, BY);
    return WaitForDropDown();
  }

  // The middle of the menu bar's strip, at the top of the window's surface.
  static constexpr int BarMiddle = 9;

  // Waits up to 10 s for the program to end; its exit code, or -1.
  int WaitForExit() { return Server.WaitForProgramExit(); }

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
};

TEST_P(ProgramTest, OpensMaximisedAndFileExitFromTheKeyboardEndsIt) {
  StartProgram();
  Window W = WaitForStartUp();
  ASSERT_NE(W, 0u) << "no window titled Setup, or no help window after it";
  const XWindowAttributes A = WaitForMaximised(W);
  // Maximised, the surface (menu bar and client area) spans the work area's width inside the
  // frame and reaches its bottom.
  const std::vector<int> Maximised = Server.MaximisedArea(W);
  EXPECT_EQ(OnScreen(W, 0, 0).first, Maximised[0]);
  EXPECT_EQ(A.width, Maximised[2]);
  EXPECT_EQ(OnScreen(W, 0, A.height).second, Maximised[1] + Maximised[3]);
  Xdotool({"windowfocus", "--sync", std::to_string(W)});
  Xdotool({"key", "--window", std::to_string(W), "alt+f"});
  Window Menu = WaitForDropDown();
  ASSERT_NE(Menu, 0u) << "Alt+F opened no drop-down";
  Xdotool({"key", "--window", std::to_string(W), "e"});
  EXPECT_EQ(WaitForExit(), 0);
}

TEST_P(ProgramTest, FileExitWithTheMouseEndsIt) {
  StartProgram();
  Window W = WaitForStartUp();
  ASSERT_NE(W, 0u);
  Window File = OpenHeadingAt(W, 14);  // the first heading, at the bar's left
  ASSERT_NE(File, 0u) << "clicking File opened no drop-down";
  auto [EX, EY] = Entry(File, 0, 1);  // its one entry, Exit
  ClickAt(EX, EY);
  EXPECT_EQ(WaitForExit(), 0);
}

TEST_P(ProgramTest, TheCloseRequestEndsItLikeFileExit) {
  StartProgram();
  Window W = WaitForStartUp();
  ASSERT_NE(W, 0u);
  Server.AskToClose(W);
  EXPECT_EQ(WaitForExit(), 0);
}

// Choosing an Options entry with the mouse opens its popup; Next walks the whole group and
// wraps around to the first entry.
TEST_P(ProgramTest, OptionsEntryOpensAPopupAndNextWalksTheGroup) {
  StartProgram();
  Window W = WaitForStartUp();
  ASSERT_NE(W, 0u);
  // Open File, then slide along the bar until the next heading's drop-down replaces it.
  Window File = OpenHeadingAt(W, 14);
  ASSERT_NE(File, 0u);
  const auto FileAt = OnScreen(File, 0, 0);
  Window Options = 0;
  // (xdotool's --sync waits for a move, so the slide starts one step away from the click)
  for (int X = 14 + 6; X < 200 && !Options; X += 6) {
    auto [BX, BY] = OnScreen(W, X, BarMiddle);
    Xdotool({"mousemove", "--sync", std::to_string(BX), std::to_string(BY)});
    const Window Shown = WaitForDropDown();
    if (Shown && OnScreen(Shown, 0, 0) != FileAt) Options = Shown;
  }
  ASSERT_NE(Options, 0u) << "no second heading's drop-down along the bar";
  const std::vector<std::string> Group{"USB Upstream", "DC Power", "Power LED", "USB Downstream",
                                       "Downstream Power LEDs", "Port Fault LEDs", "External LEDs", "USB Upstream"};
  auto [EX, EY] = Entry(Options, 0, 7);  // the first of its seven entries
  ClickAt(EX, EY);
  for (size_t I = 0; I < Group.size(); ++I) {
    Window P = WaitForWindow(Group[I]);
    ASSERT_NE(P, 0u) << "no popup " << Group[I];
    if (I + 1 == Group.size()) break;
    XWindowAttributes A;
    ASSERT_TRUE(XGetWindowAttributes(Server.Peer(), P, &A));
    auto [NX, NY] = OnScreen(P, A.width / 2, A.height - 32);  // the Next button, centred above the status bar
    ClickAt(NX, NY);
  }
}

// The main window gets the program's icon once its first frame is shown; the help window
// carries it from the start; the menu's drop-down carries none.
TEST_P(ProgramTest, ItsWindowsCarryTheProgramIconAndTheDropDownNone) {
  using namespace X11Test;
  StartProgram();
  Window W = WaitForStartUp();
  ASSERT_NE(W, 0u);
  Window Help = WaitForWindow("Instructions for Settings utility");
  ASSERT_NE(Help, 0u);
  Display* D = Server.Peer();
  const std::vector<int> Sizes = {16, 24, 32, 48, 64, 128, 256};
  std::vector<TIconImage> Images;
  for (auto Deadline = std::chrono::steady_clock::now() + 10s;
       !ParseIcon(IconItems(D, W), Images) && std::chrono::steady_clock::now() < Deadline;)
    std::this_thread::sleep_for(20ms);
  EXPECT_EQ(Widths(Images), Sizes) << "the main window";
  ASSERT_TRUE(ParseIcon(IconItems(D, Help), Images)) << "the help window";
  EXPECT_EQ(Widths(Images), Sizes) << "the help window";
  Xdotool({"windowfocus", "--sync", std::to_string(W)});
  Xdotool({"key", "--window", std::to_string(W), "alt+f"});
  Window Menu = WaitForDropDown();
  ASSERT_NE(Menu, 0u) << "Alt+F opened no drop-down";
  EXPECT_TRUE(IconItems(D, Menu).empty());
}

INSTANTIATE_TEST_SUITE_P(Desktop, ProgramTest,
                         ::testing::Values(TWindowManager::Bare, TWindowManager::Openbox, TWindowManager::Xfwm4,
                                           TWindowManager::Metacity),
                         [](const auto& Info) { return TestName(Info.param); });

// Runs the program with Arguments, no Wayland compositor and DISPLAY naming a server that does
// not exist, so that anything reaching the display fails (and no session bus of the user's);
// Redirect says what becomes of standard error. Returns what the program wrote to standard
// output and its exit code.
std::pair<std::string, int> RunWithoutDisplay(const std::string& Arguments, const std::string& Redirect) {
  std::string Command = std::string("env -u DBUS_SESSION_BUS_ADDRESS -u SESSION_MANAGER -u WAYLAND_DISPLAY DISPLAY=:987 ") + SETUP_PROGRAM + " " + Arguments + " " + Redirect;
  FILE* P = popen(Command.c_str(), "r");
  if (!P) return {"", -1};
  std::string Out;
  char Buf[256];
  while (size_t N = fread(Buf, 1, sizeof Buf, P)) Out.append(Buf, N);
  int ExitStatus = pclose(P);
  return {Out, WIFEXITED(ExitStatus) ? WEXITSTATUS(ExitStatus) : -1};
}

TEST(ProgramWithoutDisplay, SaysSoOnOneLineAndExitsWithOne) {
  auto [Out, Code] = RunWithoutDisplay("", "2>&1");
  EXPECT_EQ(Code, 1);
  EXPECT_NE(Out.find("qx4410-setup: "), std::string::npos) << Out;
  EXPECT_EQ(std::count(Out.begin(), Out.end(), '\n'), 1) << Out;
}

// An argument the program does not know changes nothing: it still goes for the display.
TEST(ProgramWithoutDisplay, IgnoresOtherArguments) {
  auto [Out, Code] = RunWithoutDisplay("--frobnicate extra", "2>&1");
  EXPECT_EQ(Code, 1);
  EXPECT_EQ(Out.rfind("qx4410-setup: ", 0), 0u) << Out;
  EXPECT_EQ(std::count(Out.begin(), Out.end(), '\n'), 1) << Out;
}

// --help answers on standard output alone, without a display, and whatever else is given.
TEST(ProgramWithoutDisplay, HelpPrintsTheUsageAndExitsWithZero) {
  for (const char* Arguments : {"--help", "--frobnicate --help"}) {
    auto [Out, Code] = RunWithoutDisplay(Arguments, "2>/dev/null");
    EXPECT_EQ(Code, 0) << Arguments;
    EXPECT_EQ(Out.rfind("Usage: qx4410-setup [--help | --version]\n", 0), 0u) << Out;
    for (const char* Part : {"QX-4410", "changes nothing", "--version", "ignored", "Exit status: 0", "; 1 when"})
      EXPECT_NE(Out.find(Part), std::string::npos) << Part << " missing from:\n" << Out;
  }
}

TEST(ProgramWithoutDisplay, VersionPrintsTheProjectsVersionAndExitsWithZero) {
  auto [Out, Code] = RunWithoutDisplay("--version", "2>/dev/null");
  EXPECT_EQ(Code, 0);
  EXPECT_EQ(Out, "qx4410-setup " SETUP_VERSION "\n");
}

}  // namespace
