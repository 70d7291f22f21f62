// Tests of the 128-bit product from 32-bit halves, which the decimal form
// uses where the target has no 128-bit integer.
#include "numbers/wide-product.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace niz {
namespace {

struct ProductCase {
  std::uint64_t a;    // one factor
  std::uint64_t b;    // the other
  WideProduct result; // high and low halves expected
};

constexpr std::uint64_t allOnes{UINT64_MAX};

// a | b | high, low
const ProductCase productCases[] = {
    {0, allOnes, {0, 0}},
    {1, allOnes, {0, allOnes}},
    {allOnes, allOnes, {allOnes - 1, 1}},
    {0xFFFF'FFFFU,
     0xFFFF'FFFF'0000'0001U,
     {0xFFFF'FFFEU, 0x1'FFFF'FFFFU}}, // carries out of the middle
    {(std::uint64_t{1} << 53) - 1,
     10'000'000'000'000'000'000U,
     {0x1158E460913CFFU, 0x7538DCFB76180000U}},
    {0x1234'5678'9ABC'DEF0U, 0x0FED'CBA9'8765'4321U, {0x121FA00AD77D742U, 0x2236D88FE5618CF0U}},
    {std::uint64_t{1} << 63, 2, {1, 0}},
};

TEST(WideProduct, ByHalvesGivesTheProduct) {
  for (const ProductCase& test : productCases) {
    EXPECT_EQ(wideProductByHalves(test.a, test.b), test.result) << test.a << " x " << test.b;
    EXPECT_EQ(wideProduct(test.a, test.b), test.result) << test.a << " x " << test.b;
  }
}

// Where both ways exist, the halves against the compiler's 128-bit
// multiplication, for factors of every length.
TEST(WideProduct, ByHalvesAgreesWithTheCompilersProduct) {
#if defined(__SIZEOF_INT128__)
  __extension__ typedef unsigned __int128 Wide;
  constexpr std::uint64_t seed{20270104};
  std::mt19937_64 random{seed};
  for (int round{0}; round < 1'000'000; ++round) {
    const std::uint64_t a{random() >> (random() % 64)};
    const std::uint64_t b{random() >> (random() % 64)};
    const Wide product{Wide{a} * b};
    const WideProduct expected{static_cast<std::uint64_t>(product >> 64),
                               static_cast<std::uint64_t>(product)};
    ASSERT_EQ(wideProductByHalves(a, b), expected) << a << " x " << b << ", seed " << seed;
  }
#else
  GTEST_SKIP() << "this target has no 128-bit integer to compare with; the product by halves is "
                  "the one in use, checked by the table and by the decimal form's comparisons "
                  "with the library";
#endif
}

} // namespace
} // namespace niz
