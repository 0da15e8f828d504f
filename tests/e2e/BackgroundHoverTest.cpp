// The real program while another program has the keyboard, under each window manager: hovering
// the board opens and closes the popups as always, but the other program keeps the keyboard and
// its place above the main window, and what the user types goes on reaching it. Once the user
// activates the main window, a hover activates the popup as before.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "BoardOnScreen.h"
#include "DesktopFixture.h"
#include "RootProperties.h"
#include "ScreenPng.h"

namespace {

using namespace std::chrono_literals;

class BackgroundHoverTest : public TDesktopFixture, public ::testing::WithParamInterface<TWindowManager> {
 protected:
  void SetUp() override { Start(GetParam(), {}, ""); }

  // Another program's window at the top-left of the screen, away from the board, that takes
  // the keyboard; its key presses are counted by KeysReceived.
  void ActivateAnotherProgram() {
    Display* D = Server.Peer();
    Other = XCreateSimpleWindow(D, DefaultRootWindow(D), 10, 10, 200, 150, 0, 0, 0xFFFFFF);
    XStoreName(D, Other, "Another program");
    XWMHints Hints{};
    Hints.flags = InputHint;
    Hints.input = True;
    XSetWMHints(D, Other, &Hints);
    XSelectInput(D, Other, KeyPressMask);
    XMapWindow(D, Other);
    XFlush(D);
    ASSERT_NE(WaitForWindow("Another program"), 0u);
    ASSERT_EQ(Xdotool({"windowactivate", "--sync", std::to_string(Other)}), 0);
    ASSERT_TRUE(WaitUntil([&] { return ActiveWindow(D) == Other; })) << "the other program did not get the keyboard";
  }
  int KeysReceived() {
    Display* D = Server.Peer();
    XSync(D, False);
    int N = 0;
    XEvent E;
    while (XCheckWindowEvent(D, Other, KeyPressMask, &E)) ++N;
    return N;
  }
  void MoveTo(int X, int Y) { ASSERT_EQ(Xdotool({"mousemove", "--sync", std::to_string(X), std::to_string(Y)}), 0); }
};

TEST_P(BackgroundHoverTest, TheOtherProgramKeepsTheKeyboardAndItsPlace) {
  Display* D = Server.Peer();
  Window Main = WaitForWindow("Setup");
  ASSERT_NE(Main, 0u);
  // The instruction window goes first, by its close box: the main window is ours alone then.
  Window Help = WaitForWindow("Instructions for Settings utility");
  ASSERT_NE(Help, 0u);
  AskToClose(Help);
  ASSERT_TRUE(WaitUntil([&] { return Server.FindViewable("Instructions for Settings utility") == 0; }));
  std::vector<int> M;
  ASSERT_TRUE(WaitUntil([&] { return (M = ScreenArea(Main))[2] >= 1000; })) << "not maximised";
  ActivateAnotherProgram();
  ASSERT_TRUE(StackedAboveInClientList(D, Other, Main)) << "the other program's window is not above the main window";

  // The DC Power ring, 97 x 68 at 0,392 of the board, whose popup opens beside the board, and
  // the main window's empty corner.
  const TBoardOnScreen Board = BoardOnScreen(M);
  const int RingX = Board.X(48), RingY = Board.Y(392 + 34);
  const int AwayX = M[0] + 8, AwayY = M[1] + M[3] - 8;
  auto RingWhite = [&] { return WhitePixels(Board.X(0), Board.Y(392), 97, 68); };

  MoveTo(RingX, RingY);
  Window Popup = WaitForWindow("DC Power");
  ASSERT_NE(Popup, 0u) << "hovering the ring opened no popup";
  std::this_thread::sleep_for(500ms);  // what the window manager would do with a focused popup
  EXPECT_EQ(ActiveWindow(D), Other) << "the popup took the keyboard";
  const int HotWhite = RingWhite();
  if (const char* Dir = std::getenv("SETUP_WRITE_DOCS_DIR"); Dir && GetParam() == TWindowManager::Openbox)
    SaveScreenPng(D, std::string(Dir) + "/background-hover.png");
  MoveTo(AwayX, AwayY);
  EXPECT_TRUE(WaitUntil([&] { return Server.FindViewable("DC Power") == 0; })) << "leaving the ring left its popup open";
  // Gliding across the board, over several rings, and away again.
  // Gliding across the board, over several rings (from one linked ring to the next too), and
  // away again.
  for (int X = Board.X(0); X < Board.X(600); X += 40) MoveTo(X, Board.Y(236 + (X % 120)));
  MoveTo(AwayX, AwayY);
  EXPECT_TRUE(WaitUntil([&] {
    return Server.FindViewable("USB Upstream") == 0 && Server.FindViewable("USB Downstream") == 0 &&
           Server.FindViewable("DC Power") == 0;
  })) << "a popup stayed open";
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(ActiveWindow(D), Other) << "a window of ours took the keyboard";
  EXPECT_TRUE(StackedAboveInClientList(D, Other, Main)) << "the main window was raised over the other program";
  KeysReceived();
  ASSERT_EQ(Xdotool({"type", "--delay", "20", "abc"}), 0);
  int Keys = 0;
  EXPECT_TRUE(WaitUntil([&] { return (Keys += KeysReceived()) >= 3; })) << "the other program got " << Keys << " of 3 keys";

  // The user comes back: a hover activates the popup again, whose ring shows its white core.
  ASSERT_EQ(Xdotool({"windowactivate", "--sync", std::to_string(Main)}), 0);
  ASSERT_TRUE(WaitUntil([&] { return ActiveWindow(D) == Main; }));
  MoveTo(RingX, RingY);
  ASSERT_NE(WaitForWindow("DC Power"), 0u);
  EXPECT_TRUE(WaitUntil([&] { return ActiveWindow(D) == Server.FindViewable("DC Power"); }))
      << "the popup is not active once the program is in front";
  int ActiveWhite = 0;
  EXPECT_TRUE(WaitUntil([&] { return (ActiveWhite = RingWhite()) > 60; })) << "no white core: " << ActiveWhite;
  EXPECT_LT(HotWhite, ActiveWhite / 4) << "the ring showed its white core while the other program had the keyboard";
  MoveTo(AwayX, AwayY);
  EXPECT_TRUE(WaitUntil([&] { return Server.FindViewable("DC Power") == 0; }));
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, BackgroundHoverTest,
                         ::testing::Values(TWindowManager::Openbox, TWindowManager::Xfwm4, TWindowManager::Metacity),
                         [](const auto& Info) { return TestName(Info.param); });

}  // namespace
