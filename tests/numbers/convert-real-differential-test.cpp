// convertReal against the C library's correctly rounded strtod, for random
// doubles over the whole range and for decimals next to rounding ties.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "support/real-reference.h"

namespace niz {
namespace {

// A finite double from random bits: every exponent, subnormals included,
// equally likely.
double finiteFrom(std::uint64_t bits) {
  constexpr std::uint64_t exponentMask{0x7FF0000000000000U};
  if ((bits & exponentMask) == exponentMask) {
    bits &= ~exponentMask; // infinities and NaNs become subnormals
  }
  return std::bit_cast<double>(bits);
}

// Reports the first few disagreements in full; counts them all.
class Differential {
public:
  void check(double value) {
    for (const std::string& text : testing::differentialTexts(value)) {
      ++compared;
      const std::string difference{testing::disagreement(text)};
      if (!difference.empty() && ++mismatches <= 10) {
        ADD_FAILURE() << difference;
      }
    }
  }
  long compared{0};   // texts converted both ways
  long mismatches{0}; // texts on which the two differ
};

TEST(ConvertRealDifferential, RandomDoublesAgreeWithStrtod) {
  std::mt19937_64 random{20261216};
  Differential differential;
  for (int round{0}; round < 100000; ++round) {
    differential.check(finiteFrom(random()));
  }
  EXPECT_EQ(differential.mismatches, 0) << "of " << differential.compared << " texts";
  std::printf("compared %ld texts\n", differential.compared);
}

// Where rounding turns: the extremes of the range, powers of two (where the
// spacing of doubles changes), and values the program prints.
TEST(ConvertRealDifferential, EdgesOfTheRangeAgreeWithStrtod) {
#if defined(_WIN32)
  GTEST_SKIP() << "mingw-w64's strtod is not correctly rounded next to a tie (for "
                  "3.83922384357281503e-239 it gives the farther double), so it is no reference "
                  "here; the same conversion code is checked against glibc on Linux";
#endif
  constexpr double largest{std::numeric_limits<double>::max()};
  Differential differential;
  for (const double edge :
       {largest, std::nextafter(largest, 0.0), std::numeric_limits<double>::min(),
        std::numeric_limits<double>::denorm_min(), 0.1, 1.0 / 3.0, 9007199254740992.0}) {
    differential.check(edge);
    differential.check(-edge);
  }
  for (int exponent{-1074}; exponent <= 1023; ++exponent) {
    const double power{std::ldexp(1.0, exponent)};
    differential.check(power);
    differential.check(std::nextafter(power, 0.0));
  }
  EXPECT_EQ(differential.mismatches, 0) << "of " << differential.compared << " texts";
}

} // namespace
} // namespace niz
