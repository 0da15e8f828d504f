// The factor a surface paints at for the compositor's preferred fractional scale (120ths): the
// nearest eighth, as every factor of the toolkit, within 1 and 4.
#include <gtest/gtest.h>

#include "toolkit/display/wayland/WaylandScale.h"

namespace {

TEST(WaylandScaleTest, APreferredScaleBecomesTheNearestEighthWithinOneAndFour) {
  struct TCase {
    uint32_t Scale120;
    double Factor;
  } Cases[] = {
      {120, 1.0},   {150, 1.25}, {180, 1.5}, {210, 1.75}, {240, 2.0}, {360, 3.0}, {480, 4.0},
      {135, 1.125},                // an eighth itself
      {160, 1.375},                // 4/3: 10.67 eighths, the nearer is 11
      {128, 1.125},  {127, 1.0},   // 8.53 and 8.47 eighths
      {0, 1.0},                    // not said
      {90, 1.0},     {1, 1.0},     // below one
      {600, 4.0},    {100000, 4.0} // beyond four
  };
  for (const TCase& C : Cases) EXPECT_EQ(FactorForPreferredScale(C.Scale120), C.Factor) << C.Scale120;
}

}  // namespace
