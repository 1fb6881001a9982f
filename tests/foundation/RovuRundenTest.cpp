/*
 * Checks rounding to the nearest whole number with ties to even, as a double and as clamped 32-bit
 * and 64-bit integers.
 */
#include "foundation/RovuRunden.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(RovuRunden, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double in, out;
  } cases[] = {{0.5, 0.0}, {1.5, 2.0}, {2.5, 2.0}, {-0.5, -0.0}, {-1.5, -2.0},
               {7.5, 8.0}, {0.49999999999999994, 0.0}, {-2.5, -2.0}, {3.7, 4.0}};
  for (const auto& c : cases) {
    const double r = RundenGerade(c.in);
    EXPECT_EQ(r, c.out) << c.in;
    // -0.0 equals 0.0 in the comparison above, so the sign needs its own check.
    EXPECT_EQ(std::signbit(r), std::signbit(c.out)) << c.in;
  }
}

TEST(RovuRunden, IntegerFormClampsAndMapsNaNToZero) {
  EXPECT_EQ(RundenGanz(2.5), 2);
  EXPECT_EQ(RundenGanz(-3.5), -4);
  EXPECT_EQ(RundenGanz(1e20), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(RundenGanz(-1e20), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(RundenGanz(std::nan("")), 0);
  // 2^52 + 1 is odd: adding 0.5 first would spoil it.
  EXPECT_EQ(RundenGanz64(4503599627370497.0), 4503599627370497LL);
  EXPECT_EQ(RundenGanz64(1e30), std::numeric_limits<int64_t>::max());
}
