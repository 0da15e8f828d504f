// The program's windows follow the scale of the outputs they are on: on sway (integer scales
// through wl_output.scale and wl_surface.enter/leave) a window moved to a denser output paints
// buffers of that density and says their scale, and moved back paints at 1 again; an output's
// scale changed under the window does the same. What the program sent is read from its
// protocol log (WAYLAND_DEBUG), the picture from grim.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "WaylandCompositor.h"
#include "toolkit/display/wayland/WaylandDisplay.h"

namespace {

using namespace std::chrono_literals;

// One picture the program committed to a surface: the buffer's size and the scale the surface
// declared for it.
struct TCommitted {
  int Surface = 0;
  int Width = 0, Height = 0;
  int Scale = 1;
  int DestinationWidth = 0, DestinationHeight = 0;  // its viewport's, 0 when it has none
};

// The pictures committed, in order, as the protocol log tells (object ids may be reused once
// destroyed: a buffer's size is that of its latest creation).
std::vector<TCommitted> Committed(const std::string& Log) {
  static const std::regex Line(
      R"(-> wl_shm_pool@\d+\.create_buffer\(new id wl_buffer@(\d+), \d+, (\d+), (\d+),)"
      R"(|-> wl_surface@(\d+)\.attach\(wl_buffer@(\d+))"
      R"(|-> wl_surface@(\d+)\.set_buffer_scale\((\d+)\))"
      R"(|-> wl_surface@(\d+)\.commit\(\))"
      R"(|-> wp_viewporter@\d+\.get_viewport\(new id wp_viewport@(\d+), wl_surface@(\d+)\))"
      R"(|-> wp_viewport@(\d+)\.set_destination\((-?\d+), (-?\d+)\))");
  std::map<int, std::pair<int, int>> BufferSize, Destination;
  std::map<int, int> Attached, Scale, ViewportOf;
  std::vector<TCommitted> Out;
  for (std::sregex_iterator It(Log.begin(), Log.end(), Line), End; It != End; ++It) {
    const std::smatch& M = *It;
    auto N = [&](int I) { return std::stoi(M[I]); };
    if (M[1].matched) BufferSize[N(1)] = {N(2), N(3)};
    else if (M[4].matched) Attached[N(4)] = N(5);
    else if (M[6].matched) Scale[N(6)] = N(7);
    else if (M[9].matched) ViewportOf[N(9)] = N(10);
    else if (M[11].matched) Destination[ViewportOf[N(11)]] = {N(12), N(13)};
    else if (auto A = Attached.find(N(8)); A != Attached.end()) {
      const auto Size = BufferSize[A->second];
      const auto To = Destination.count(N(8)) ? Destination[N(8)] : std::pair<int, int>{0, 0};
      Out.push_back({N(8), Size.first, Size.second, Scale.count(N(8)) ? Scale[N(8)] : 1, To.first, To.second});
      Attached.erase(A);
    }
  }
  return Out;
}

class SwayScaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string M = TTestCompositor::Missing(TCompositorKind::Sway); !M.empty()) GTEST_SKIP() << M << " is not installed";
    std::string Error;
    ASSERT_TRUE(Compositor.Start(TCompositorKind::Sway, Error, 1280, 800)) << Error;
  }
  int Sway(const std::vector<std::string>& Command) {
    std::vector<std::string> Args{"swaymsg"};
    Args.insert(Args.end(), Command.begin(), Command.end());
    return Compositor.Run(Args);
  }
  // Waits up to 10 s for the main window (the surface of the first picture committed) to be
  // committed a picture Width wide at Scale after the first Skip pictures (one of the old factor
  // may come before it: a paint under way as the scale changed).
  bool WaitForMainPicture(size_t Skip, int Width, int Scale) {
    for (auto Deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < Deadline;) {
      const std::vector<TCommitted> C = Committed(Compositor.ProtocolLog());
      for (size_t I = Skip; I < C.size(); ++I)
        if (C[I].Surface == C.front().Surface && C[I].Width == Width && C[I].Scale == Scale) return true;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }
  size_t PicturesSoFar() { return Committed(Compositor.ProtocolLog()).size(); }
  // The pictures committed so far, for a failure's message.
  std::string Pictures() {
    std::string S;
    for (const TCommitted& C : Committed(Compositor.ProtocolLog()))
      S += std::to_string(C.Surface) + ":" + std::to_string(C.Width) + "x" + std::to_string(C.Height) + "@" +
           std::to_string(C.Scale) + " ";
    return S;
  }

  TTestCompositor Compositor;
};

// A second output of twice the density beside the first, with the same logical size: the main
// window, tiled on either, keeps its logical size and only its density changes.
TEST_F(SwayScaleTest, AWindowMovedToADenserOutputPaintsAtItsScaleAndBackAtOne) {
  ASSERT_EQ(Sway({"create_output"}), 0);
  ASSERT_EQ(Sway({"output", "HEADLESS-2", "resolution", "2560x1600", "scale", "2", "position", "1280", "0"}), 0);
  ASSERT_EQ(Sway({"focus", "output", "HEADLESS-1"}), 0);
  ASSERT_GT(Compositor.StartProgramLoggingProtocol(), 0);
  ASSERT_TRUE(WaitForMainPicture(0, 1280, 1)) << "the main window came up at 1 on the first output: " << Pictures();

  const size_t Before = PicturesSoFar();
  ASSERT_EQ(Sway({"[title=\"^Setup$\"]", "move", "container", "to", "output", "HEADLESS-2"}), 0);
  EXPECT_TRUE(WaitForMainPicture(Before, 2560, 2)) << Pictures();

  const size_t Moved = PicturesSoFar();
  ASSERT_EQ(Sway({"[title=\"^Setup$\"]", "move", "container", "to", "output", "HEADLESS-1"}), 0);
  EXPECT_TRUE(WaitForMainPicture(Moved, 1280, 1)) << Pictures();
  EXPECT_TRUE(Compositor.ProgramRunning());
}

