// The board picture control: auto-size, aspect, centring, the recorded design place, palette and
// transparency rules.
#include "../toolkit/HeadlessFixture.h"
#include "BoardFixture.h"
#include "toolkit/graphics/Icon.h"

namespace {

// Puts one empty board on a 1000 by 700 window, with no rings and no menu. The window is not shown
// here, so a test sees the board at its described place until it calls Show and Settle itself.
// That first paint records the place and then moves the board.
class BoardImageTest : public HeadlessTest {
 protected:
  void SetUp() override {
    Main = App->CreateForm<TForm>();
    Main->SetBounds(0, 0, 1000, 700);
    Board = new TBoardImage(Main);
    // The 10 by 10 does not last: auto-size is already on and there is no picture, so the board
    // ends up 0 by 0.
    Board->SetBounds(150, 98, 10, 10);
    Board->SetParent(Main);
  }
  TForm* Main = nullptr;
  TBoardImage* Board = nullptr;
};

TEST_F(BoardImageTest, APictureGivesItsAspectAndItsSizeWhateverSizeIsAsked) {
  EXPECT_EQ(Board->Width(), 0);  // empty picture with auto-size: 0 by 0
  Board->Picture().SetGraphic(PatternPicture(600, 540));
  // The aspect is height over width: 540 / 600 = 0.9.
  EXPECT_DOUBLE_EQ(Board->Aspect(), 0.9);
  EXPECT_EQ(Board->BoundsRect(), Bounds(150, 98, 600, 540));
  Board->SetBounds(10, 20, 300, 300);
  EXPECT_EQ(Board->BoundsRect(), Bounds(10, 20, 600, 540));
}

TEST_F(BoardImageTest, AnEmptyOrZeroSizedPictureKeepsTheAspectAndTheSize) {
  Board->Picture().SetGraphic(PatternPicture(600, 540));
  // A width of 0 gives no usable ratio, so the 0.9 and the 600 of the picture before must survive.
  Board->Picture().SetGraphic(std::make_unique<TBitmap>(0, 50));
  EXPECT_DOUBLE_EQ(Board->Aspect(), 0.9);
  EXPECT_EQ(Board->Width(), 600);
  Board->Picture().SetGraphic(nullptr);
  Board->SetBounds(0, 0, 200, 200);
  EXPECT_EQ(Board->Width(), 0);
  EXPECT_EQ(Board->Height(), 0);
}

TEST_F(BoardImageTest, WritingTheCurrentValueCausesNoRepaint) {
  Board->Picture().SetGraphic(PatternPicture(600, 540));
  Main->Show();
  Settle();
  // Damage left over from showing the window would hide whether the writes below cause any.
  ASSERT_FALSE(Main->HasDamage());
  Board->SetStretch(false);
  Board->SetCenter(false);
  Board->SetScale(true);
  Board->SetTransparent(false);
  EXPECT_FALSE(Main->HasDamage());
  Board->SetCenter(true);
  EXPECT_TRUE(Main->HasDamage());
}

TEST_F(BoardImageTest, DrawingRectFollowsStretchAndCentre) {
  // With auto-size on, the picture would force 600 by 540 and the 400 by 300 below would not hold.
  Board->SetAutoSize(false);
  Board->Picture().SetGraphic(PatternPicture(600, 540));
  Board->SetBounds(0, 0, 400, 300);
  EXPECT_EQ(Board->DrawingRect(), Bounds(0, 0, 600, 540));
  Board->SetCenter(true);
  // Half the difference on each axis: (400 - 600) / 2 = -100 and (300 - 540) / 2 = -120.
  EXPECT_EQ(Board->DrawingRect(), Bounds(-100, -120, 600, 540));
  Board->SetStretch(true);
  // Centring is still on here, so this also shows that stretching wins over it.
  EXPECT_EQ(Board->DrawingRect(), Bounds(0, 0, 400, 300));
}

TEST_F(BoardImageTest, FirstPaintRecordsTheDescribedPlaceThenCentresOnTheOuterSize) {
  Board->Picture().SetGraphic(PatternPicture(600, 540));
  Main->Show();
  Settle();
  EXPECT_TRUE(Board->Placed());
  EXPECT_EQ(Board->DesignLeft(), 150);
  EXPECT_EQ(Board->DesignTop(), 98);
  EXPECT_EQ(Board->Left(), (1000 - 600) / 2);
  EXPECT_EQ(Board->Top(), (700 - 540) / 2);
  Main->SetBounds(0, 0, 500, 400);  // smaller than the board: negative place
  Settle();
  EXPECT_EQ(Board->Left(), (500 - 600) / 2);
  EXPECT_EQ(Board->Top(), (400 - 540) / 2);
  EXPECT_EQ(Board->DesignLeft(), 150);
  EXPECT_EQ(Board->DesignTop(), 98);
}

TEST_F(BoardImageTest, ThePictureIsOnTheSurfaceAfterTheFirstPaint) {
  auto Picture = PatternPicture(600, 540);
  // Read before the move below hands the picture over to the board.
  TColor Expected = Picture->GetPixel(123, 45);
  Board->Picture().SetGraphic(std::move(Picture));
  Main->Show();
  Settle();
  // Asked for only after the first paint, because that paint moves the board to the centre.
  TPoint O = Board->SurfaceOrigin();
  EXPECT_EQ(Main->PresentedPicture()->GetPixel(O.X + 123, O.Y + 45), Expected);
}

// Graphics that count how often the control hands them its transparency.
template <class Base>
class TCounting : public Base {
 public:
  void SetTransparent(bool Value) override {
    ++Calls;
    Base::SetTransparent(Value);
  }
  int Calls = 0;
};

TEST_F(BoardImageTest, IconsKeepTheirOwnTransparencyOtherGraphicsTakeTheControls) {
  Board->SetTransparent(true);
  auto Bitmap = std::make_unique<TCounting<TBitmap>>();
  Bitmap->SetSize(20, 20);
  // The board's picture takes ownership, so this plain pointer is used only until the icon
  // replaces the bitmap.
  auto* B = Bitmap.get();
  Board->Picture().SetGraphic(std::move(Bitmap));
  EXPECT_GT(B->Calls, 0);
  EXPECT_TRUE(B->Transparent());
  auto Icon = std::make_unique<TCounting<TIcon>>();
  auto* I = Icon.get();
  Board->Picture().SetGraphic(std::move(Icon));
  // Changing the flag with the icon in place is a second occasion to pass it on, and the count
  // must still be 0.
  Board->SetTransparent(false);
  EXPECT_EQ(I->Calls, 0);
}

TEST_F(BoardImageTest, AnOpaqueGraphicCoveringTheControlMarksItOpaque) {
  Board->Picture().SetGraphic(PatternPicture(600, 540));
  EXPECT_TRUE(Board->HasStyle(csOpaque));
  Board->SetTransparent(true);
  EXPECT_FALSE(Board->HasStyle(csOpaque));
  Board->Picture().SetGraphic(nullptr);
  EXPECT_FALSE(Board->HasStyle(csOpaque));
}

}  // namespace
