// The real main window on screens from 640 x 480 to 3840 x 2160: it fills the screen maximised,
// the board sits in the middle of its client area with every ring over it, each popup opens
// inside the screen, and the help window comes up on screen.
#include <gtest/gtest.h>

#include "BoardPopups.h"
#include "../toolkit/HeadlessFixture.h"
#include "app/MainForm.h"
#include "assistant/HelpForm.h"
#include "assistant/SetupSupporter.h"
#include "boardview/SetupCtrls.h"
#include "toolkit/core/ClassRegistry.h"

namespace {

struct TScreenSize {
  int Width, Height;
  // The board centres on the window's outer size, so a screen less than the board's height plus
  // twice the frame, caption and menu bar cuts off its bottom edge.
  bool WholeBoard;
};

class ScreenSizeTest : public HeadlessTest, public ::testing::WithParamInterface<TScreenSize> {
 protected:
  ScreenSizeTest() : HeadlessTest(GetParam().Width, GetParam().Height) {}
  void SetUp() override {
    RegisterProgramClasses(Registry);
    Main = App->CreateForm<TMainForm>(Registry);
    Main->Show();  // what Run does first
    Settle();
  }

  TRect ScreenArea() const { return Rect(0, 0, GetParam().Width, GetParam().Height); }
  static TRect OnScreen(const TControl* C) {
    const TPoint P = C->ClientToScreen({0, 0});
    return Bounds(P.X, P.Y, C->Width(), C->Height());
  }
  static bool Inside(const TRect& Inner, const TRect& Outer) {
    return Inner.Left >= Outer.Left && Inner.Top >= Outer.Top && Inner.Right <= Outer.Right &&
           Inner.Bottom <= Outer.Bottom;
  }

  TClassRegistry Registry;
  TMainForm* Main = nullptr;
};

TEST_P(ScreenSizeTest, TheWindowFillsTheScreenAndTheBoardSitsInTheMiddle) {
  const TScreenSize S = GetParam();
  EXPECT_EQ(Main->WindowState(), wsMaximized);
  // Maximised, the sizeable frame lies just outside the screen.
  EXPECT_EQ(Main->BoundsRect(), Rect(-4, -4, S.Width + 4, S.Height + 4));
  TBoardImage* Board = Main->BoardImage1;
  EXPECT_EQ(Board->Left(), (Main->Width() - Board->Width()) / 2);
  EXPECT_EQ(Board->Top(), (Main->Height() - Board->Height()) / 2);
  const TRect BoardArea = OnScreen(Board);
  const bool BoardFits = Inside(BoardArea, ScreenArea());
  EXPECT_EQ(BoardFits, S.WholeBoard) << "board at " << BoardArea.Left << "," << BoardArea.Top;
  for (int I = 0; I < Board->ControlCount(); ++I) {
    TControl* Ring = Board->Controls(I);
    SCOPED_TRACE(Ring->Name());
    EXPECT_TRUE(Inside(OnScreen(Ring), BoardArea));
    if (BoardFits) {
      EXPECT_TRUE(Inside(OnScreen(Ring), ScreenArea()));
    }
  }
}

TEST_P(ScreenSizeTest, EveryPopupOpensInsideTheScreen) {
  // A ring lists its group in the Options menu when it first shows. Where the board does not fit,
  // the view goes over it once, to its far corner and back, so that every group is listed.
  Main->ScrollTo({Main->BoardImage1->BoundsRect().Right, Main->BoardImage1->BoundsRect().Bottom});
  Settle();
  Main->ScrollTo({0, 0});
  Settle();
  BoardPopups::ForEachGroupFromTheMenu(*App, *Main, [&](const DescribedBoard::TGroup&, TPopupForm& Popup) {
    const TRect Area = Popup.BoundsRect();
    EXPECT_TRUE(Inside(Area, ScreenArea())) << Area.Left << "," << Area.Top << " " << Area.Width() << "x" << Area.Height();
  });
}

TEST_P(ScreenSizeTest, TheHelpWindowComesUpOnTheScreen) {
  App->RunFor(100);
  THelpForm* Help = Main->SetSup->HelpForm();
  ASSERT_NE(Help, nullptr);
  ASSERT_TRUE(Help->Visible());
  const TRect Area = Help->BoundsRect();
  EXPECT_TRUE(Inside(Area, ScreenArea())) << Area.Left << "," << Area.Top << " " << Area.Width() << "x" << Area.Height();
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenSizeTest,
                         ::testing::Values(TScreenSize{640, 480, false}, TScreenSize{800, 600, false},
                                           TScreenSize{1024, 768, true}, TScreenSize{1280, 800, true},
                                           TScreenSize{1366, 768, true}, TScreenSize{1920, 1080, true},
                                           TScreenSize{2560, 1440, true}, TScreenSize{3840, 2160, true}),
                         [](const ::testing::TestParamInfo<TScreenSize>& Info) {
                           return std::to_string(Info.param.Width) + "x" + std::to_string(Info.param.Height);
                         });

}  // namespace
