// The real program on headless Wayland compositors: on weston (no input, screenshots) its main
// window comes up maximised below the panel with the board drawn, at several output sizes, it
// sleeps while nothing changes, and the compositor going away ends it with 1; on sway (a
// virtual pointer, grim for screenshots, swaymsg for where its windows are) the app id is the
// display's, the help window's Start button starts the tour. The
// scenarios that need only the seat run on sway and weston alike (WaylandDesktopTest.cpp).
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <utility>
#include <string>
#include <thread>

#include "BoardOnScreen.h"
#include "ScreenChange.h"
#include "WaylandCompositor.h"
#include "WaylandPointer.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/display/wayland/WaylandDisplay.h"

namespace {

using namespace std::chrono_literals;

constexpr uint32_t MenuBarFace = 0xD4D0C8;  // clBtnFace
constexpr uint32_t WindowFace = 0xFFFFFF;   // the main window's own colour, around the board

struct TOutputSize {
  int Width, Height;  // device pixels
  int Scale = 1;
};

class WestonProgramTest : public ::testing::TestWithParam<TOutputSize> {
 protected:
  void SetUp() override {
    if (std::string M = TTestCompositor::Missing(TCompositorKind::Weston); !M.empty()) GTEST_SKIP() << M << " is not installed";
    std::string Error;
    ASSERT_TRUE(Compositor.Start(TCompositorKind::Weston, Error, GetParam().Width, GetParam().Height, GetParam().Scale))
        << Error;
  }

  // The topmost row where the main window's menu bar spans the whole output, -1 when the
  // screenshots of 10 s show none.
  int WaitForMenuBarRow(TTestCompositor::TPicture& Shot) {
    for (auto Deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < Deadline;) {
      Shot = Compositor.Screenshot();
      for (int Y = 0; Y < Shot.Height && Shot.Width > 0; ++Y)
        if (Shot.At(0, Y) == MenuBarFace && Shot.At(Shot.Width - 1, Y) == MenuBarFace &&
            Shot.At(Shot.Width / 2, Y) == MenuBarFace)
          return Y;
      std::this_thread::sleep_for(100ms);
    }
    return -1;
  }

