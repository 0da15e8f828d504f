// The real program started with the mouse resting where a ring lies before the first paint:
// over the board at its described place (150,98 in the maximised window's client area, below
// the 19-pixel caption and menu bar), not yet centred. Only a ring the mouse is over on the
// centred board opens its popup, the tour's popup opens where it does with the mouse far away
// and stays pinned, and its Next button walks the rings in the same order (the Options menu's).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "BoardOnScreen.h"
#include "DesktopFixture.h"
#include "ScreenPng.h"

namespace {

using namespace std::chrono_literals;

struct TRingPlace {
  const char* Name;
  int Left, Top, Width, Height;  // within the board, as described
};

// One ring of each group.
const TRingPlace Rings[] = {
    {"USBUpstreamHighlight0", 0, 200, 121, 73},   {"DCINHighlight", 0, 392, 97, 68},
    {"LEDUpstreamHighlight", 0, 100, 97, 32},     {"USBDownstreamHighlight0", 478, 68, 122, 84},
    {"LEDDownstreamHighlight2", 576, 258, 24, 24}, {"LEDFaultHighlight", 276, 508, 77, 26},
    {"LEDExternalHighlight", 359, 501, 128, 33},
};

// Every ring, with its popup's caption, for what lies under the mouse once the board is centred.
struct TRingOfGroup {
  const char* Caption;
  int Left, Top, Width, Height;
};
const TRingOfGroup AllRings[] = {
    {"USB Upstream", 0, 200, 121, 73},          {"DC Power", 0, 392, 97, 68},
    {"Power LED", 0, 100, 97, 32},              {"USB Upstream", 32, 136, 51, 26},
    {"USB Downstream", 478, 68, 122, 84},       {"USB Downstream", 478, 176, 122, 84},
    {"USB Downstream", 478, 278, 122, 84},      {"USB Downstream", 478, 388, 122, 84},
    {"Downstream Power LEDs", 576, 46, 24, 24}, {"Downstream Power LEDs", 576, 152, 24, 24},
    {"Downstream Power LEDs", 576, 258, 24, 24}, {"Downstream Power LEDs", 576, 366, 24, 24},
    {"Port Fault LEDs", 276, 508, 77, 26},      {"External LEDs", 359, 501, 128, 33},
};

const char* const Captions[] = {"USB Upstream", "DC Power", "Power LED", "USB Downstream", "Downstream Power LEDs",
                                "Port Fault LEDs", "External LEDs"};

struct TStart {
  std::vector<int> TourPopup;      // where the tour's popup is, as ScreenArea says
  std::vector<std::string> Order;  // the captions Next walks through from there
};

class StartPointerTest : public TDesktopFixture, public ::testing::WithParamInterface<TRingPlace> {
 protected:
  void TearDown() override { Stop(); }

  // The popup on the screen now, other than Except; empty when none.
  std::string ViewablePopup(const std::string& Except = "") {
    for (const char* C : Captions)
      if (C != Except && Server.FindViewable(C)) return C;
    return "";
  }

  TStart StartWithTheMouseAt(int X, int Y) {
    TStart Result;
    std::string Error;
    XSetErrorHandler(IgnoreXErrors);
    if (!Server.Start(TWindowManager::Openbox, Error)) {
      ADD_FAILURE() << Error;
      return Result;
    }
    if (Xdotool({"mousemove", "--sync", std::to_string(X), std::to_string(Y)}) != 0) ADD_FAILURE() << "mousemove";
    if (Server.StartProgram() <= 0) {
      ADD_FAILURE() << "program not started";
      return Result;
    }
    Window Main = WaitForWindow("Setup");
    EXPECT_NE(Main, 0u);
    // The instruction window comes up a little after the main window: nothing else opens.
    EXPECT_NE(WaitForWindow("Instructions for Settings utility"), 0u);
    std::this_thread::sleep_for(300ms);
    // A popup open now is that of a ring the mouse really is over, on the centred board.
    if (const std::string Open = ViewablePopup(); !Open.empty()) {
      const TBoardOnScreen Board = BoardOnScreen(ScreenArea(Main));
      bool Under = false;
      for (const TRingOfGroup& G : AllRings)
        Under |= Open == G.Caption && X >= Board.X(G.Left) && X < Board.X(G.Left + G.Width) && Y >= Board.Y(G.Top) &&
                 Y < Board.Y(G.Top + G.Height);
      EXPECT_TRUE(Under) << "the popup " << Open << " opened by itself, the mouse over none of its rings";
    }
    if (const char* Dir = std::getenv("SETUP_SCREENSHOT_DIR"))
      SaveScreenPng(Server.Peer(), std::string(Dir) + "/start-pointer-" + std::to_string(X) + "-" + std::to_string(Y) + ".png");
    Window Popup = StartTheTour();
    if (!Popup) {
      ADD_FAILURE() << "the tour opened no popup";
      return Result;
    }
    // The mouse moves a little where it is: a popup the tour did not pin would close.
    Xdotool({"mousemove", "--sync", std::to_string(X + 2), std::to_string(Y + 2)});
    std::this_thread::sleep_for(300ms);
    EXPECT_NE(Server.FindViewable("DC Power"), 0u) << "the tour's popup is not pinned";
    Result.TourPopup = ScreenArea(Popup);
    // Next, bottom centre of the popup: 58 x 25, 44 above the bottom of the client area.
    std::string Current = "DC Power";
    for (int Step = 0; Step < 7; ++Step) {
      Window W = Server.FindViewable(Current);
      if (!W) break;
      const std::vector<int> A = ScreenArea(W);
      Xdotool({"mousemove", "--sync", std::to_string(A[0] + A[2] / 2), std::to_string(A[1] + A[3] - 44 + 12)});
      Xdotool({"click", "1"});
      std::string Next;
      WaitUntil([&] { return !(Next = ViewablePopup(Current)).empty() || (Step == 6 && Server.FindViewable(Current)); });
      Result.Order.push_back(Next.empty() ? Current : Next);
      if (!Next.empty()) Current = Next;
    }
    Stop();
    return Result;
  }
};

TEST_P(StartPointerTest, TheTourAndTheMenuOrderAreAsWithTheMouseFarAway) {
  const TRingPlace& R = GetParam();
  if (!TTestXServer::Installed("Xvfb") || !TTestXServer::Installed("xdotool") || !TTestXServer::Installed("openbox"))
    GTEST_SKIP() << "Xvfb, xdotool or openbox missing";
  const TStart FarAway = StartWithTheMouseAt(1020, 764);
  ASSERT_EQ(FarAway.Order.size(), 7u);
  // The maximised window's client area begins at 0,38 on this screen (no panels).
  const TStart Here = StartWithTheMouseAt(150 + R.Left + R.Width / 2, 38 + 98 + R.Top + R.Height / 2);
  EXPECT_EQ(Here.TourPopup, FarAway.TourPopup) << "the tour's popup opened elsewhere";
  EXPECT_EQ(Here.Order, FarAway.Order) << "Next walks the rings in another order";
}

INSTANTIATE_TEST_SUITE_P(Rings, StartPointerTest, ::testing::ValuesIn(Rings),
                         [](const ::testing::TestParamInfo<TRingPlace>& Info) { return std::string(Info.param.Name); });

}  // namespace
