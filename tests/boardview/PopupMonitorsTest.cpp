// Popups are kept on the primary monitor, not on the whole desktop: beside the 1366 x 768
// primary lies a 1920 x 1080 monitor, and a popup that would reach past the primary's right or
// bottom edge is moved back onto it even where the other monitor would show it.
#include "../toolkit/TwoMonitors.h"
#include "BoardFixture.h"

namespace {

class PopupMonitorsTest : public BoardTest {
 protected:
  PopupMonitorsTest() : BoardTest(PrimaryBesideALargerMonitor()) {}
};

TEST_F(PopupMonitorsTest, APopupIsKeptOnThePrimarysWidthAndHeight) {
  // The main window is maximised on the primary's work area, 1366 x 740; the board centres on its
  // outer size 1374 x 748.
  const int BL = (1374 - 600) / 2, BT = (748 - 540) / 2;
  ASSERT_EQ(Board->Left(), BL);
  ASSERT_EQ(Board->Top(), BT);
  // The popup is 194 x 141 outside; it is placed at the panel's described place moved with the
  // board (described at 150, 98). -1: stays where it was placed.
  struct Case { const char* What; int PL, PT; int WantL, WantT; };
  for (Case K : {Case{"fits on the primary", 500, 300, -1, -1},
                 Case{"over the primary's right edge", 1063, 300, 1366 - 194, -1},
                 Case{"on the other monitor", 2000, 300, 1366 - 194, -1},
                 Case{"over the primary's bottom edge", 500, 700, -1, 768 - 141}}) {
    SCOPED_TRACE(K.What);
    auto* Panel = MakePanel("EdgePanel", K.PL, K.PT, 177, 9, "edge");
    auto* Ring = MakeRing("EdgeRing", 200, 200, 40, 40, "Edge", Panel);
    Settle();
    Ring->ShowPopup();
    TPopupForm* P = Ring->Popup();
    ASSERT_NE(P, nullptr);
    ASSERT_EQ(P->Width(), 194);
    ASSERT_EQ(P->Height(), 141);
    EXPECT_EQ(P->Left(), K.WantL >= 0 ? K.WantL : BL - (150 - K.PL));
    EXPECT_EQ(P->Top(), K.WantT >= 0 ? K.WantT : BT - (98 - K.PT));
    delete Ring;
    Settle();
  }
}

}  // namespace
