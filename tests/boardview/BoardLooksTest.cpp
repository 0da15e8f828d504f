// The table of board looks that the ring renderer's tests walk is the table of what the rings
// draw: each kind's idle, hot and hot-active look, held to the ring's own three bitmaps.
#include "BoardFixture.h"
#include "BoardLooks.h"
#include "boardview/BlendRing.h"

namespace {

class BoardLooksTest : public BoardTest {
 protected:
  // The ring's background blended with Look, as the ring's looks must be.
  std::unique_ptr<TBitmap> Expected(const TBoardHighlight& R, const TLook& Look) {
    auto Picture = PatternPicture();
    auto Result = std::make_unique<TBitmap>(R.Width(), R.Height());
    for (int Y = 0; Y < R.Height(); ++Y)
      for (int X = 0; X < R.Width(); ++X) Result->SetPixel(X, Y, Picture->GetPixel(R.Left() + X, R.Top() + Y));
    BlendRing(Result.get(), R.Width() - 1, R.Height() - 1, Look.Strength, Look.Color, Look.WhiteCore);
    return Result;
  }
};

TEST_F(BoardLooksTest, EachKindsThreeLooksAreTheTablesThreeLooksOfItsColour) {
  struct TKind { THighlightType Type; TColor Color; };
  int Left = 120;
  for (TKind Kind : {TKind{htOptions, RingBlue}, TKind{htSettings, RingYellow}, TKind{htCalibration, RingRed}}) {
    TBoardHighlight* R = MakeRing(("Probe" + std::to_string(Left)).c_str(), Left, 200, 90, 70, "Probe", nullptr, Kind.Type);
    Left += 110;
    Settle();
    ASSERT_TRUE(R->Prepared());
    std::vector<const TLook*> Looks;
    for (const TLook& Look : BoardLooks)
      if (Look.Color == Kind.Color) Looks.push_back(&Look);
    ASSERT_EQ(Looks.size(), 3u) << "idle, hot and hot-active of colour " << Kind.Color;
    const TBitmap* Drawn[] = {&R->IdleBitmap(), &R->HotBitmap(), &R->HotActiveBitmap()};
    for (int I = 0; I < 3; ++I) {
      const auto Want = Expected(*R, *Looks[size_t(I)]);
      int Different = 0;
      for (int Y = 0; Y < R->Height(); ++Y)
        for (int X = 0; X < R->Width(); ++X) Different += Want->GetPixel(X, Y) != Drawn[I]->GetPixel(X, Y);
      EXPECT_EQ(Different, 0) << Looks[size_t(I)]->Name;
    }
  }
}

}  // namespace
