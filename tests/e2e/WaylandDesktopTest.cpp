// The user's scenarios of the real program on Wayland desktops, each run on sway (its seat
// driven by a virtual pointer and wtype) and on weston (its X11 back end in a private Xvfb, the
// seat driven by xdotool): it comes up maximised and File, Exit from the keyboard ends it with 0;
// hovering a ring opens its popup and leaving the ring closes it; a click pins it; File, Exit
// with the mouse ends it; Help, Technical Support from the keyboard opens the support window; the
// wheel scrolls the help window's text.
// What the compositor made of the windows comes from its own account (sway's tree, weston's
// scene graph), what the program drew from screenshots.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BoardOnScreen.h"
#include "ScreenChange.h"
#include "SeatInput.h"
#include "WaylandCompositor.h"
#include "WaylandWindows.h"

namespace {

using namespace std::chrono_literals;

constexpr int Width = 1280, Height = 800;
// Where the pointer waits while nothing is to be hovered: the main window's empty bottom-left
// corner.
constexpr int ParkX = 8, ParkY = Height - 8;
const std::string HelpTitle = "Instructions for Settings utility";

class WaylandDesktopTest : public ::testing::TestWithParam<TCompositorKind> {
 protected:
  void SetUp() override {
    if (std::string M = TTestCompositor::Missing(GetParam()); !M.empty()) GTEST_SKIP() << M << " is not installed";
    std::string Error;
    ASSERT_TRUE(Compositor.Start(GetParam(), Error, Width, Height)) << Error;
    Seat = MakeSeatInput(Compositor, Width, Height);
    ASSERT_TRUE(Seat && Seat->Ok()) << "the test cannot drive " << TestName(GetParam()) << "'s seat";
  }

  bool OnWeston() const { return GetParam() == TCompositorKind::WestonOnX11; }

