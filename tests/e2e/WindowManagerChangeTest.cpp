// The window manager replaced while the real program runs (--replace), or crashing and
// started again: every window gets the types its new manager needs, a popup hidden while no
// manager ran stays hidden when one comes, and popups keep their place across restarts.
#include "DesktopFixture.h"

namespace {

class WindowManagerChangeTest : public TDesktopFixture {
 protected:
  // The popup the tour pins, under the manager given; 0 when it did not come.
  Window PopupUnder(TWindowManager Manager) {
    Start(Manager, {}, "");
    return StartTheTour();
  }
  std::vector<long> Longs(Window W, const char* Property, Atom Type) {
    return LongsProperty(Server.Peer(), W, Property, Type, 64);
  }
  std::string FirstType(Window W) {
    std::vector<long> Types = Longs(W, "_NET_WM_WINDOW_TYPE", XA_ATOM);
    if (Types.empty()) return "(none)";
    char* Name = XGetAtomName(Server.Peer(), Atom(Types[0]));
    std::string S = Name ? Name : "?";
    if (Name) XFree(Name);
    return S;
  }
  // Whether a window manager's frame holds W.
  bool Framed(Window W) {
    Window Root, Parent, *Children = nullptr;
    unsigned Count = 0;
    if (!XQueryTree(Server.Peer(), W, &Root, &Parent, &Children, &Count)) return false;
    if (Children) XFree(Children);
    return Parent != Root;
  }
};

// Openbox offers minimise on a utility window (and minimising a popup would hide the whole
// program), so under it popups are toolbars; metacity knows toolbars only as docked bars.
TEST_F(WindowManagerChangeTest, TheManagerThatTakesOverGetsTheTypesItNeeds) {
  if (!TTestXServer::Installed("openbox") || !TTestXServer::Installed("metacity")) GTEST_SKIP() << "openbox or metacity missing";
  Window Popup = PopupUnder(TWindowManager::Openbox);
  ASSERT_NE(Popup, 0u);
  EXPECT_EQ(FirstType(Popup), "_NET_WM_WINDOW_TYPE_TOOLBAR");
  std::string Error;
  struct TStep {
    TWindowManager Manager;
    const char* Type;
  } Steps[] = {{TWindowManager::Metacity, "_NET_WM_WINDOW_TYPE_UTILITY"}, {TWindowManager::Openbox, "_NET_WM_WINDOW_TYPE_TOOLBAR"}};
  for (const TStep& S : Steps) {
    SCOPED_TRACE(TestName(S.Manager));
    ASSERT_TRUE(Server.StartWindowManager(S.Manager, true, Error)) << Error;
    EXPECT_TRUE(WaitUntil([&] { return FirstType(Popup) == S.Type; })) << FirstType(Popup);
    EXPECT_TRUE(WaitUntil([&] { return Framed(Popup) && Server.FindViewable("DC Power") == Popup; }))
        << "the new manager did not take the popup";
    EXPECT_NE(Server.FindViewable("Setup"), 0u);
  }
}

// Closed while no manager ran, a popup is withdrawn (WM_STATE too): the next manager leaves it
// alone, rather than mapping a frame that nothing paints.
TEST_F(WindowManagerChangeTest, APopupClosedWithoutAManagerStaysHiddenWhenOneComes) {
  if (!TTestXServer::Installed("openbox")) GTEST_SKIP() << "openbox missing";
  Window Popup = PopupUnder(TWindowManager::Openbox);
  ASSERT_NE(Popup, 0u);
  Server.CrashWindowManager();
  ASSERT_TRUE(WaitUntil([&] { return !Framed(Popup); }));
  AskToClose(Popup);
  ASSERT_TRUE(WaitUntil([&] { return Server.FindViewable("DC Power") == 0; })) << "the popup did not close";
  const std::vector<long> State = Longs(Popup, "WM_STATE", XInternAtom(Server.Peer(), "WM_STATE", False));
  EXPECT_TRUE(State.empty() || State[0] == WithdrawnState) << "WM_STATE " << (State.empty() ? -1 : State[0]);
  std::string Error;
  ASSERT_TRUE(Server.StartWindowManager(TWindowManager::Openbox, false, Error)) << Error;
  ASSERT_TRUE(WaitUntil([&] { return Server.FindViewable("Setup") && Framed(Server.FindViewable("Setup")); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(Server.FindViewable("DC Power"), 0u) << "the new manager showed the closed popup";
  XWindowAttributes A;
  ASSERT_TRUE(XGetWindowAttributes(Server.Peer(), Popup, &A));
  EXPECT_EQ(A.map_state, IsUnmapped);
}

// A manager that adopts a mapped window frames it where the window is: without the program
// putting it back where the model has it, each crash and restart would move it down by the
// height of the frame's title.
TEST_F(WindowManagerChangeTest, PopupsKeepTheirPlaceAcrossCrashesOfTheManager) {
  if (!TTestXServer::Installed("openbox")) GTEST_SKIP() << "openbox missing";
  Window Popup = PopupUnder(TWindowManager::Openbox);
  ASSERT_NE(Popup, 0u);
  // Settled: framed, with the frame's extents published.
  ASSERT_TRUE(WaitUntil([&] { return Framed(Popup) && Longs(Popup, "_NET_FRAME_EXTENTS", XA_CARDINAL).size() == 4; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const std::vector<int> Place = ScreenArea(Popup);
  for (int Restart = 1; Restart <= 3; ++Restart) {
    SCOPED_TRACE("restart " + std::to_string(Restart));
    Server.CrashWindowManager();
    ASSERT_TRUE(WaitUntil([&] { return !Framed(Popup); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::string Error;
    ASSERT_TRUE(Server.StartWindowManager(TWindowManager::Openbox, false, Error)) << Error;
    ASSERT_TRUE(WaitUntil([&] { return Framed(Popup); })) << "the new manager did not take the popup";
    EXPECT_TRUE(WaitUntil([&] { return ScreenArea(Popup) == Place; }))
        << "at " << ScreenArea(Popup)[0] << "," << ScreenArea(Popup)[1] << ", was at " << Place[0] << "," << Place[1];
  }
}

}  // namespace
