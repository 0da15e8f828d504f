// The real program on an Xvfb with RandR whose mode xrandr changes from 1920 x 1080 to
// 800 x 600 and back while a popup is pinned: the popup comes onto the smaller screen (the
// rule it opened with: its outer frame inside the primary monitor), and stays there when the
// screen grows again. Under openbox and metacity (the tour is started through the manager).
#include "DesktopFixture.h"

namespace {

class PopupsOnAChangingScreenTest : public TDesktopFixture, public ::testing::WithParamInterface<TWindowManager> {
 protected:
  // A mode of Width x Height for Xvfb's one output, "screen", then switched to.
  bool UseMode(int Width, int Height) {
    const std::string Name = std::to_string(Width) + "x" + std::to_string(Height) + "_test";
    const std::string W = std::to_string(Width), H = std::to_string(Height);
    if (!(Width == 1920 && Height == 1080)) {
      // Timings matter not to Xvfb; only the sizes do.
      Server.Run({"xrandr", "--newmode", Name, "40", W, std::to_string(Width + 40), std::to_string(Width + 80),
                  std::to_string(Width + 120), H, std::to_string(Height + 1), std::to_string(Height + 4),
                  std::to_string(Height + 10)});
      Server.Run({"xrandr", "--addmode", "screen", Name});
    }
    return Server.Run({"xrandr", "--output", "screen", "--mode", Width == 1920 && Height == 1080 ? "1920x1080" : Name}) == 0;
  }
  // Asked of the server: Xlib's own figure is the one from connecting.
  int ScreenWidth() {
    Window Root;
    int X, Y;
    unsigned W = 0, H, Border, Depth;
    XGetGeometry(Server.Peer(), DefaultRootWindow(Server.Peer()), &Root, &X, &Y, &W, &H, &Border, &Depth);
    return int(W);
  }
};

TEST_P(PopupsOnAChangingScreenTest, APinnedPopupIsKeptOnAScreenThatShrinksAndStaysWhenItGrows) {
  if (!TTestXServer::Installed("xrandr")) GTEST_SKIP() << "xrandr is not installed";
  Start(GetParam(), {"-screen", "0", "1920x1080x24", "+extension", "RANDR"}, "");
  if (HasFatalFailure() || IsSkipped()) return;
  Window Popup = StartTheTour();
  ASSERT_NE(Popup, 0u) << "the tour pinned no DC Power popup";
  const std::vector<int> Opened = ScreenArea(Popup);
  ASSERT_TRUE(Opened[0] + Opened[2] > 800 || Opened[1] + Opened[3] > 600)
      << "the case needs a popup beyond 800 x 600, not at " << Opened[0] << "," << Opened[1];

  ASSERT_TRUE(UseMode(800, 600));
  ASSERT_TRUE(WaitUntil([&] { return ScreenWidth() == 800; }));
  // The frame's outer edge by the model's metrics (4 on each side, a tool window's caption 15)
  // and the real one's may differ by a few pixels; what counts is that the content is inside.
  std::vector<int> Kept;
  EXPECT_TRUE(WaitUntil([&] {
    Kept = ScreenArea(Popup);
    return Kept[0] >= 0 && Kept[1] >= 0 && Kept[0] + Kept[2] <= 800 && Kept[1] + Kept[3] <= 600;
  })) << "the popup is at " << Kept[0] << "," << Kept[1] << " " << Kept[2] << "x" << Kept[3];
  EXPECT_NE(Server.FindViewable("DC Power"), 0u);

  ASSERT_TRUE(UseMode(1920, 1080));
  ASSERT_TRUE(WaitUntil([&] { return ScreenWidth() == 1920; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(ScreenArea(Popup), Kept) << "the popup moved when the screen grew";
}

INSTANTIATE_TEST_SUITE_P(Desktop, PopupsOnAChangingScreenTest, ::testing::Values(TWindowManager::Openbox, TWindowManager::Metacity),
                         [](const auto& Info) { return TestName(Info.param); });

}  // namespace