  std::string WindowEntry(const std::string& Title) const { return ::WindowEntry(GetParam(), Title); }
  // Waits up to 10 s for the compositor to show (or, when Shown is false, no longer show) a
  // window titled Title.
  bool WaitForWindow(const std::string& Title, bool Shown = true) {
    for (auto Deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < Deadline;) {
      if ((Compositor.Tree().find(WindowEntry(Title)) != std::string::npos) == Shown) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }

  std::vector<int> WindowArea(const std::string& Title) { return ::WindowArea(GetParam(), Compositor.Tree(), Title); }
  // Left, top, width and height of the help window's content on the output: within sway's
  // frame (its "window_rect", relative to the node's rect), or within our own on weston (a
  // border of 4 pixels and the caption).
  std::vector<int> HelpContent() {
    std::vector<int> A = WindowArea(HelpTitle);
    if (OnWeston())
      return {A[0] + OwnBorder, A[1] + OwnBorder + OwnCaption, A[2] - 2 * OwnBorder, A[3] - 2 * OwnBorder - OwnCaption};
    const std::string Tree = Compositor.Tree();
    const size_t At = Tree.find(WindowEntry(HelpTitle));
    const size_t Rect = At == std::string::npos ? At : Tree.rfind("\"window_rect\": {", At);
    if (Rect == std::string::npos) return {0, 0, 0, 0};
    auto Number = [&](const std::string& Key) {
      const size_t K = Tree.find("\"" + Key + "\": ", Rect);
      return K == std::string::npos || K > At ? 0 : std::atoi(Tree.c_str() + K + Key.size() + 4);
    };
    return {A[0] + Number("x"), A[1] + Number("y"), Number("width"), Number("height")};
  }
  std::vector<int> MainContent() { return ::MainContent(GetParam(), Compositor.Tree()); }

  // Starts the program with the pointer parked and waits for its help window; KeepHelp leaves
  // it open. Weston puts new
  // windows at random places, where the help window may cover what a scenario hovers: there it
  // is closed first, by its own close box, the right one of the two at its caption's end.
  void StartProgram(bool KeepHelp = false) {
    Seat->MoveTo(ParkX, ParkY);
    ASSERT_GT(Compositor.StartProgram(), 0);
    ASSERT_TRUE(WaitForWindow(HelpTitle)) << Compositor.Tree();
    if (!OnWeston() || KeepHelp) return;
    const std::vector<int> Help = WindowArea(HelpTitle);
    Seat->MoveTo(Help[0] + Help[2] - 14, Help[1] + 12);
    Seat->Click();
    ASSERT_TRUE(WaitForWindow(HelpTitle, false)) << "the help window's close box did not close it";
  }
  // Gives the main window the focus as a click on it would (sway 1.7 draws the popups of the
  // focused window only).
  void FocusMain() {
    if (OnWeston()) {
      Seat->MoveTo(ParkX, ParkY);
      Seat->Click();
    } else {
      ASSERT_EQ(Compositor.Run({"swaymsg", "[title=\"^Setup$\"]", "focus"}), 0);
    }
  }
  // The picture once the start-up is over and the main window has the focus; empty when the
  // screen did not settle within 10 s.
  TTestCompositor::TPicture SettledWithMainFocused() {
    TTestCompositor::TPicture Last, Shot;
    for (auto Deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < Deadline;) {
      std::this_thread::sleep_for(300ms);
      Shot = Compositor.Screenshot();
      if (Shot.Width > 0 && Last.Width == Shot.Width && Last.Pixels == Shot.Pixels) break;
      Last = Shot;
    }
    FocusMain();
    std::this_thread::sleep_for(300ms);
    return Compositor.Screenshot();
  }
  // Waits up to 10 s for at least Count pixels to differ from Idle outside the rectangle.
  TChange WaitForChangeOutside(const TTestCompositor::TPicture& Idle, int L, int T, int R, int B, int Count) {
    TChange C;
    for (auto Deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < Deadline && C.Count < Count;) {
      std::this_thread::sleep_for(100ms);
      C = ChangedOutside(Idle, Compositor.Screenshot(), L, T, R, B);
    }
    return C;
  }

  TTestCompositor Compositor;
  std::unique_ptr<TSeatInput> Seat;
};

TEST_P(WaylandDesktopTest, OpensMaximisedAndFileExitFromTheKeyboardEndsIt) {
  ASSERT_GT(Compositor.StartProgram(), 0);
  ASSERT_TRUE(WaitForWindow("Setup")) << Compositor.Tree();
  // The help window comes up shortly after the main window and takes the keyboard.
  ASSERT_TRUE(WaitForWindow(HelpTitle)) << Compositor.Tree();
  const std::vector<int> Main = WindowArea("Setup");
  if (OnWeston()) {
    // Maximised below weston's panel: the whole width, down to the output's bottom.
    EXPECT_EQ(Main[0], 0);
    EXPECT_GT(Main[1], 0);
    EXPECT_LT(Main[1], 64);
    EXPECT_EQ(Main[2], Width);
    EXPECT_EQ(Main[1] + Main[3], Height) << Compositor.Tree();
  } else {
    // The only tiled window, borderless: it has the whole output.
    EXPECT_EQ(Main, (std::vector<int>{0, 0, Width, Height})) << Compositor.Tree();
  }
  FocusMain();
  std::this_thread::sleep_for(200ms);
  ASSERT_TRUE(Seat->Key('f', true));
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(Seat->Key('e'));
  EXPECT_EQ(Compositor.WaitForProgramExit(), 0);
}

TEST_P(WaylandDesktopTest, HoveringARingOpensItsPopupAndLeavingItClosesIt) {
  StartProgram();
  const TTestCompositor::TPicture Idle = SettledWithMainFocused();
  ASSERT_EQ(Idle.Width, Width);
  TTestCompositor::TPicture Shot;
  // The first USB Downstream ring, 115 x 75 about 541,109 of the board; its right half lies clear
  // of the help window that sway centres on the output.
  const TBoardOnScreen Board = BoardOnScreen(MainContent());
  const int RingLeft = Board.X(484), RingTop = Board.Y(70), RingRight = Board.X(600), RingBottom = Board.Y(148);
  Seat->MoveTo(Board.X(576), Board.Y(109));
  // The ring lights, and a window comes up beside the board on the right, where neither the
  // help window nor the pointer (which both compositors draw into their screenshots) lies: the
  // popup.
  const int Beside = Board.X(600);
  TChange Popup;
  int Lit = 0;
  for (auto Deadline = std::chrono::steady_clock::now() + 10s;
       std::chrono::steady_clock::now() < Deadline && (Popup.Count < 10000 || Lit == 0);) {
    std::this_thread::sleep_for(100ms);
    Shot = Compositor.Screenshot();
    Popup = ChangedOutside(Idle, Shot, 0, 0, Beside, Height);
    Lit = ChangedWithin(Idle, Shot, RingLeft, RingTop, RingRight, RingBottom);
  }
  ASSERT_GE(Popup.Count, 10000) << "hovering the ring opened no popup";
  EXPECT_GT(Lit, 0) << "the ring did not light";
  // Away to the empty corner: the popup closes and the ring goes back to its idle look.
  Seat->MoveTo(ParkX, ParkY);
  int Left = -1;
  for (auto Deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < Deadline && Left != 0;) {
    std::this_thread::sleep_for(100ms);
    Shot = Compositor.Screenshot();
    Left = ChangedWithin(Idle, Shot, RingLeft, RingTop, RingRight, RingBottom) +
           ChangedWithin(Idle, Shot, Popup.Left, Popup.Top, Popup.Right, Popup.Bottom);
  }
  EXPECT_EQ(Left, 0) << "leaving the ring left its popup open or the ring lit";
  EXPECT_TRUE(Compositor.ProgramRunning());
}

// A click on the hovered ring pins its popup: it stays when the mouse leaves.
TEST_P(WaylandDesktopTest, AClickOnTheRingPinsItsPopupThroughTheMouseLeaving) {
  StartProgram();
  const TTestCompositor::TPicture Idle = SettledWithMainFocused();
  ASSERT_EQ(Idle.Width, Width);
  const TBoardOnScreen Board = BoardOnScreen(MainContent());
  const int Beside = Board.X(600);
  Seat->MoveTo(Board.X(576), Board.Y(109));
  TChange Open = WaitForChangeOutside(Idle, 0, 0, Beside, Height, 10000);
  ASSERT_GE(Open.Count, 10000) << "hovering the ring opened no popup";
  Seat->Click();
  std::this_thread::sleep_for(300ms);
  Seat->MoveTo(ParkX, ParkY);
  // Give a closing popup the time it took to open, then look: it is still there.
  std::this_thread::sleep_for(1s);
  const TChange Pinned = ChangedOutside(Idle, Compositor.Screenshot(), 0, 0, Beside, Height);
  EXPECT_GE(Pinned.Count, 10000) << "the clicked ring's popup closed when the mouse left";
  EXPECT_TRUE(Compositor.ProgramRunning());
}

// File, Exit with the mouse: a press on File opens its drop-down (a grabbing popup below the
// menu bar), a click on its one entry ends the program with 0.
TEST_P(WaylandDesktopTest, FileExitWithTheMouseEndsIt) {
  StartProgram();
  const TTestCompositor::TPicture Idle = SettledWithMainFocused();
  ASSERT_EQ(Idle.Width, Width);
  // File is the menu bar's first heading, at the top-left of the main window's content.
  const int Top = MainContent()[1];
  Seat->MoveTo(14, Top + 9);
  Seat->Click();
  // The drop-down comes up just below the 19-pixel menu bar, under File (the pointer on File
  // lies above it, in the bar): its one entry, Exit, fills it.
  int Menu = 0;
  for (auto Deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < Deadline && Menu < 200;) {
    std::this_thread::sleep_for(100ms);
    Menu = ChangedWithin(Idle, Compositor.Screenshot(), 0, Top + 30, 40, Top + 40);
  }
  ASSERT_GE(Menu, 200) << "a click on File opened no drop-down below it\n" << Compositor.Tree();
  Seat->MoveTo(20, Top + 30);
  Seat->Click();
  EXPECT_EQ(Compositor.WaitForProgramExit(), 0);
}

// Help, Technical Support from the keyboard opens the support window, a window of its own.
TEST_P(WaylandDesktopTest, HelpTechnicalSupportFromTheKeyboardOpensTheSupportWindow) {
  StartProgram();
  FocusMain();
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(Compositor.Tree().find(WindowEntry("Technical Support")), std::string::npos);
  ASSERT_TRUE(Seat->Key('h', true));
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(Seat->Key('t'));
  EXPECT_TRUE(WaitForWindow("Technical Support")) << Compositor.Tree();
  EXPECT_TRUE(Compositor.ProgramRunning());
}

// The wheel over the help window's text scrolls it: the text moves, the rest of the window not.
TEST_P(WaylandDesktopTest, TheWheelScrollsTheHelpText) {
  StartProgram(true);
  const TTestCompositor::TPicture Idle = SettledWithMainFocused();
  ASSERT_EQ(Idle.Width, Width);
  const std::vector<int> Content = HelpContent();
  ASSERT_GT(Content[2], 0) << Compositor.Tree();
  const int Left = Content[0], Top = Content[1];
  // The text fills the window's middle, between its heading and its Start button.
  const int TextTop = Top + 30, TextBottom = Top + Content[3] - 50;
  Seat->MoveTo(Left + Content[2] / 2, (TextTop + TextBottom) / 2);
  std::this_thread::sleep_for(200ms);
  const TTestCompositor::TPicture Before = Compositor.Screenshot();
  Seat->Wheel(2);
  int Moved = 0;
  for (auto Deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < Deadline && Moved < 500;) {
    std::this_thread::sleep_for(100ms);
    Moved = ChangedWithin(Before, Compositor.Screenshot(), Left + 8, TextTop, Left + Content[2] - 30, TextBottom);
  }
  EXPECT_GE(Moved, 500) << "the wheel did not scroll the help text";
  EXPECT_TRUE(Compositor.ProgramRunning());
}

INSTANTIATE_TEST_SUITE_P(Compositors, WaylandDesktopTest,
                         ::testing::Values(TCompositorKind::Sway, TCompositorKind::WestonOnX11),
                         [](const auto& Info) { return std::string(TestName(Info.param)); });

}  // namespace
