// Tests of the 16-digit decimal form of reals.
#include "numbers/decimal-form.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "support/double-samples.h"
#include "support/memory-record.h"

namespace niz {
namespace {

struct FormCase {
  double value;            // the real
  bool negative;           // the sign expected
  std::string_view digits; // the digits expected, no trailing zeros
  std::int16_t decpt;      // the decimal exponent expected
};

// value, negative, digits, decpt
const FormCase formCases[] = {
    {0.0, false, "0", 0},
    {-0.0, false, "0", 0},
    {1.5, false, "15", 1},
    {-0.25, true, "25", 0},
    {1234.56789, false, "123456789", 4},
    {1e10, false, "1", 11},
    {0.1, false, "1", 0},
    {1.0 / 3.0, false, "3333333333333333", 0},
    {-2.0 / 3.0, true, "6666666666666666", 0},
    {-0.7, true, "7", 0}, // 0.69999999999999995559 rounds up to 16 digits
    // 1.4999999999999999e-4 in binary; its 16-digit form is 15 and zeros.
    {0.00015, false, "15", -3},
    {0.00007, false, "6999999999999999", -4}, // 6.9999999999999993868e-5
    {9999999999.99995, false, "999999999999995", 10},
    {std::numeric_limits<double>::max(), false, "1797693134862316", 309},
    {std::numeric_limits<double>::denorm_min(), false, "4940656458412465", -323},
    // Exact ties of the 16th digit go to the even neighbour.
    {1234567890123456.5, false, "1234567890123456", 16},
    {1234567890123457.5, false, "1234567890123458", 16},
    {-2999999999999999.5, true, "3", 16}, // rounds up through the nines
    {1234567890.0078125, false, "1234567890007812", 10},
    {-0x3p-23, true, "3576278686523438", -6},            // -3.5762786865234375e-7
    {4503599627370495.5, false, "4503599627370496", 16}, // the largest with a fraction
    {4503599627370496.0, false, "4503599627370496", 16},
    {1e16, false, "1", 17},
    {0x1p127, false, "1701411834604692", 39}, // the largest power of the integer method
    {0x1p128, false, "3402823669209385", 39},
    {1e-7, false, "1", -6},
    {9.999999999999999e-8, false, "1", -6}, // 16 nines and 5474...: the carry
};

TEST(DecimalForm, SixteenSignificantDigits) {
  for (const FormCase& test : formCases) {
    const DecimalForm form{decimalForm(test.value)};
    const std::string_view digits{form.digits.data(), static_cast<std::size_t>(form.count)};
    EXPECT_EQ(form.negative, test.negative) << "value " << testing::shown(test.value);
    EXPECT_EQ(digits, test.digits) << "value " << testing::shown(test.value);
    EXPECT_EQ(form.decpt, test.decpt) << "value " << testing::shown(test.value);
  }
}

// Rounding that carries into a new digit, where the integer method works:
// 16 nines and more round to 1 one place up, from the lowest magnitudes it
// takes to just below 2^127; a row without the carry beside them.
TEST(DecimalForm, ACarryIntoANewDigitMovesTheExponent) {
  // value (what the double holds) | digits | decpt
  const FormCase carryCases[] = {
      {1e-6, false, "1", -5},                // 9.99999999999999954748e-7, a fraction
      {1e24, false, "1", 25},                // 9.99999999999999983223e+23, an integer
      {1e28, false, "1", 29},                // 9.99999999999999958312e+27
      {1e29, false, "9999999999999999", 29}, // 9.99999999999999914332e+28: no carry
      {-1e35, true, "1", 36},                // 9.99999999999999968634e+34
      {1e38, false, "1", 39},                // 9.99999999999999977488e+37, below 2^127
  };
  for (const FormCase& test : carryCases) {
    const std::optional<DecimalForm> form{decimalFormByIntegers(test.value)};
    ASSERT_TRUE(form.has_value()) << "value " << testing::shown(test.value)
                                  << " lies outside the integer method";
    const std::string_view digits{form->digits.data(), static_cast<std::size_t>(form->count)};
    EXPECT_EQ(form->negative, test.negative) << "value " << testing::shown(test.value);
    EXPECT_EQ(digits, test.digits) << "value " << testing::shown(test.value);
    EXPECT_EQ(form->decpt, test.decpt) << "value " << testing::shown(test.value);
  }
}

TEST(DecimalForm, NotFiniteHasNoDigits) {
  EXPECT_EQ(decimalForm(std::numeric_limits<double>::infinity()).count, 0);
  EXPECT_TRUE(decimalForm(-std::numeric_limits<double>::infinity()).negative);
  EXPECT_EQ(decimalForm(std::numeric_limits<double>::quiet_NaN()).count, 0);
}

bool sameForm(const DecimalForm& left, const DecimalForm& right) {
  return left.negative == right.negative && left.count == right.count &&
         left.decpt == right.decpt &&
         std::string_view{left.digits.data(), static_cast<std::size_t>(left.count)} ==
             std::string_view{right.digits.data(), static_cast<std::size_t>(right.count)};
}

// The integer method must give the library's digits for every double it
// takes; the mix holds values across the whole range and values at and next
// to exact ties of the 16th digit.
TEST(DecimalForm, IntegerMethodGivesTheLibraryDigits) {
  constexpr std::uint64_t samples{4'000'000};
  testing::Random random{20261216};
  std::uint64_t byIntegers{0};
  std::uint64_t mismatches{0};
  for (std::uint64_t index{0}; index < samples; ++index) {
    const double value{testing::mixedSample(random, index)};
    const std::optional<DecimalForm> fast{decimalFormByIntegers(value)};
    if (!fast) {
      continue;
    }
    ++byIntegers;
    const DecimalForm library{decimalFormByLibrary(value)};
    if (!sameForm(*fast, library) && ++mismatches <= 5) {
      ADD_FAILURE() << "value " << testing::shown(value) << " expected "
                    << testing::formText(library) << " got " << testing::formText(*fast);
    }
  }
  EXPECT_EQ(mismatches, 0U) << "of " << byIntegers << " values taken by the integer method";
  // Most of the mix lies in the integer method's range; all of it would
  // mean the fallback is never tried.
  EXPECT_GT(byIntegers, samples / 2);
  EXPECT_LT(byIntegers, samples);
}

// Every exact tie lies in the integer method's range.
TEST(DecimalForm, IntegerMethodTakesEveryExactTie) {
  testing::Random random{7};
  for (int index{0}; index < 10'000; ++index) {
    const double value{testing::exactTie(random)};
    ASSERT_TRUE(decimalFormByIntegers(value).has_value()) << "value " << testing::shown(value);
  }
}

// The form against the C library's correctly rounded "%.15e".
TEST(DecimalForm, SameDigitsAsPrintf) {
  constexpr std::uint64_t samples{400'000};
  testing::Random random{8};
  std::uint64_t mismatches{0};
  for (std::uint64_t index{0}; index < samples; ++index) {
    const double value{testing::mixedSample(random, index)};
    if (value == 0.0) {
      continue;
    }
    const std::string expected{testing::printfFormText(value)};
    const std::string got{testing::formText(decimalForm(value))};
    if (got != expected && ++mismatches <= 5) {
      ADD_FAILURE() << "value " << testing::shown(value) << " expected " << expected << " got "
                    << got;
    }
  }
  EXPECT_EQ(mismatches, 0U) << "of " << samples;
}

} // namespace
} // namespace niz
