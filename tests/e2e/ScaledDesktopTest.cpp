// The real program on a desktop that sets the scale factor: a settings manager publishing window
// scaling 2 (one played by the test, and XFCE's own xfsettingsd), and the user changing Xft.dpi
// while a popup is pinned (under openbox, and without a window manager, where the program places
// and sizes the maximised window itself). The windows are twice the size in root pixels at
// factor 2, follow a change within a second, and the pinned popup stays pinned.
#include <chrono>
#include <thread>

#include "DesktopFixture.h"
#include "SettingsDaemon.h"
#include "XSettingsBytes.h"
#include "XSettingsManager.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* BigScreen = "2560x1600x24";
constexpr const char* HelpTitle = "Instructions for Settings utility";

struct TSize {
  int Width = 0, Height = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

std::string Text(const TSize& S) { return std::to_string(S.Width) + " x " + std::to_string(S.Height); }

class ScaledDesktopTest : public TDesktopFixture {
 protected:
  // The server on a big screen with Manager, the desktop's resources, then the program.
  void StartDesktop(TWindowManager Manager, const std::string& Resources) {
    Start(Manager, {"-screen", "0", BigScreen}, Resources);
  }
  // The tour from the help window's Start button, pressed from the keyboard: without a window
  // manager the help window has the focus the program gave it.
  Window StartTour(TWindowManager Manager) {
    if (Manager != TWindowManager::Bare) return StartTheTour();
    if (!WaitForWindow(HelpTitle) || Xdotool({"key", "Return"}) != 0) return 0;
    return WaitForWindow("DC Power");
  }
  TSize ContentSize(Window W) {
    const std::vector<int> A = ScreenArea(W);
    return {A[2], A[3]};
  }
  // Waits up to a second for every window in Windows to have its size in Expected; false, with
  // what they had, when they did not.
  bool FollowWithinASecond(const std::vector<Window>& Windows, const std::vector<TSize>& Expected, std::string& Seen) {
    const auto Deadline = std::chrono::steady_clock::now() + 1s;
    for (;;) {
      Seen.clear();
      bool All = true;
      for (size_t I = 0; I < Windows.size(); ++I) {
        const TSize S = ContentSize(Windows[I]);
        Seen += Text(S) + " (expected " + Text(Expected[I]) + ") ";
        All = All && S == Expected[I];
      }
      if (All) return true;
      if (std::chrono::steady_clock::now() > Deadline) return false;
      std::this_thread::sleep_for(20ms);
    }
  }
  void SetResources(const std::string& Resources) {
    Display* D = Server.Peer();
    XChangeProperty(D, DefaultRootWindow(D), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(Resources.data()), int(Resources.size()));
    XSync(D, False);
  }
  bool Viewable(Window W) {
    XWindowAttributes A;
    return XGetWindowAttributes(Server.Peer(), W, &A) && A.map_state == IsViewable;
  }
  // The mouse crosses the board and leaves it for an empty spot of the main window: a popup
  // that was only hovered open would close; a pinned one stays.
  void CrossTheBoard(Window Main) {
    const std::vector<int> M = ScreenArea(Main);
    for (auto [X, Y] : {std::pair{M[0] + M[2] / 2, M[1] + M[3] / 2}, std::pair{M[0] + 8, M[1] + M[3] - 8}})
      ASSERT_EQ(Xdotool({"mousemove", "--sync", std::to_string(X), std::to_string(Y)}), 0);
    std::this_thread::sleep_for(300ms);
  }
};

TSize Doubled(const TSize& S) { return {2 * S.Width, 2 * S.Height}; }
TSize Halved(const TSize& S) { return {S.Width / 2, S.Height / 2}; }

class ScaleChangeTest : public ScaledDesktopTest, public ::testing::WithParamInterface<TWindowManager> {};

TEST_P(ScaleChangeTest, AFactorChangeWhileAPopupIsPinnedResizesEveryWindowAndKeepsThePopup) {
  StartDesktop(GetParam(), "Xft.dpi:\t96\n");
  const Window Main = WaitForWindow("Setup");
  ASSERT_NE(Main, 0u);
  const Window Help = WaitForWindow(HelpTitle);
  ASSERT_NE(Help, 0u);
  const TSize HelpAt1 = ContentSize(Help);
  std::string Seen;
  // xrdb -merge with Xft.dpi 192 while the help window is up.
  SetResources("Xft.antialias:\t1\nXft.dpi:\t192\n");
  EXPECT_TRUE(FollowWithinASecond({Help}, {Doubled(HelpAt1)}, Seen)) << "the help window at 192 dpi: " << Seen;
  // The tour pins a popup at 192 dpi; the factor goes back and forth under it.
  const Window Popup = StartTour(GetParam());
  ASSERT_NE(Popup, 0u) << "the tour opened no popup";
  const TSize PopupAt2 = ContentSize(Popup);
  ASSERT_EQ(PopupAt2.Width % 2 + PopupAt2.Height % 2, 0) << Text(PopupAt2) << " at scale 2";
  for (int Round = 0; Round < 2; ++Round) {
    SCOPED_TRACE("round " + std::to_string(Round + 1));
    SetResources("Xft.antialias:\t1\nXft.dpi:\t96\n");
    EXPECT_TRUE(FollowWithinASecond({Popup}, {Halved(PopupAt2)}, Seen)) << "the popup at 96 dpi: " << Seen;
    CrossTheBoard(Main);
    EXPECT_TRUE(Viewable(Popup)) << "the pinned popup closed at 96 dpi";
    // The maximised window still fills the screen (less the window manager's frame), no more.
    EXPECT_GT(ContentSize(Main).Width, 2400);
    EXPECT_LE(ContentSize(Main).Width, 2560);

    SetResources("Xft.antialias:\t1\nXft.dpi:\t192\n");
    EXPECT_TRUE(FollowWithinASecond({Popup}, {PopupAt2}, Seen)) << "the popup at 192 dpi: " << Seen;
    CrossTheBoard(Main);
    EXPECT_TRUE(Viewable(Popup)) << "the pinned popup closed at 192 dpi";
    EXPECT_GT(ContentSize(Main).Width, 2400);
    EXPECT_LE(ContentSize(Main).Width, 2560);
  }
}

// At a higher factor the screen holds fewer model pixels: the help window, centred on the big
// screen at 96 dpi, would hang off it at 192 and comes back onto it instead; the maximised main
// window still fills the screen. Back at 96 dpi the window stays where it was put.
TEST_P(ScaleChangeTest, AWindowThatWouldHangOffTheScreenAtTheNewFactorComesBackOntoIt) {
  StartDesktop(GetParam(), "Xft.dpi:\t96\n");
  const Window Main = WaitForWindow("Setup");
  ASSERT_NE(Main, 0u);
  const Window Help = WaitForWindow(HelpTitle);
  ASSERT_NE(Help, 0u);
  const std::vector<int> At1 = ScreenArea(Help);
  // Doubled where it stands, it would reach past the screen's right and bottom edges.
  ASSERT_GT(2 * (At1[0] + At1[2]), 2560) << "the case needs the help window right of the middle";
  SetResources("Xft.antialias:\t1\nXft.dpi:\t192\n");
  std::vector<int> At2;
  const auto Deadline = std::chrono::steady_clock::now() + 1s;
  bool Inside = false;
  while (!Inside && std::chrono::steady_clock::now() < Deadline) {
    std::this_thread::sleep_for(20ms);
    At2 = ScreenArea(Help);
    Inside = At2[2] == 2 * At1[2] && At2[0] >= 0 && At2[1] >= 0 && At2[0] + At2[2] <= 2560 && At2[1] + At2[3] <= 1600;
  }
  EXPECT_TRUE(Inside) << "the help window at 192 dpi is at " << At2[0] << "," << At2[1] << " " << At2[2] << " x "
                      << At2[3] << " on the 2560 x 1600 screen";
  EXPECT_TRUE(Viewable(Help));
  EXPECT_GT(ContentSize(Main).Width, 2400) << "the main window is no longer maximised";
  EXPECT_LE(ContentSize(Main).Width, 2560);
  // Back at 96 dpi nothing hangs off: the window keeps its place in model pixels.
  SetResources("Xft.antialias:\t1\nXft.dpi:\t96\n");
  std::string Seen;
  EXPECT_TRUE(FollowWithinASecond({Help}, {{At1[2], At1[3]}}, Seen)) << "the help window at 96 dpi: " << Seen;
  std::this_thread::sleep_for(300ms);
  // Where its frame starts, in root pixels: the window manager's frame is no model pixel.
  auto FrameAt = [&](const std::vector<int>& Content) {
    const std::vector<long> E = Server.FrameExtents(Help);
    return std::pair<int, int>{Content[0] - int(E.empty() ? 0 : E[0]), Content[1] - int(E.empty() ? 0 : E[2])};
  };
  const auto [Left2, Top2] = FrameAt(At2);
  const auto [Left1, Top1] = FrameAt(ScreenArea(Help));
  EXPECT_NEAR(Left1, Left2 / 2, 2) << "the help window moved at 96 dpi";
  EXPECT_NEAR(Top1, Top2 / 2, 2) << "the help window moved at 96 dpi";
  EXPECT_GT(ContentSize(Main).Width, 2400);
}

INSTANTIATE_TEST_SUITE_P(Desktop, ScaleChangeTest, ::testing::Values(TWindowManager::Bare, TWindowManager::Openbox),
                         [](const auto& Info) { return TestName(Info.param); });

TEST_F(ScaledDesktopTest, ASettingsManagerWithWindowScaling2DoublesEveryWindow) {
  XSetErrorHandler(IgnoreXErrors);
  if (!TTestXServer::Installed("Xvfb") || !TTestXServer::Installed("xdotool")) GTEST_SKIP() << "Xvfb or xdotool missing";
  std::string Error;
  // The help window grows with the screen in model pixels, by a factor that is 1 on this screen at
  // both scales: it keeps its size in model pixels, as the popup does.
  ASSERT_TRUE(Server.Start(TWindowManager::Openbox, Error, {"-screen", "0", "800x600x24"})) << Error;
  // The help window and the tour's popup without a settings manager ...
  ASSERT_GT(Server.StartProgram(), 0);
  Window Help = WaitForWindow(HelpTitle);
  ASSERT_NE(Help, 0u);
  const TSize HelpAt1 = ContentSize(Help);
  Window Popup = StartTheTour();
  ASSERT_NE(Popup, 0u) << "the tour opened no popup";
  const TSize PopupAt1 = ContentSize(Popup);
  Server.KillProgram();
  ASSERT_TRUE(WaitUntil([&] { return !Viewable(Popup); }));

  // ... and with one that publishes window scaling 2, running before the program as in a session.
  TTestXSettingsManager Manager(Server.Peer());
  Manager.Take(TXSettingsBytes().String("Net/ThemeName", "Xfce").Integer("Gdk/WindowScalingFactor", 2).Bytes());
  ASSERT_GT(Server.StartProgram(), 0);
  Help = WaitForWindow(HelpTitle);
  ASSERT_NE(Help, 0u);
  EXPECT_EQ(ContentSize(Help), Doubled(HelpAt1)) << Text(ContentSize(Help)) << " for " << Text(HelpAt1);
  Popup = StartTheTour();
  ASSERT_NE(Popup, 0u) << "the tour opened no popup";
  EXPECT_EQ(ContentSize(Popup), Doubled(PopupAt1)) << Text(ContentSize(Popup)) << " for " << Text(PopupAt1);

  // The user sets the scaling back to 1.
  Manager.Publish(TXSettingsBytes().String("Net/ThemeName", "Xfce").Integer("Gdk/WindowScalingFactor", 1).Bytes());
  std::string Seen;
  EXPECT_TRUE(FollowWithinASecond({Popup}, {PopupAt1}, Seen)) << "at scaling 1: " << Seen;
  EXPECT_TRUE(Viewable(Popup)) << "the pinned popup closed";
  Manager.Vanish();
}

TEST_F(ScaledDesktopTest, XfcesSettingsDaemonSettingWindowScaling2DoublesEveryWindow) {
  XSetErrorHandler(IgnoreXErrors);
  if (!TTestXServer::Installed("Xvfb") || !TTestXServer::Installed("xdotool")) GTEST_SKIP() << "Xvfb or xdotool missing";
  if (!TXfceSettingsDaemon::Installed()) GTEST_SKIP() << "xfsettingsd (xfce4-settings), xfconf-query or dbus-run-session missing";
  std::string Error;
  ASSERT_TRUE(Server.Start(TWindowManager::Openbox, Error, {"-screen", "0", BigScreen})) << Error;
  TXfceSettingsDaemon Daemon;
  ASSERT_TRUE(Daemon.Start(Server.Name(), 1, Error)) << Error;
  ASSERT_GT(Server.StartProgram(), 0);
  const Window Help = WaitForWindow(HelpTitle);
  ASSERT_NE(Help, 0u);
  const TSize HelpAt1 = ContentSize(Help);
  std::string Seen;
  // Appearance, Settings, Window Scaling: 2x.
  ASSERT_TRUE(Daemon.SetInteger("/Gdk/WindowScalingFactor", 2));
  EXPECT_TRUE(FollowWithinASecond({Help}, {Doubled(HelpAt1)}, Seen)) << "the help window at scaling 2: " << Seen;
  const Window Popup = StartTheTour();
  ASSERT_NE(Popup, 0u) << "the tour opened no popup";
  const TSize PopupAt2 = ContentSize(Popup);
  ASSERT_EQ(PopupAt2.Width % 2 + PopupAt2.Height % 2, 0) << Text(PopupAt2) << " at scale 2";
  ASSERT_TRUE(Daemon.SetInteger("/Gdk/WindowScalingFactor", 1));
  EXPECT_TRUE(FollowWithinASecond({Popup}, {Halved(PopupAt2)}, Seen)) << "the popup at scaling 1: " << Seen;
  ASSERT_TRUE(Daemon.SetInteger("/Gdk/WindowScalingFactor", 2));
  EXPECT_TRUE(FollowWithinASecond({Popup}, {PopupAt2}, Seen)) << "the popup at scaling 2 again: " << Seen;
  EXPECT_TRUE(Viewable(Popup)) << "the pinned popup closed";
  Server.KillProgram();
  Daemon.Stop();
}

}  // namespace
