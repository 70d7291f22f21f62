// Tests of the 16-digit decimal form of reals.
#include "format/decimal-form.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string_view>

#include "memory-record.h"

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

TEST(DecimalForm, NotFiniteHasNoDigits) {
  EXPECT_EQ(decimalForm(std::numeric_limits<double>::infinity()).count, 0);
  EXPECT_TRUE(decimalForm(-std::numeric_limits<double>::infinity()).negative);
  EXPECT_EQ(decimalForm(std::numeric_limits<double>::quiet_NaN()).count, 0);
}

} // namespace
} // namespace niz
