// The real main window on a desktop of two monitors, a 1366 x 768 primary with a panel along its
// bottom and a 1920 x 1080 monitor right of it: the window opens maximised on the primary's work
// area, and the help window is sized by the primary's 1366 x 768 (factor 768 / 450 = 1.71), not
// by the 3286 x 1080 desktop (which would give 2.4).
#include <gtest/gtest.h>

#include "../toolkit/HeadlessFixture.h"
#include "../toolkit/TwoMonitors.h"
#include "app/MainForm.h"
#include "assistant/HelpForm.h"
#include "assistant/SetupSupporter.h"
#include "toolkit/core/ClassRegistry.h"

namespace {

class TwoMonitorsMainWindowTest : public HeadlessTest {
 protected:
  TwoMonitorsMainWindowTest() : HeadlessTest(PrimaryBesideALargerMonitor()) {}
  void SetUp() override {
    RegisterProgramClasses(Registry);
    Main = App->CreateForm<TMainForm>(Registry);
    Main->Show();  // what Run does first
    Settle();
  }
  TClassRegistry Registry;
  TMainForm* Main = nullptr;
};

TEST_F(TwoMonitorsMainWindowTest, TheMainWindowFillsThePrimarysWorkArea) {
  EXPECT_EQ(Main->WindowState(), wsMaximized);
  // The sizeable frame lies just outside the work area.
  EXPECT_EQ(Main->BoundsRect(), Rect(-4, -4, 1366 + 4, 740 + 4));
}

TEST_F(TwoMonitorsMainWindowTest, TheHelpWindowIsSizedByThePrimaryAndComesUpOnIt) {
  App->RunFor(100);
  THelpForm* Help = Main->SetSup->HelpForm();
  ASSERT_NE(Help, nullptr);
  ASSERT_TRUE(Help->Visible());
  // 305 x 138 at factor 1; times 1.7067 and rounded.
  EXPECT_EQ(Help->ClientWidth(), 521);
  EXPECT_EQ(Help->ClientHeight(), 236);
  const TRect Area = Help->BoundsRect();
  EXPECT_EQ(Area.Intersect(PrimaryBounds), Area) << Area.Left << "," << Area.Top << " " << Area.Width() << "x" << Area.Height();
}

}  // namespace
