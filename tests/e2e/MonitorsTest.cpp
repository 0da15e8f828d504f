// Two RandR monitors on one 3286 x 1080 Xvfb screen, made with xrandr: a 1366 x 768 primary at
// the left and a 1920 x 1080 monitor right of it. The back end reports both with the primary
// flag and follows a change; the real program sizes its help window by the primary (factor
// 768 / 450 = 1.71: 521 x 236, where the whole screen would give 2.4: 732 x 331) and opens
// maximised on the primary.
#include <unistd.h>

#include <chrono>
#include <thread>

#include "X11Fixture.h"

namespace {

using namespace X11Test;
using namespace std::chrono_literals;

const std::vector<std::string> TwoMonitorScreen = {"-screen", "0", "3286x1080x24"};

// Xvfb's one output, "screen", goes to the primary, which the leading star marks; the other
// monitor shows no output. The second is defined first, so the server's order is not ours.
bool MakeTwoMonitors(const TTestXServer& Server) {
  return Server.Run({"xrandr", "--setmonitor", "SECOND", "1920/508x1080/286+1366+0", "none"}) == 0 &&
         Server.Run({"xrandr", "--setmonitor", "*PRIMARY", "1366/361x768/203+0+0", "screen"}) == 0;
}

class X11MonitorsTest : public TX11Fixture {
 protected:
  std::vector<std::string> ServerArgs() const override { return TwoMonitorScreen; }
};

TEST_P(X11MonitorsTest, TheBackEndReportsTheRandrMonitorsWithThePrimaryAndFollowsAChange) {
  if (!TTestXServer::Installed("xrandr")) GTEST_SKIP() << "xrandr is not installed";
  Display.reset();
  ASSERT_TRUE(MakeTwoMonitors(Server));
  OpenDisplay();
  EXPECT_EQ(Display->ScreenRect(), Rect(0, 0, 3286, 1080));
  std::vector<TMonitor> Monitors = Display->Monitors();
  ASSERT_EQ(Monitors.size(), 2u);
  std::sort(Monitors.begin(), Monitors.end(), [](const TMonitor& A, const TMonitor& B) { return A.Bounds.Left < B.Bounds.Left; });
  EXPECT_EQ(Monitors[0].Bounds, Rect(0, 0, 1366, 768));
  EXPECT_TRUE(Monitors[0].Primary);
  EXPECT_EQ(Monitors[1].Bounds, Rect(1366, 0, 3286, 1080));
  EXPECT_FALSE(Monitors[1].Primary);
  // No panels: each monitor is all work area.
  EXPECT_EQ(Monitors[0].WorkArea, Monitors[0].Bounds);
  EXPECT_EQ(Monitors[1].WorkArea, Monitors[1].Bounds);

  // The second monitor goes away while the program runs.
  ASSERT_EQ(Server.Run({"xrandr", "--delmonitor", "SECOND"}), 0);
  EXPECT_TRUE(Pump([&] { return Display->Monitors().size() == 1; })) << Display->Monitors().size() << " monitors";
  EXPECT_EQ(PrimaryMonitor(Display->Monitors()).Bounds, Rect(0, 0, 1366, 768));
}

INSTANTIATE_TEST_SUITE_P(Desktop, X11MonitorsTest, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool>& Info) { return Info.param ? "Openbox" : "BareServer"; });

class ProgramOnTwoMonitorsTest : public ::testing::TestWithParam<TWindowManager> {
 protected:
  void SetUp() override {
    XSetErrorHandler(IgnoreXErrors);
    if (!TTestXServer::Installed("Xvfb") || !TTestXServer::Installed("xrandr")) GTEST_SKIP() << "Xvfb or xrandr missing";
    std::string Error;
    ASSERT_TRUE(Server.Start(GetParam(), Error, TwoMonitorScreen)) << Error;
    ASSERT_TRUE(MakeTwoMonitors(Server));
    ASSERT_GT(Server.StartProgram(), 0);
  }
  // Left, top, width and height of W's content on the screen, once it has been steady for a
  // moment (a window manager may still be placing it); empty when W never appears.
  std::vector<int> SteadyArea(const std::string& Title) {
    std::vector<int> Last;
    int Steady = 0;
    for (int I = 0; I < 200 && Steady < 5; ++I) {
      std::this_thread::sleep_for(50ms);
      const Window W = Server.FindViewable(Title);
      if (!W) continue;
      const std::vector<int> Now = Server.ScreenArea(W);
      Steady = Now == Last ? Steady + 1 : 0;
      Last = Now;
    }
    return Steady >= 5 ? Last : std::vector<int>{};
  }
  TTestXServer Server;
};

TEST_P(ProgramOnTwoMonitorsTest, TheHelpWindowIsSizedByThePrimaryAndTheMainWindowFillsIt) {
  const std::vector<int> Help = SteadyArea("Instructions for Settings utility");
  ASSERT_EQ(Help.size(), 4u) << "no help window";
  EXPECT_EQ(Help[2], 521);
  EXPECT_EQ(Help[3], 236);
  EXPECT_GE(Help[0], 0);
  EXPECT_LE(Help[0] + Help[2], 1366) << "the help window reaches past the primary";
  EXPECT_LE(Help[1] + Help[3], 768);

  const std::vector<int> Main = SteadyArea("Setup");
  ASSERT_EQ(Main.size(), 4u) << "no main window";
  // Frame and all (the manager's theme may keep one on maximised windows too), the window
  // spans the primary.
  std::vector<long> Frame = Server.FrameExtents(Server.FindViewable("Setup"));
  if (Frame.empty()) Frame.assign(4, 0);
  EXPECT_EQ(Main[0] - Frame[0], 0);
  EXPECT_EQ(Main[2] + Frame[0] + Frame[1], 1366) << "the main window is not maximised on the primary";
  EXPECT_LE(Main[1] + Main[3] + Frame[3], 768);
}

INSTANTIATE_TEST_SUITE_P(Desktop, ProgramOnTwoMonitorsTest, ::testing::Values(TWindowManager::Bare, TWindowManager::Openbox),
                         [](const ::testing::TestParamInfo<TWindowManager>& Info) { return TestName(Info.param); });

}  // namespace
