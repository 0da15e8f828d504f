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
