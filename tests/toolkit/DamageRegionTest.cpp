// What a form repaints: damage kept as separate rectangles where they lie apart, merged where
// they overlap or line up, and sent to the display one rectangle at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "HeadlessFixture.h"
#include "toolkit/controls/DamageRegion.h"
#include "toolkit/controls/GraphicControl.h"

namespace {

struct TRegionCase {
  const char* Name;
  std::vector<TRect> Added;
  std::vector<TRect> Expected;
};

std::vector<TRect> Sorted(std::vector<TRect> R) {
  std::sort(R.begin(), R.end(), [](const TRect& A, const TRect& B) { return std::tie(A.Top, A.Left) < std::tie(B.Top, B.Left); });
  return R;
}

TEST(DamageRegion, KeepsApartWhatLiesApartAndMergesWhatOverlapsOrLinesUp) {
  const TRegionCase Cases[] = {
      {"empty rectangles are ignored", {{5, 5, 5, 9}, {0, 0, 0, 0}}, {}},
      {"two rings far apart", {{0, 0, 10, 10}, {100, 100, 120, 110}}, {{0, 0, 10, 10}, {100, 100, 120, 110}}},
      {"overlapping: their box", {{0, 0, 10, 10}, {5, 5, 15, 15}}, {{0, 0, 15, 15}}},
      {"a rectangle inside another", {{0, 0, 50, 50}, {10, 10, 20, 20}}, {{0, 0, 50, 50}}},
      {"stacked with equal columns", {{0, 0, 10, 10}, {0, 10, 10, 20}}, {{0, 0, 10, 20}}},
      {"side by side with equal rows", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}}},
      {"touching corners only stay apart", {{0, 0, 10, 10}, {10, 10, 20, 20}}, {{0, 0, 10, 10}, {10, 10, 20, 20}}},
      // The third bridges the first two: all three become one box.
      {"a bridge merges a chain", {{0, 0, 10, 10}, {30, 0, 40, 10}, {5, 2, 35, 8}}, {{0, 0, 40, 10}}},
  };
  for (const TRegionCase& C : Cases) {
    TDamageRegion Region;
    for (const TRect& R : C.Added) Region.Add(R);
    EXPECT_EQ(Sorted(Region.Rects()), Sorted(C.Expected)) << C.Name;
    EXPECT_EQ(Region.IsEmpty(), C.Expected.empty()) << C.Name;
  }
}

TEST(DamageRegion, ManyScatteredRectanglesBecomeOneBoxAndTakingClipsAndEmpties) {
  TDamageRegion Region;
  for (int I = 0; I <= int(TDamageRegion::MaxRects); ++I) Region.Add(Bounds(I * 20, I * 20, 5, 5));
  ASSERT_EQ(Region.Rects().size(), 1u);
  EXPECT_EQ(Region.Rects()[0], Rect(0, 0, int(TDamageRegion::MaxRects) * 20 + 5, int(TDamageRegion::MaxRects) * 20 + 5));

  TDamageRegion Two;
  Two.Add({0, 0, 10, 10});
  Two.Add({90, 90, 120, 120});
  EXPECT_EQ(Sorted(Two.TakeWithin({5, 5, 100, 100})), (std::vector<TRect>{{5, 5, 10, 10}, {90, 90, 100, 100}}));
  EXPECT_TRUE(Two.IsEmpty());
}

class TSpot : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  TColor Fill = clRed;
  int Paints = 0;

 protected:
  void Paint() override {
    ++Paints;
    Canvas().Brush().Color = Fill;
    Canvas().FillRect({0, 0, Width(), Height()});
  }
};

class FormDamageTest : public HeadlessTest {};

// Two controls at opposite corners change together: only their two rectangles are painted and
// presented, not the box around both, and a control in between is not painted again.
TEST_F(FormDamageTest, TwoChangesFarApartArePaintedAndPresentedSeparately) {
  TForm Form(nullptr);
  Form.SetBounds(0, 0, 400, 300);
  TSpot A(&Form), B(&Form), Between(&Form);
  for (TSpot* S : {&A, &B, &Between}) S->SetParent(&Form);
  A.SetBounds(10, 10, 20, 20);
  B.SetBounds(300, 200, 30, 30);
  Between.SetBounds(150, 100, 40, 40);
  Form.Show();
  Settle();
  Display->ClearPresented();
  const int BetweenPaints = Between.Paints;

  A.Fill = clBlue;
  B.Fill = clBlue;
  A.Invalidate();
  B.Invalidate();
  Settle();

  std::vector<TRect> Presented;
  for (const auto& [Handle, R] : Display->Presented())
    if (Handle == Form.Handle()) Presented.push_back(R);
  const TPoint O = Form.ClientOnSurface();
  EXPECT_EQ(Sorted(Presented), (std::vector<TRect>{A.BoundsRect().Offset(O.X, O.Y), B.BoundsRect().Offset(O.X, O.Y)}));
  EXPECT_EQ(Between.Paints, BetweenPaints);
  EXPECT_EQ(Form.PresentedPicture()->GetPixel(20 + O.X, 20 + O.Y), clBlue);
  EXPECT_EQ(Form.PresentedPicture()->GetPixel(310 + O.X, 210 + O.Y), clBlue);
}

}  // namespace
