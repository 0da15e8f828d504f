// The real main window held to the board as described: each ring sits on its part of the
// photograph, hovering it lights exactly its group there and opens its group's explanation at
// the explanation's described place, and each Options entry opens the same explanation.
#include <gtest/gtest.h>

#include <string>

#include "BoardPopups.h"
#include "DescribedBoard.h"
#include "../toolkit/HeadlessFixture.h"
#include "app/MainForm.h"
#include "boardview/SetupCtrls.h"
#include "tests/support/ScreenShot.h"
#include "toolkit/core/ClassRegistry.h"

namespace {

using namespace DescribedBoard;

// A screen large enough that no popup is pushed back from its edges.
class BoardAsDescribedTest : public HeadlessTest {
 protected:
  BoardAsDescribedTest() : HeadlessTest(1920, 1080) {}
  void SetUp() override {
    RegisterProgramClasses(Registry);
    Main = App->CreateForm<TMainForm>(Registry);
    Main->Show();  // what Run does first
    Settle();
  }
  TControl* Component(const std::string& Name) { return dynamic_cast<TControl*>(Main->FindComponent(Name)); }
  TPoint OnBoard(const TPoint& P) { return Main->BoardImage1->ClientToScreen(P); }
  // A spot of the photograph that no ring covers.
  TPoint Bare() { return OnBoard({300, 300}); }

  TClassRegistry Registry;
  TMainForm* Main = nullptr;
};

TEST_F(BoardAsDescribedTest, EveryRingSitsOnItsPartOfThePhotographInTheDescribedOrder) {
  TBoardImage* Board = Main->BoardImage1;
  ASSERT_EQ(Board->ControlCount(), int(Rings.size()));
  const TPoint Photo = Board->ClientToScreen({0, 0});
  for (size_t I = 0; I < Rings.size(); ++I) {
    const TRing& Want = Rings[I];
    SCOPED_TRACE(Want.Name);
    auto* Ring = dynamic_cast<TBoardHighlight*>(Board->Controls(int(I)));
    ASSERT_NE(Ring, nullptr);
    EXPECT_EQ(Ring->Name(), Want.Name);
    const TPoint At = Ring->ClientToScreen({0, 0});
    EXPECT_EQ(Bounds(At.X - Photo.X, At.Y - Photo.Y, Ring->Width(), Ring->Height()),
              Bounds(Want.Left, Want.Top, Want.Width, Want.Height));
    EXPECT_EQ(Ring->Title(), Want.Title);
    EXPECT_EQ(Ring->HighlightType(), htOptions);
  }
}

TEST_F(BoardAsDescribedTest, TheExplanationsWaitHiddenInTheirDescribedTabOrder) {
  for (const TPanel& Want : Panels) {
    SCOPED_TRACE(Want.Name);
    auto* Panel = dynamic_cast<TRadioPanel*>(Component(Want.Name));
    ASSERT_NE(Panel, nullptr);
    EXPECT_FALSE(Panel->Visible());
    EXPECT_EQ(Panel->Parent(), Main);
    EXPECT_EQ(Panel->TabOrder(), Want.TabOrder);
  }
}

// Hovering a ring changes the photograph only inside the rings of its group, and inside each of
// them; the popup that opens explains the group and stands where its panel was described, moved
// with the board.
TEST_F(BoardAsDescribedTest, HoveringEachRingLightsItsGroupOnThePhotographAndOpensItsExplanation) {
  TBoardImage* Board = Main->BoardImage1;
  for (const TRing& Hovered : Rings) {
    SCOPED_TRACE(std::string("hovering ") + Hovered.Name);
    const TGroup& Group = GroupOf(Hovered);
    MoveTo(Bare().X, Bare().Y);
    const auto Idle = CaptureControl(*Board);
    const TPoint Centre = OnBoard({Hovered.Left + Hovered.Width / 2, Hovered.Top + Hovered.Height / 2});
    MoveTo(Centre.X, Centre.Y);
    const auto Lit = CaptureControl(*Board);

    std::vector<TRect> GroupAreas;
    for (const char* Name : Group.Rings)
      for (const TRing& R : Rings)
        if (std::string(R.Name) == Name) GroupAreas.push_back(Bounds(R.Left, R.Top, R.Width, R.Height));
    std::vector<int> ChangedIn(GroupAreas.size(), 0);
    int ChangedOutside = 0;
    TPoint FirstOutside{-1, -1};
    for (int Y = 0; Y < Idle->Height(); ++Y)
      for (int X = 0; X < Idle->Width(); ++X) {
        if (Idle->GetPixel(X, Y) == Lit->GetPixel(X, Y)) continue;
        bool Inside = false;
        for (size_t A = 0; A < GroupAreas.size(); ++A)
          if (GroupAreas[A].Contains({X, Y})) {
            ++ChangedIn[A];
            Inside = true;
          }
        if (!Inside && ChangedOutside++ == 0) FirstOutside = {X, Y};
      }
    EXPECT_EQ(ChangedOutside, 0) << "the photograph changed outside the group's rings, first at (" << FirstOutside.X
                                 << ", " << FirstOutside.Y << ")";
    for (size_t A = 0; A < GroupAreas.size(); ++A)
      EXPECT_GT(ChangedIn[A], 0) << Group.Rings[A] << " did not light up";

    TPopupForm* Popup = BoardPopups::PopupCaptioned(Group.Caption);
    BoardPopups::ExpectShowsGroup(*Main, Popup, Group);
    if (!Popup) continue;
    const TPanel& Panel = PanelNamed(Group.Panel);
    EXPECT_EQ(Popup->Left(), Board->Left() + Panel.Left - BoardDesignLeft);
    EXPECT_EQ(Popup->Top(), Board->Top() + Panel.Top - BoardDesignTop);
  }
  MoveTo(Bare().X, Bare().Y);
  for (const TGroup& Group : Groups) {
    TPopupForm* Popup = BoardPopups::PopupCaptioned(Group.Caption);
    EXPECT_TRUE(Popup && !Popup->Visible()) << Group.Caption << " did not close when the mouse left";
  }
}

TEST_F(BoardAsDescribedTest, EachOptionsEntryOpensItsGroupsExplanationInMenuOrder) {
  TMenuItem* Options = BoardPopups::MenuItemCaptioned(Main->MainMenu1->Items(), "&Options");
  ASSERT_NE(Options, nullptr);
  std::vector<std::string> Listed, Described;
  for (int I = 0; I < Options->Count(); ++I) Listed.push_back(Options->Items(I)->Caption());
  for (const TGroup& G : Groups) Described.push_back(G.Entry);
  EXPECT_EQ(Listed, Described);
  BoardPopups::ForEachGroupFromTheMenu(*App, *Main);
}

}  // namespace