  TTestCompositor Compositor;
};

TEST_P(WestonProgramTest, OpensMaximisedBelowThePanelWithTheBoardDrawn) {
  ASSERT_GT(Compositor.StartProgram(), 0);
  TTestCompositor::TPicture Shot;
  const int Top = WaitForMenuBarRow(Shot);
  ASSERT_GE(Top, 0) << "no menu bar across the whole output";
  // Weston's panel lies above: the window starts below it, not at the output's top.
  EXPECT_GT(Top, 0);
  EXPECT_LT(Top, 64 * GetParam().Scale);
  // Maximised, the window reaches the output's bottom corners with its own face.
  EXPECT_EQ(Shot.At(0, Shot.Height - 1), WindowFace);
  EXPECT_EQ(Shot.At(Shot.Width - 1, Shot.Height - 1), WindowFace);
  // The board is drawn below the middle, clear of the help window that weston puts about the
  // middle: many colours there, not the face alone.
  int Photograph = 0;
  for (int Y = Shot.Height * 2 / 3 - 20; Y < Shot.Height * 2 / 3 + 20; ++Y)
    for (int X = Shot.Width / 2 - 20; X < Shot.Width / 2 + 20; ++X)
      if (Shot.At(X, Y) != WindowFace && Shot.At(X, Y) != MenuBarFace) ++Photograph;
  EXPECT_GT(Photograph, 40 * 40 / 2);
  EXPECT_TRUE(Compositor.ProgramRunning());
}

// How often the program's threads have gone to sleep and been woken so far.
long Wakeups(pid_t Pid) {
  long N = 0;
  const std::string Tasks = "/proc/" + std::to_string(Pid) + "/task";
  if (DIR* D = opendir(Tasks.c_str())) {
    while (dirent* E = readdir(D)) {
      if (E->d_name[0] == '.') continue;
      std::ifstream Status(Tasks + "/" + E->d_name + "/status");
      for (std::string Line; std::getline(Status, Line);)
        if (Line.rfind("voluntary_ctxt_switches:", 0) == 0) N += std::atol(Line.c_str() + 24);
    }
    closedir(D);
  }
  return N;
}

// Once the start-up is over and nothing changes, the program sleeps: no frame is asked for or
// drawn, and nothing wakes it.
TEST_P(WestonProgramTest, SleepsWhileNothingChanges) {
  ASSERT_GT(Compositor.StartProgram(), 0);
  TTestCompositor::TPicture Shot;
  ASSERT_GE(WaitForMenuBarRow(Shot), 0);
  // The help window comes after 100 ms, the icon after the first frame: a second is plenty.
  std::this_thread::sleep_for(1500ms);
  const long Before = Wakeups(Compositor.ProgramPid());
  std::this_thread::sleep_for(2s);
  EXPECT_LE(Wakeups(Compositor.ProgramPid()) - Before, 2);
  EXPECT_TRUE(Compositor.ProgramRunning());
}

// As on X11, losing the display ends the program at once with exit status 1 (and one line saying
// so on standard error).
TEST_P(WestonProgramTest, TheCompositorGoingAwayEndsItWithOne) {
  ASSERT_GT(Compositor.StartProgram(), 0);
  TTestCompositor::TPicture Shot;
  ASSERT_GE(WaitForMenuBarRow(Shot), 0);
  Compositor.StopCompositor();
  EXPECT_EQ(Compositor.WaitForProgramExit(), 1);
}

INSTANTIATE_TEST_SUITE_P(Outputs, WestonProgramTest,
                         ::testing::Values(TOutputSize{1024, 768}, TOutputSize{1280, 800}, TOutputSize{1920, 1080},
                                           TOutputSize{2560, 1600, 2}),
                         [](const auto& Info) {
                           return std::to_string(Info.param.Width) + "x" + std::to_string(Info.param.Height) +
                                  (Info.param.Scale > 1 ? "At" + std::to_string(Info.param.Scale) : "");
                         });

class SwayProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string M = TTestCompositor::Missing(TCompositorKind::Sway); !M.empty()) GTEST_SKIP() << M << " is not installed";
    std::string Error;
    ASSERT_TRUE(Compositor.Start(TCompositorKind::Sway, Error, 1280, 800)) << Error;
  }

  // Waits up to 10 s for the compositor's tree to hold Text.
  bool WaitForTree(const std::string& Text) {
    for (auto Deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < Deadline;) {
      if (Compositor.Tree().find(Text) != std::string::npos) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }
  int Sway(const std::vector<std::string>& Command) {
    std::vector<std::string> Args{"swaymsg"};
    Args.insert(Args.end(), Command.begin(), Command.end());
    return Compositor.Run(Args);
  }
  // The picture once the start-up is over and the main window has the focus (sway 1.7 draws the
  // popups of the focused window only), as a click on it would give it; empty when the screen
  // did not settle within 10 s.
  TTestCompositor::TPicture SettledWithMainFocused() {
    TTestCompositor::TPicture Last, Shot;
    for (auto Deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < Deadline;) {
      std::this_thread::sleep_for(300ms);
      Shot = Compositor.Screenshot();
      if (Shot.Width > 0 && Last.Width == Shot.Width && Last.Pixels == Shot.Pixels) break;
      Last = Shot;
    }
    if (Sway({"[title=\"^Setup$\"]", "focus"}) != 0) return {};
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

  // Left, top, width and height of a rectangle of the node of the window named Name in sway's
  // tree: Which is "rect" (the window with sway's frame) or "window_rect" (its content, relative
  // to the frame); both come before the node's name. Zeros when there is none.
  std::vector<int> RectOf(const std::string& Name, const std::string& Which = "rect") {
    const std::string Tree = Compositor.Tree();
    const size_t At = Tree.find("\"name\": \"" + Name + "\"");
    if (At == std::string::npos) return {0, 0, 0, 0};
    const size_t Rect = Tree.rfind("\"" + Which + "\": {", At);
    if (Rect == std::string::npos) return {0, 0, 0, 0};
    auto Number = [&](const char* Key) {
      const size_t K = Tree.find(std::string("\"") + Key + "\": ", Rect);
      return K == std::string::npos || K > At ? 0 : std::atoi(Tree.c_str() + K + std::strlen(Key) + 4);
    };
    return {Number("x"), Number("y"), Number("width"), Number("height")};
  }

  TTestCompositor Compositor;
};

// The app id is the program's to give: a toolkit display opened with another one gives its
// windows that one.
TEST_F(SwayProgramTest, TheWindowsCarryTheAppIdTheDisplayWasOpenedWith) {
  std::string Error;
  std::unique_ptr<TDisplay> Display = OpenWaylandDisplay(Compositor.Socket().c_str(), "org.example.probe", Error);
  ASSERT_TRUE(Display) << Error;
  TApplication App(std::move(Display));
  TForm* Form = App.CreateForm<TForm>();
  Form->SetCaption("Probe");
  Form->Show();
  bool Found = false;
  for (auto Deadline = std::chrono::steady_clock::now() + 10s; !Found && std::chrono::steady_clock::now() < Deadline;) {
    App.RunFor(50);
    Found = Compositor.Tree().find("\"app_id\": \"org.example.probe\"") != std::string::npos;
  }
  EXPECT_TRUE(Found) << Compositor.Tree();
}

// The help window's Start button starts the tour: the first ring's popup (DC Power) comes up
// pinned, and the ring lights. Its Next button goes on to the next ring's popup.
TEST_F(SwayProgramTest, TheHelpWindowsStartButtonStartsTheTourAndNextGoesOn) {
  TWaylandPointer Pointer(Compositor.Socket(), 1280, 800);
  ASSERT_TRUE(Pointer.Ok()) << "sway offers no virtual pointer";
  Pointer.MoveTo(8, 792);
  ASSERT_GT(Compositor.StartProgram(), 0);
  const std::string Help = "Instructions for Settings utility";
  ASSERT_TRUE(WaitForTree("\"name\": \"" + Help + "\""));
  const TTestCompositor::TPicture Idle = SettledWithMainFocused();
  ASSERT_EQ(Idle.Width, 1280);
  // The Start button is centred at the bottom of the help window's content, 21 pixels up.
  const std::vector<int> Frame = RectOf(Help), Content = RectOf(Help, "window_rect");
  ASSERT_GT(Content[2], 0) << Compositor.Tree();
  const int Left = Frame[0] + Content[0], Top = Frame[1] + Content[1];
  Pointer.MoveTo(Left + Content[2] / 2, Top + Content[3] - 21);
  Pointer.Click();
  Pointer.MoveTo(8, 792);
  // Beside the help window, on the left where the DC Power ring lies, the popup comes up.
  const TChange Tour = WaitForChangeOutside(Idle, Frame[0], 0, 1280, 800, 10000);
  EXPECT_GE(Tour.Count, 10000) << "the Start button opened no popup left of the help window";
  // Pinned: it stays with the mouse elsewhere.
  std::this_thread::sleep_for(1s);
  const TTestCompositor::TPicture Pinned = Compositor.Screenshot();
  EXPECT_GE(ChangedOutside(Idle, Pinned, Frame[0], 0, 1280, 800).Count, 10000);
  // The DC Power popup lies left of the board, beside its ring: what changed there is the popup.
  const TBoardOnScreen Board = BoardOnScreen({0, 0, 1280, 800});
  const TChange Popup = ChangedOutside(Idle, Pinned, Board.X(0), 0, 1280, 800);
  ASSERT_GE(Popup.Count, 10000) << "no popup left of the board";
  // Previous, Next and Done stand in a row along its bottom, Next in the middle.
  Pointer.MoveTo((Popup.Left + Popup.Right) / 2, Popup.Bottom - 32);
  Pointer.Click();
  Pointer.MoveTo(8, 792);
  // Another popup comes up elsewhere, and the DC Power popup's place shows something else.
  const TChange Next = WaitForChangeOutside(Pinned, Popup.Left, Popup.Top, Popup.Right, Popup.Bottom, 10000);
  EXPECT_GE(Next.Count, 10000) << "Next opened no other popup";
  EXPECT_GT(ChangedWithin(Pinned, Compositor.Screenshot(), Popup.Left, Popup.Top, Popup.Right, Popup.Bottom), 1000);
  EXPECT_TRUE(Compositor.ProgramRunning());
}

}  // namespace
