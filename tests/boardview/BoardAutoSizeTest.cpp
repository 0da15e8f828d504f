// The board picture's AutoSize: the control takes the picture's size, and switching AutoSize
// off and on again leaves the rings where they are.
#include "BoardFixture.h"

namespace {

class BoardAutoSizeTest : public BoardTest {
 protected:
  std::vector<TRect> RingPlaces() {
    std::vector<TRect> Places;
    for (int I = 0; I < Board->ControlCount(); ++I) Places.push_back(Board->Controls(I)->BoundsRect());
    return Places;
  }
};

TEST_F(BoardAutoSizeTest, OffAndOnAgainTakesThePicturesSizeAndMovesNoRing) {
  const std::vector<TRect> Before = RingPlaces();
  ASSERT_EQ(Before.size(), 3u);
  Board->SetAutoSize(false);
  Board->SetBounds(Board->Left(), Board->Top(), 300, 200);
  EXPECT_EQ(Board->Width(), 300);
  EXPECT_EQ(Board->Height(), 200);
  Board->SetAutoSize(true);
  EXPECT_TRUE(Board->AutoSize());
  EXPECT_EQ(Board->Width(), 600);
  EXPECT_EQ(Board->Height(), 540);
  EXPECT_EQ(RingPlaces(), Before);
  Settle();
  EXPECT_EQ(RingPlaces(), Before);
  // And any size asked for later is the picture's.
  Board->SetBounds(Board->Left(), Board->Top(), 100, 100);
  EXPECT_EQ(Board->Width(), 600);
  EXPECT_EQ(Board->Height(), 540);
}

}  // namespace
