// Tests of the Fw.d texts of reals exact to d places: the same text as the
// general editing through the 16-digit form, and no text for other values.
#include "numbers/exact-fixed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "numbers/fixed-text.h"
#include "support/double-samples.h"
#include "support/exact-fixed-text.h"
#include "support/memory-record.h"

namespace niz {
namespace {

// The exact text; empty when the value is declined.
std::string exactText(double value, std::int32_t d) {
  const testing::ExactFixed measured{testing::measureExactFixed(value, d)};
  if (measured.length == 0) {
    return {};
  }
  std::string text(static_cast<std::size_t>(measured.length), '?');
  testing::spellExactFixed(measured, text.data());
  return text;
}

// The text of the general editing, through the 16-digit form.
std::string generalText(double value, std::int32_t d) {
  const RealText measured{measureReal(value, d)};
  std::string text(static_cast<std::size_t>(measured.length), '?');
  spellReal(measured, text.data());
  return text;
}

struct ExactCase {
  double value;          // the real
  std::int32_t d;        // digits after the point
  std::string_view text; // the text expected; empty: the value is declined
};

// value, d, text
const ExactCase exactCases[] = {
    {0.0, 4, ".0000"},
    {-0.0, 4, ".0000"},
    {0.0, 0, "."},
    {-1000.0, 4, "-1000.0000"},
    {-999.5, 4, "-999.5000"},
    {0.5, 4, ".5000"},
    {-0.0625, 4, "-.0625"},
    {7.0, 0, "7."},
    {1e15, 0, "1000000000000000."},
    {9999999999.9999, 4, ""}, // not exact in binary
    {1e16, 0, ""},            // 17 digits
    {999999999999.5, 4, "999999999999.5000"},
    {9999999999999.5, 4, ""}, // exact, but 16 digits are not enough
    {0.03125, 4, ""},         // five places
    {0.1, 4, ""},
    {0.5, -1, ""},
    {0.5, 16, ""},
    {std::numeric_limits<double>::denorm_min(), 15, ""},
    {std::numeric_limits<double>::infinity(), 4, ""},
    {std::numeric_limits<double>::quiet_NaN(), 4, ""},
    {std::numeric_limits<double>::max(), 0, ""},
};

TEST(ExactFixed, TextsAndDeclinedValues) {
  for (const ExactCase& test : exactCases) {
    EXPECT_EQ(exactText(test.value, test.d), test.text)
        << "value " << testing::shown(test.value) << " d " << test.d;
  }
}

// Every text given equals the general one; values exact to d places (the
// sums of the sequence among them) must be taken, the rest may be declined.
TEST(ExactFixed, GivesTheTextOfTheGeneralEditing) {
  testing::Random random{20261216};
  std::int64_t taken{0};
  const auto check{[&taken](double value, std::int32_t d, bool mustTake) {
    const std::string exact{exactText(value, d)};
    if (exact.empty()) {
      EXPECT_FALSE(mustTake) << "declined " << testing::shown(value) << " d " << d;
      return;
    }
    ++taken;
    EXPECT_EQ(exact, generalText(value, d)) << "value " << testing::shown(value) << " d " << d;
  }};
  for (int round{0}; round < 200'000; ++round) {
    const auto d{static_cast<std::int32_t>(random() % 16)};
    const double exactValue{testing::exactToPlaces(random, d)};
    check(exactValue, d, std::abs(exactValue) * std::pow(10.0, d) < 1e15);
    check(testing::commonMagnitude(random), d, false);
    check(testing::anyFinite(random), d, false);
  }
  // The listing's own values: k + i x b for halves, quarters and integers.
  for (const double b : {0.5, -0.25, 3.0, 0.0625}) {
    double sum{-1000.0};
    for (int index{0}; index < 100'000; ++index) {
      sum = sum + b;
      check(sum, 4, true);
    }
  }
  EXPECT_GT(taken, 400'000);
}

} // namespace
} // namespace niz
