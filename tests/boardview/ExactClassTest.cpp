// The board view counts only its own classes, exactly: a ring of a derived class is no linked
// ring, and a ring on a derived board picture has no board, so no menu entry and no popup
// placed from the board's described place.
#include "BoardFixture.h"

namespace {

class TDerivedHighlight : public TBoardHighlight {
 public:
  T_CLASS(TDerivedHighlight, TBoardHighlight)
  using TBoardHighlight::TBoardHighlight;
};

class TDerivedBoard : public TBoardImage {
 public:
  T_CLASS(TDerivedBoard, TBoardImage)
  using TBoardImage::TBoardImage;
};

class ExactClassTest : public BoardTest {};

TEST_F(ExactClassTest, ARingOfADerivedClassIsNotLinkedThoughTitleAndKindAgree) {
  auto* Derived = new TDerivedHighlight(Main);
  Derived->SetBounds(300, 300, 60, 60);
  Derived->SetHighlightType(A->HighlightType());
  Derived->SetParent(Board);
  Derived->SetTitle(A->Title());
  EXPECT_TRUE(A->IsLinkedTo(B));
  EXPECT_FALSE(A->IsLinkedTo(Derived));
  // Lighting A lights B, its linked ring, and leaves the derived one dark.
  MoveTo(Centre(A));
  Settle();
  EXPECT_TRUE(B->MouseIn());
  EXPECT_FALSE(Derived->MouseIn());
}

TEST_F(ExactClassTest, ARingOnADerivedBoardPictureHasNoBoardAndNoMenuEntry) {
  auto* Other = new TDerivedBoard(Main);
  Other->SetBounds(0, 0, 100, 100);
  Other->SetParent(Main);
  Other->Picture().SetGraphic(PatternPicture());
  Other->SetMenu(Menu);
  auto* Ring = new TBoardHighlight(Main);
  Ring->SetBounds(10, 10, 40, 40);
  Ring->SetParent(Other);
  Ring->SetTitle("&Elsewhere");
  Settle();
  ASSERT_TRUE(Ring->Prepared());
  EXPECT_EQ(Ring->BoardParent(), nullptr);
  EXPECT_EQ(Ring->MainMenu(), nullptr);
  EXPECT_EQ(Ring->FindMenuEntry(), nullptr);
  // The rings on the real board listed themselves as ever.
  EXPECT_NE(A->FindMenuEntry(), nullptr);
}

}  // namespace
