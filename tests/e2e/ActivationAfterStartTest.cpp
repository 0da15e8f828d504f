// The real program under each window manager, right after the tour's Start: the program has
// asked for the first popup's activation, and the user activates the main window (a task bar's
// button) before a second has gone. The user's activation wins: the main window has the
// keyboard, and Alt+H, T opens the Technical Support window from its menu.
#include <gtest/gtest.h>

#include <string>

#include "DesktopFixture.h"
#include "RootProperties.h"

namespace {

class ActivationAfterStartTest : public TDesktopFixture, public ::testing::WithParamInterface<TWindowManager> {
 protected:
  void SetUp() override { Start(GetParam(), {}, ""); }
};

// Start from the keyboard, then the task bar's button of the main window (xdotool asks as a
// pager does): at once, before the program has even read the key, or once the tour's popup is
// on the screen and the program still waits for its activation.
TEST_P(ActivationAfterStartTest, TheUsersActivationOfTheMainWindowIsNotSwallowed) {
  for (bool AtOnce : {true, false}) {
    SCOPED_TRACE(AtOnce ? "activated at once" : "activated as the popup shows");
    if (!AtOnce) {
      Stop();
      Start(GetParam(), {}, "");
    }
    Display* D = Server.Peer();
    Window Main = WaitForWindow("Setup");
    ASSERT_NE(Main, 0u);
    Window Help = WaitForWindow("Instructions for Settings utility");
    ASSERT_NE(Help, 0u);
    ASSERT_EQ(Xdotool({"windowactivate", "--sync", std::to_string(Help)}), 0);
    ASSERT_EQ(Xdotool({"key", "Return"}), 0);
    if (!AtOnce) {
      ASSERT_NE(WaitForWindow("DC Power"), 0u) << "the tour opened no popup";
    }
    ASSERT_EQ(Xdotool({"windowactivate", std::to_string(Main)}), 0);
    ASSERT_NE(WaitForWindow("DC Power"), 0u) << "the tour opened no popup";
    EXPECT_TRUE(WaitUntil([&] { return ActiveWindow(D) == Main; })) << "the main window lost the keyboard again";
    ASSERT_EQ(Xdotool({"key", "alt+h"}), 0);
    ASSERT_EQ(Xdotool({"key", "t"}), 0);
    EXPECT_NE(Server.WaitForViewable("Technical Support", 3000), 0u) << "Alt+H, T did not reach the main window's menu";
  }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, ActivationAfterStartTest,
                         ::testing::Values(TWindowManager::Openbox, TWindowManager::Xfwm4, TWindowManager::Metacity),
                         [](const auto& Info) { return TestName(Info.param); });

}  // namespace
