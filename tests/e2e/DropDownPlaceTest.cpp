// The real program's drop-down menus under each window manager, at scale 1 and 2: a menu opens
// right below its heading, where the program's own bar is on the screen, whatever frame the
// window manager puts around the main window (its frame is not the program's own model of one).
#include <gtest/gtest.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "DesktopFixture.h"
#include "ScreenPng.h"

namespace {

// Our drop-down menu on the screen: the viewable window that bypasses the window manager and
// carries the program's class. Left, top, width and height; empty when none is up.
std::vector<int> DropDownOnScreen(Display* D) {
  Window Root, Parent, *Children = nullptr;
  unsigned N = 0;
  std::vector<int> Found;
  if (!XQueryTree(D, DefaultRootWindow(D), &Root, &Parent, &Children, &N)) return Found;
  for (unsigned I = 0; I < N && Found.empty(); ++I) {
    XWindowAttributes A;
    if (!XGetWindowAttributes(D, Children[I], &A) || !A.override_redirect || A.map_state != IsViewable) continue;
    XClassHint Class{};
    if (!XGetClassHint(D, Children[I], &Class)) continue;
    if (Class.res_name && std::string(Class.res_name) == "qx4410-setup") Found = {A.x, A.y, A.width, A.height};
    if (Class.res_name) XFree(Class.res_name);
    if (Class.res_class) XFree(Class.res_class);
  }
  if (Children) XFree(Children);
  return Found;
}

using TPlace = std::tuple<TWindowManager, int>;

class DropDownPlaceTest : public TDesktopFixture, public ::testing::WithParamInterface<TPlace> {
 protected:
  void SetUp() override {
    const int Scale = std::get<1>(GetParam());
    Start(std::get<0>(GetParam()), {"-screen", "0", std::to_string(1024 * Scale) + "x" + std::to_string(768 * Scale) + "x24"},
          "Xft.dpi:\t" + std::to_string(96 * Scale) + "\n");
  }
};

TEST_P(DropDownPlaceTest, AMenuOpensRightBelowItsHeading) {
  const int Scale = std::get<1>(GetParam());
  Display* D = Server.Peer();
  Window Main = WaitForWindow("Setup");
  ASSERT_NE(Main, 0u);
  Window Help = WaitForWindow("Instructions for Settings utility");
  ASSERT_NE(Help, 0u);
  AskToClose(Help);
  ASSERT_TRUE(WaitUntil([&] { return Server.FindViewable("Instructions for Settings utility") == 0; }));
  std::vector<int> M;
  ASSERT_TRUE(WaitUntil([&] { return (M = ScreenArea(Main))[2] >= 1000 * Scale; })) << "not maximised";
  ASSERT_EQ(Xdotool({"windowactivate", "--sync", std::to_string(Main)}), 0);
  ASSERT_EQ(Xdotool({"key", "alt+f"}), 0);
  std::vector<int> Menu;
  ASSERT_TRUE(WaitUntil([&] { return !(Menu = DropDownOnScreen(D)).empty(); })) << "Alt+F opened no menu";
  M = ScreenArea(Main);
  if (const char* Dir = std::getenv("SETUP_SCREENSHOT_DIR"))
    SaveScreenPng(D, std::string(Dir) + "/dropdown-" + TestName(std::get<0>(GetParam())) + "-" + std::to_string(Scale) + ".png");
  // The File heading is the bar's first, at its left edge; its rectangle ends one row above
  // the bar's own bottom (19 model pixels high), where the menu begins.
  EXPECT_EQ(Menu[0] - M[0], 0) << "the menu's left edge against the window's";
  EXPECT_EQ(Menu[1] - M[1], 18 * Scale) << "the menu's top against the top of the window's content";
}

INSTANTIATE_TEST_SUITE_P(WindowManagersAndScales, DropDownPlaceTest,
                         ::testing::Combine(::testing::Values(TWindowManager::Openbox, TWindowManager::Xfwm4,
                                                              TWindowManager::Metacity),
                                            ::testing::Values(1, 2)),
                         [](const ::testing::TestParamInfo<TPlace>& Info) {
                           return std::string(TestName(std::get<0>(Info.param))) + "_scale" + std::to_string(std::get<1>(Info.param));
                         });

}  // namespace
