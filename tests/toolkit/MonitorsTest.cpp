// A desktop of two monitors: the screen the program sizes its windows by is the primary monitor,
// whichever place it has in the list; a window belongs to the monitor holding most of it, and
// maximised it fills that monitor's work area.
#include <gtest/gtest.h>

#include "HeadlessFixture.h"
#include "TwoMonitors.h"

namespace {

class TwoMonitorsTest : public HeadlessTest {
 protected:
  TwoMonitorsTest() : HeadlessTest(PrimaryBesideALargerMonitor()) {}
};

TEST_F(TwoMonitorsTest, TheScreenIsThePrimaryMonitorNotTheWholeDesktop) {
  EXPECT_EQ(Display->ScreenRect(), Rect(0, 0, 3286, 1080));
  EXPECT_EQ(Screen->Width(), 1366);
  EXPECT_EQ(Screen->Height(), 768);
  EXPECT_EQ(Screen->WorkAreaRect(), PrimaryWorkArea);
  EXPECT_EQ(Screen->PrimaryMonitor().Bounds, PrimaryBounds);
  EXPECT_EQ(Screen->Monitors().size(), 2u);
}

TEST(PrimaryMonitorTest, IsTheFlaggedOneElseTheFirst) {
  const TMonitor A{Bounds(0, 0, 800, 600), Bounds(0, 0, 800, 600), false};
  const TMonitor B{Bounds(800, 0, 1024, 768), Bounds(800, 0, 1024, 768), false};
  TMonitor FlaggedB = B;
  FlaggedB.Primary = true;
  EXPECT_EQ(PrimaryMonitor({A, FlaggedB}), FlaggedB);
  EXPECT_EQ(PrimaryMonitor({A, B}), A);
  EXPECT_EQ(PrimaryMonitor({}), TMonitor{});
}

TEST(MonitorWorkAreaTest, IsTheDesktopsWorkAreaOnTheMonitor) {
  // A panel along the top of a desktop two monitors wide.
  EXPECT_EQ(MonitorWorkArea(SecondBounds, Rect(0, 24, 3286, 1080)), Rect(1366, 24, 3286, 1080));
  EXPECT_EQ(MonitorWorkArea(PrimaryBounds, Rect(0, 24, 3286, 1080)), Rect(0, 24, 1366, 768));
  // A work area that misses the monitor says nothing about it.
  EXPECT_EQ(MonitorWorkArea(SecondBounds, Rect(0, 0, 1366, 768)), SecondBounds);
}

struct TPlacement {
  const char* Name;
  TRect Window;
  TRect Monitor;  // the monitor the window is on
};

const TPlacement Placements[] = {
    {"InsideThePrimary", Bounds(100, 100, 400, 300), PrimaryBounds},
    {"InsideTheSecond", Bounds(2000, 200, 400, 300), SecondBounds},
    {"MostlyOnTheSecond", Bounds(1200, 100, 400, 300), SecondBounds},
    {"MostlyOnThePrimary", Bounds(1100, 100, 400, 300), PrimaryBounds},
    // Below the primary, on no monitor: the nearest one.
    {"BelowThePrimary", Bounds(500, 900, 300, 100), PrimaryBounds},
    {"RightOfTheDesktop", Bounds(3400, 100, 300, 200), SecondBounds},
    {"LeftOfTheDesktop", Bounds(-500, 100, 300, 200), PrimaryBounds},
};

class MonitorPlacementTest : public TwoMonitorsTest, public ::testing::WithParamInterface<TPlacement> {};

TEST_P(MonitorPlacementTest, TheWindowIsOnTheMonitorHoldingMostOfIt) {
  EXPECT_EQ(Screen->MonitorFromRect(GetParam().Window).Bounds, GetParam().Monitor);
}

TEST_P(MonitorPlacementTest, MaximisedItFillsThatMonitorsWorkAreaAndRestoredItComesBack) {
  const TRect Window = GetParam().Window;
  TForm* F = App->CreateForm<TForm>();
  F->SetBounds(Window.Left, Window.Top, Window.Width(), Window.Height());
  F->Show();
  F->SetWindowState(wsMaximized);
  const TRect Work = GetParam().Monitor == PrimaryBounds ? PrimaryWorkArea : SecondBounds;
  // The sizeable frame, 4 pixels, lies just outside the work area.
  EXPECT_EQ(F->BoundsRect(), Rect(Work.Left - 4, Work.Top - 4, Work.Right + 4, Work.Bottom + 4));
  F->SetWindowState(wsNormal);
  EXPECT_EQ(F->BoundsRect(), Window);
}

// A window the screen no longer holds whole comes back onto the monitor it is mostly on, moved
// no further than it must; one too big for it keeps its top-left corner on the monitor.
TEST(KeptOnMonitorTest, AWindowHangingOffItsMonitorComesBackAsFarAsItMust) {
  const std::vector<TMonitor> Monitors = PrimaryBesideALargerMonitor();
  struct TCase {
    const char* Name;
    TRect Window, Kept;
  } Cases[] = {
      {"inside the primary", Bounds(100, 100, 400, 300), Bounds(100, 100, 400, 300)},
      {"off the primary's bottom", Bounds(100, 600, 400, 300), Bounds(100, 468, 400, 300)},
      {"off the primary's top and left", Bounds(-50, -20, 400, 300), Bounds(0, 0, 400, 300)},
      {"mostly on the primary, over the seam", Bounds(1100, 100, 400, 300), Bounds(966, 100, 400, 300)},
      {"mostly on the second, over the seam", Bounds(1200, 100, 400, 300), Bounds(1366, 100, 400, 300)},
      {"off the second's right and bottom", Bounds(3100, 900, 400, 300), Bounds(2886, 780, 400, 300)},
      {"below the primary, on no monitor", Bounds(500, 900, 300, 100), Bounds(500, 668, 300, 100)},
      {"wider and taller than the primary", Bounds(200, 100, 1500, 900), Bounds(0, 0, 1500, 900)},
      // The panel's place is the window's to cover: the rule is the monitor's bounds.
      {"over the primary's panel", Bounds(100, 500, 400, 250), Bounds(100, 500, 400, 250)},
  };
  for (const TCase& C : Cases) EXPECT_EQ(KeptOnMonitor(Monitors, C.Window), C.Kept) << C.Name;
  EXPECT_EQ(KeptOnMonitor({}, Bounds(-10, -10, 5, 5)), Bounds(-10, -10, 5, 5));
}

INSTANTIATE_TEST_SUITE_P(Windows, MonitorPlacementTest, ::testing::ValuesIn(Placements),
                         [](const ::testing::TestParamInfo<TPlacement>& Info) { return std::string(Info.param.Name); });

}  // namespace
