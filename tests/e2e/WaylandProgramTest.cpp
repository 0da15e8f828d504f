// The real program on headless Wayland compositors: on weston (no input, screenshots) its main
// window comes up maximised below the panel with the board drawn, at several output sizes, and
// the compositor going away ends it with 0; on sway (input through wtype and the seat's cursor)
// File, Exit from the keyboard ends it with 0.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <string>
#include <thread>

#include "WaylandCompositor.h"

namespace {

using namespace std::chrono_literals;

constexpr uint32_t MenuBarFace = 0xD4D0C8;  // clBtnFace
constexpr uint32_t WindowFace = 0xFFFFFF;   // the main window's own colour, around the board

struct TOutputSize {
  int Width, Height;
};

class WestonProgramTest : public ::testing::TestWithParam<TOutputSize> {
 protected:
  void SetUp() override {
    if (std::string M = TTestCompositor::Missing(TCompositorKind::Weston); !M.empty()) GTEST_SKIP() << M << " is not installed";
    std::string Error;
    ASSERT_TRUE(Compositor.Start(TCompositorKind::Weston, Error, GetParam().Width, GetParam().Height)) << Error;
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
  EXPECT_LT(Top, 64);
  // Maximised, the window reaches the output's bottom corners with its own face.
  EXPECT_EQ(Shot.At(0, Shot.Height - 1), WindowFace);
  EXPECT_EQ(Shot.At(Shot.Width - 1, Shot.Height - 1), WindowFace);
  // The board is drawn around the middle: many colours there, not the face alone.
  int Photograph = 0;
  for (int Y = Shot.Height / 2 - 20; Y < Shot.Height / 2 + 20; ++Y)
    for (int X = Shot.Width / 2 - 20; X < Shot.Width / 2 + 20; ++X)
      if (Shot.At(X, Y) != WindowFace && Shot.At(X, Y) != MenuBarFace) ++Photograph;
  EXPECT_GT(Photograph, 40 * 40 / 2);
  EXPECT_TRUE(Compositor.ProgramRunning());
}

TEST_P(WestonProgramTest, TheCompositorGoingAwayEndsItWithZero) {
  ASSERT_GT(Compositor.StartProgram(), 0);
  TTestCompositor::TPicture Shot;
  ASSERT_GE(WaitForMenuBarRow(Shot), 0);
  Compositor.StopCompositor();
  EXPECT_EQ(Compositor.WaitForProgramExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Outputs, WestonProgramTest,
                         ::testing::Values(TOutputSize{1024, 768}, TOutputSize{1280, 800}, TOutputSize{1920, 1080}),
                         [](const auto& Info) {
                           return std::to_string(Info.param.Width) + "x" + std::to_string(Info.param.Height);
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
  // Types Keys with one virtual keyboard. Each run of wtype makes a keyboard of its own, and the
  // compositor hands it to the program only after its first key went down: it waits a little
  // before that key, which would otherwise arrive as already held.
  int Type(const std::vector<std::string>& Keys) {
    std::vector<std::string> Args{"wtype", "-s", "200"};
    Args.insert(Args.end(), Keys.begin(), Keys.end());
    return Compositor.Run(Args);
  }

  // The size sway gave the window named Name: the "rect" of its node in the tree, which comes
  // before the node's name; {0, 0} when there is none.
  std::pair<int, int> SizeOf(const std::string& Name) {
    const std::string Tree = Compositor.Tree();
    const size_t At = Tree.find("\"name\": \"" + Name + "\"");
    if (At == std::string::npos) return {0, 0};
    const size_t Rect = Tree.rfind("\"rect\": {", At);
    if (Rect == std::string::npos) return {0, 0};
    auto Number = [&](const char* Key) {
      const size_t K = Tree.find(std::string("\"") + Key + "\": ", Rect);
      return K == std::string::npos || K > At ? 0 : std::atoi(Tree.c_str() + K + std::strlen(Key) + 4);
    };
    return {Number("width"), Number("height")};
  }

  TTestCompositor Compositor;
};

TEST_F(SwayProgramTest, OpensFillingTheOutputAndFileExitFromTheKeyboardEndsIt) {
  ASSERT_GT(Compositor.StartProgram(), 0);
  ASSERT_TRUE(WaitForTree("\"app_id\": \"qx4410-setup\"")) << Compositor.Tree();
  ASSERT_TRUE(WaitForTree("\"name\": \"Setup\""));
  // The help window comes up shortly after the main window and takes the keyboard.
  ASSERT_TRUE(WaitForTree("\"name\": \"Instructions for Settings utility\"")) << Compositor.Tree();
  // The only tiled window, borderless: it has the whole output.
  EXPECT_EQ(SizeOf("Setup"), std::make_pair(1280, 800)) << Compositor.Tree();
  ASSERT_EQ(Sway({"[title=\"^Setup$\"]", "focus"}), 0);
  std::this_thread::sleep_for(200ms);
  ASSERT_EQ(Type({"-M", "alt", "f", "-m", "alt", "-s", "300", "e"}), 0);
  EXPECT_EQ(Compositor.WaitForProgramExit(), 0);
}

}  // namespace