// The user setting the output's scale under the window: sway 1.7 rounds 1.5 up to 2 for its
// clients (it offers no fractional scale) and shows the logical 853 x 533 at 1.5.
TEST_F(SwayScaleTest, TheOutputsScaleChangedUnderTheWindowIsFollowed) {
  ASSERT_GT(Compositor.StartProgramLoggingProtocol(), 0);
  ASSERT_TRUE(WaitForMainPicture(0, 1280, 1)) << Pictures();
  struct TCase {
    const char* Scale;
    int Width, Factor;  // the main window's picture: the output's logical width at Factor
  };
  for (const TCase& C : {TCase{"2", 1280, 2}, TCase{"1", 1280, 1}, TCase{"1.5", 1706, 2}}) {
    SCOPED_TRACE(C.Scale);
    const size_t Before = PicturesSoFar();
    ASSERT_EQ(Sway({"output", "HEADLESS-1", "scale", C.Scale}), 0);
    EXPECT_TRUE(WaitForMainPicture(Before, C.Width, C.Factor)) << Pictures();
  }
  EXPECT_TRUE(Compositor.ProgramRunning());
}

// The model's screen is the output's logical size at every scale, as the compositor lays
// windows out in it: at 1.5 the mode divided by the whole scale sway gives clients (2) would
// be a third too small.
TEST_F(SwayScaleTest, TheScreenIsTheOutputsLogicalSizeAndNewWindowsStartAtItsScale) {
  struct TCase {
    const char* Scale;
    TRect Screen;
    double Factor;  // what a new window starts with: sway 1.7 gives clients whole scales only
  };
  for (const TCase& C : {TCase{"1", {0, 0, 1280, 800}, 1}, TCase{"1.5", {0, 0, 853, 533}, 2},
                         TCase{"2", {0, 0, 640, 400}, 2}}) {
    SCOPED_TRACE(C.Scale);
    ASSERT_EQ(Sway({"output", "HEADLESS-1", "scale", C.Scale}), 0);
    std::string Error;
    std::unique_ptr<TDisplay> Display = OpenWaylandDisplay(Compositor.Socket().c_str(), "qx4410-setup", Error);
    ASSERT_TRUE(Display) << Error;
    EXPECT_EQ(Display->ScreenRect(), C.Screen);
    EXPECT_EQ(Display->WorkArea(), C.Screen);
    EXPECT_EQ(Display->ScaleFactor(), C.Factor);
  }
}

// KWin offers wp_fractional_scale_v1: at 1.25, 1.5 and 2 the main window's buffers are the
// device size of its logical one (rounded as every edge is), with buffer scale 1, and its viewport
// shows them at the logical size, so that the compositor enlarges nothing.
class KWinScaleTest : public ::testing::TestWithParam<double> {
 protected:
  void SetUp() override {
    if (std::string M = TTestCompositor::Missing(TCompositorKind::KWin); !M.empty()) GTEST_SKIP() << M << " is not installed";
    std::string Error;
    ASSERT_TRUE(Compositor.Start(TCompositorKind::KWin, Error, int(1280 * GetParam()), int(800 * GetParam()), GetParam()))
        << Error;
  }
  TTestCompositor Compositor;
};

TEST_P(KWinScaleTest, TheMainWindowPaintsAtThePreferredScaleShownThroughAViewport) {
  ASSERT_GT(Compositor.StartProgramLoggingProtocol(), 0);
  TCommitted Main;
  for (auto Deadline = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < Deadline;) {
    // The main window is maximised: the first surface whose viewport is the output's width.
    for (const TCommitted& C : Committed(Compositor.ProtocolLog()))
      if (C.DestinationWidth == 1280) Main = C;
    if (Main.Width == int(1280 * GetParam() + 0.5)) break;
    std::this_thread::sleep_for(100ms);
  }
  ASSERT_GT(Main.DestinationHeight, 0) << "no picture of the output's width shown through a viewport";
  EXPECT_EQ(Main.Width, int(std::floor(Main.DestinationWidth * GetParam() + 0.5)));
  EXPECT_EQ(Main.Height, int(std::floor(Main.DestinationHeight * GetParam() + 0.5)));
  EXPECT_EQ(Main.Scale, 1);
  EXPECT_TRUE(Compositor.ProgramRunning());
}

TEST_P(KWinScaleTest, TheScreenIsTheOutputsLogicalSizeAndNewWindowsStartAtItsScale) {
  std::string Error;
  std::unique_ptr<TDisplay> Display = OpenWaylandDisplay(Compositor.Socket().c_str(), "qx4410-setup", Error);
  ASSERT_TRUE(Display) << Error;
  EXPECT_EQ(Display->ScreenRect(), Rect(0, 0, 1280, 800));
  // Before any window: the output's own fraction, so that the fonts are readied at it and the
  // first window paints at it from its first frame.
  EXPECT_EQ(Display->ScaleFactor(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Scales, KWinScaleTest, ::testing::Values(1.25, 1.5, 2.0), [](const auto& Info) {
  return "At" + std::to_string(int(Info.param * 100));
});

}  // namespace
