// What a ring paints: three looks made at its first paint from the pixels beneath it, and one
// block copy of the look its flags choose at every paint.
#include "BoardFixture.h"
#include "boardview/BlendRing.h"

namespace {

class RingRenderTest : public BoardTest {};

TEST_F(RingRenderTest, TheLooksAreTheRingBlendedOverThePhotographBeneath) {
  ASSERT_TRUE(A->Prepared());
  auto Picture = PatternPicture();
  for (auto [Look, Strength, Core] : {std::tuple{&A->IdleBitmap(), 0.25f, false}, std::tuple{&A->HotBitmap(), 0.5f, false},
                                      std::tuple{&A->HotActiveBitmap(), 1.0f, true}}) {
    TBitmap Expected(A->Width(), A->Height());
    for (int Y = 0; Y < A->Height(); ++Y)
      for (int X = 0; X < A->Width(); ++X) Expected.SetPixel(X, Y, Picture->GetPixel(A->Left() + X, A->Top() + Y));
    BlendRing(&Expected, A->Width() - 1, A->Height() - 1, Strength, 0x00FF0000, Core);
    int Different = 0;
    for (int Y = 0; Y < A->Height(); ++Y)
      for (int X = 0; X < A->Width(); ++X) Different += Expected.GetPixel(X, Y) != Look->GetPixel(X, Y);
    EXPECT_EQ(Different, 0) << "strength " << Strength;
  }
  ExpectLooksFollowFlags();
}

TEST_F(RingRenderTest, AFirstPaintThatCutsTheRingWaitsForAWholeOneBeforeMakingTheLooks) {
  Settle();
  auto* R = MakeRing("Late", 40, 300, 90, 70, "Late", nullptr);
  ASSERT_FALSE(R->Prepared());
  // A paint of the ring's top half only, as a band of the window would be: the black beneath
  // its bottom half must not end up in the looks.
  const TRect Whole = R->VisibleSurfaceRect();
  for (int Y = Whole.Top; Y < Whole.Bottom; ++Y)
    for (int X = Whole.Left; X < Whole.Right; ++X) Main->Surface()->SetPixel(X, Y, clBlack);
  Main->PaintTree(*Main->Surface(), {Whole.Left, Whole.Top, Whole.Right, Whole.Top + Whole.Height() / 2});
  EXPECT_FALSE(R->Prepared()) << "looks made from half a paint";
  Settle();
  ASSERT_TRUE(R->Prepared());
  auto Picture = PatternPicture();
  TBitmap Expected(R->Width(), R->Height());
  for (int Y = 0; Y < R->Height(); ++Y)
    for (int X = 0; X < R->Width(); ++X) Expected.SetPixel(X, Y, Picture->GetPixel(R->Left() + X, R->Top() + Y));
  BlendRing(&Expected, R->Width() - 1, R->Height() - 1, 0.25f, 0x00FF0000, false);
  int Different = 0;
  for (int Y = 0; Y < R->Height(); ++Y)
    for (int X = 0; X < R->Width(); ++X) Different += Expected.GetPixel(X, Y) != R->IdleBitmap().GetPixel(X, Y);
  EXPECT_EQ(Different, 0);
}

TEST_F(RingRenderTest, KindsGiveTheirColourAndStrengths) {
  auto* Fresh = new TBoardHighlight(Main);
  EXPECT_EQ(Fresh->HighlightType(), htSettings);
  EXPECT_EQ(Fresh->RingColor(), 0x0000FFFF);
  EXPECT_FLOAT_EQ(Fresh->IdleStrength(), 0.5f);
  EXPECT_FLOAT_EQ(Fresh->HotStrength(), 0.75f);
  EXPECT_FLOAT_EQ(Fresh->HotActiveStrength(), 1.0f);
  Fresh->SetHighlightType(htCalibration);
  EXPECT_EQ(Fresh->RingColor(), 0x000000FF);
  Fresh->SetHighlightType(htOptions);
  EXPECT_EQ(Fresh->RingColor(), 0x00FF0000);
  EXPECT_FLOAT_EQ(Fresh->IdleStrength(), 0.25f);
  EXPECT_EQ(Fresh->Width(), 65);
  EXPECT_EQ(Fresh->Height(), 65);
  delete Fresh;
}

TEST_F(RingRenderTest, SettingTheSameKindDoesNotRepaintAndALaterChangeKeepsTheOldLooks) {
  Settle();
  ASSERT_FALSE(Main->HasDamage());
  A->SetHighlightType(htOptions);
  EXPECT_FALSE(Main->HasDamage());
  TColor Before = A->IdleBitmap().GetPixel(4, A->Height() / 2);
  A->SetHighlightType(htCalibration);
  EXPECT_TRUE(Main->HasDamage());
  Settle();
  EXPECT_EQ(A->IdleBitmap().GetPixel(4, A->Height() / 2), Before);
  ExpectLooksFollowFlags();
}

TEST_F(RingRenderTest, ARingOutsideABoardPaintsAndHasNoMenu) {
  auto* Plain = new TCustomPanel(Main);
  Plain->SetBounds(10, 10, 100, 100);
  Plain->SetParent(Main);
  auto* R = new TBoardHighlight(Main);
  R->SetTitle("Loose");
  R->SetParent(Plain);
  Settle();
  EXPECT_TRUE(R->Prepared());
  EXPECT_EQ(R->MainMenu(), nullptr);
  EXPECT_EQ(Menu->Items()->Count(), 3);  // File, Options (from the board's rings), Help
}

}  // namespace
