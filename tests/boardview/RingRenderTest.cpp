// What a ring paints: three looks made before its first paint from what lies beneath it, and a
// copy of the look its flags choose at every paint.
#include <vector>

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

// The photograph under Ring with every ring listed in Under blended over it in turn (each over
// what lies beneath it), then Ring's own idle look: what the idle ring must show.
std::unique_ptr<TBitmap> ExpectedIdleLook(const TBoardHighlight* Ring, const std::vector<const TBoardHighlight*>& Under) {
  auto Picture = PatternPicture();
  for (const TBoardHighlight* Lower : Under) {
    TBitmap Beneath(Lower->Width(), Lower->Height());
    for (int Y = 0; Y < Lower->Height(); ++Y)
      for (int X = 0; X < Lower->Width(); ++X) Beneath.SetPixel(X, Y, Picture->GetPixel(Lower->Left() + X, Lower->Top() + Y));
    BlendRing(&Beneath, Lower->Width() - 1, Lower->Height() - 1, 0.25f, 0x00FF0000, false);
    for (int Y = 0; Y < Lower->Height(); ++Y)
      for (int X = 0; X < Lower->Width(); ++X) Picture->SetPixel(Lower->Left() + X, Lower->Top() + Y, Beneath.GetPixel(X, Y));
  }
  auto Expected = std::make_unique<TBitmap>(Ring->Width(), Ring->Height());
  for (int Y = 0; Y < Ring->Height(); ++Y)
    for (int X = 0; X < Ring->Width(); ++X) Expected->SetPixel(X, Y, Picture->GetPixel(Ring->Left() + X, Ring->Top() + Y));
  BlendRing(Expected.get(), Ring->Width() - 1, Ring->Height() - 1, 0.25f, 0x00FF0000, false);
  return Expected;
}

int PixelsDiffering(const TBitmap& Expected, const TBitmap& Actual) {
  int Different = 0;
  for (int Y = 0; Y < Expected.Height(); ++Y)
    for (int X = 0; X < Expected.Width(); ++X) Different += Expected.GetPixel(X, Y) != Actual.GetPixel(X, Y);
  return Different;
}

// The ring's area in Target, which holds the main window's surface.
std::unique_ptr<TBitmap> RingArea(const TBitmap& Target, const TBoardHighlight* Ring) {
  const TRect Area = Ring->VisibleSurfaceRect();
  auto Shown = std::make_unique<TBitmap>(Area.Width(), Area.Height());
  for (int Y = 0; Y < Area.Height(); ++Y)
    for (int X = 0; X < Area.Width(); ++X) Shown->SetPixel(X, Y, Target.GetPixel(Area.Left + X, Area.Top + Y));
  return Shown;
}

// A target the size of the main window's surface, full of other pixels (a band buffer's
// leftovers), into which the tests paint the window in pieces.
std::unique_ptr<TBitmap> LeftoverTarget(const TForm& Main) {
  const TPoint O = Main.ClientOnSurface();
  auto Target = std::make_unique<TBitmap>(Main.ClientWidth(), Main.ClientHeight() + O.Y);
  Target->Canvas().Brush() = {clBlack, bsSolid};
  Target->Canvas().FillRect({0, 0, Target->Width(), Target->Height()});
  return Target;
}

TEST_F(RingRenderTest, PaintingAloneMakesNoLooksAndListsNoEntry) {
  Settle();
  auto* R = MakeRing("Late", 40, 300, 90, 70, "Late", nullptr);
  const auto Target = LeftoverTarget(*Main);
  {
    TForm::TPaintTargetScope Scope(*Main, *Target, {0, 0}, false);
    Main->PaintTree(R->VisibleSurfaceRect());
  }
  EXPECT_FALSE(R->Prepared()) << "the looks are the layout step's to make, not the paint's";
  EXPECT_EQ(R->FindMenuEntry(), nullptr);
  Main->LayOutTree();
  EXPECT_TRUE(R->Prepared());
  EXPECT_NE(R->FindMenuEntry(), nullptr);
}

TEST_F(RingRenderTest, APaintInPiecesOverLeftoverPixelsShowsTheLooksMadeFromTheWholeBackground) {
  Settle();
  auto* R = MakeRing("Late", 40, 300, 90, 70, "Late", nullptr);
  ASSERT_FALSE(R->Prepared());
  // The layout step, then one paint of the ring in two pieces, as a band boundary cuts it, into a
  // target that holds other pixels: neither piece nor the leftovers may end up in the looks or
  // in what the paint shows.
  Main->LayOutTree();
  ASSERT_TRUE(R->Prepared());
  const auto Target = LeftoverTarget(*Main);
  const TRect Whole = R->VisibleSurfaceRect();
  const int Cut = Whole.Top + 34;
  {
    TForm::TPaintTargetScope Scope(*Main, *Target, {0, 0}, false);
    Main->PaintTree({Whole.Left, Whole.Top, Whole.Right, Cut});
    Main->PaintTree({Whole.Left, Cut, Whole.Right, Whole.Bottom});
  }
  const auto Expected = ExpectedIdleLook(R, {});
  EXPECT_EQ(PixelsDiffering(*Expected, R->IdleBitmap()), 0);
  EXPECT_EQ(PixelsDiffering(*Expected, *RingArea(*Target, R)), 0) << "what the two pieces show";
  ExpectLooksFollowFlags();
}

TEST_F(RingRenderTest, ARingOverARingIsMadeOverTheLowerRingsIdleLook) {
  Settle();
  // Listed first, Low lies beneath High where they overlap.
  auto* Low = MakeRing("Low", 200, 300, 80, 80, "Low", nullptr);
  auto* High = MakeRing("High", 230, 250, 80, 80, "High", nullptr);
  Main->LayOutTree();
  ASSERT_TRUE(High->Prepared());
  ASSERT_TRUE(Low->Prepared());
  EXPECT_EQ(PixelsDiffering(*ExpectedIdleLook(Low, {}), Low->IdleBitmap()), 0);
  EXPECT_EQ(PixelsDiffering(*ExpectedIdleLook(High, {Low}), High->IdleBitmap()), 0);
  Settle();
  ExpectLooksFollowFlags();
}

TEST_F(RingRenderTest, ARingTheWindowCutsOffStillHasWholeLooks) {
  // A window too small for the board: its lower rings lie partly or wholly outside the client
  // area, yet their looks must be right once the window grows to show them.
  Main->SetWindowState(wsNormal);
  Main->SetAlign(alNone);
  Main->SetBounds(0, 0, 700, 480);
  Settle();
  auto* R = MakeRing("Low", 150, 440, 100, 60, "Low", nullptr);
  ASSERT_LT(R->VisibleSurfaceRect().Height(), R->Height()) << "the ring was meant to be cut";
  Board->Invalidate();
  Settle();
  Main->SetBounds(0, 0, 928, 818);
  Settle();
  ASSERT_TRUE(R->Prepared());
  EXPECT_EQ(PixelsDiffering(*ExpectedIdleLook(R, {}), R->IdleBitmap()), 0);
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
