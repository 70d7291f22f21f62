// Tests of the fixed-width digits against the library's conversion: every
// value up to a million, the powers of ten and their neighbours, and random
// 64-bit values.
#include "numbers/decimal-digits.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/exact-fixed-text.h"

namespace niz {
namespace {

std::string libraryText(std::uint64_t value) {
  std::array<char, 20> text{};
  const char* const end{std::to_chars(text.data(), text.data() + text.size(), value).ptr};
  return std::string(text.cbegin(), end);
}

// The digits of `value` written at their count, with `zeros` leading zeros,
// and what putDigitsBefore left of the value (must be nothing).
template <typename Unsigned> std::string fixedText(Unsigned value, std::int32_t zeros) {
  const std::int32_t count{testing::decimalDigits(value) + zeros};
  std::string text(static_cast<std::size_t>(count), '?');
  const Unsigned rest{putDigitsBefore(text.data() + text.size(), value, count)};
  return rest == 0 ? text : "rest left";
}

std::vector<std::uint64_t> samples() {
  std::vector<std::uint64_t> values;
  for (std::uint64_t value{0}; value <= 1'000'000; ++value) {
    values.push_back(value);
  }
  for (std::uint64_t power{10}; power <= 10'000'000'000'000'000'000U; power *= 10) {
    values.insert(values.end(), {power - 1, power, power + 1});
    if (power > UINT64_MAX / 10) {
      break;
    }
  }
  values.push_back(UINT64_MAX);
  std::mt19937_64 random{16};
  for (int round{0}; round < 200'000; ++round) {
    values.push_back(random() >> (random() % 64));
  }
  return values;
}

// All the digits of `value` written back from the end of a buffer.
template <typename Unsigned> std::string allDigits(Unsigned value) {
  std::array<char, 24> text{};
  const char* const first{putAllDigitsBefore(text.data() + text.size(), value)};
  return std::string(first, text.cend());
}

TEST(DigitPairs, SameDigitsAsTheLibrary) {
  for (const std::uint64_t value : samples()) {
    const std::string expected{libraryText(value)};
    const auto count{static_cast<std::int32_t>(expected.size())};
    ASSERT_EQ(allDigits(value), expected) << value;
    if (value != UINT64_MAX) { // no bound lies above the largest value
      ASSERT_LT(value, digitsBelow(count)) << value;
    }
    ASSERT_GE(value, digitsBelow(count - 1)) << value;
    ASSERT_EQ(testing::decimalDigits(value), static_cast<std::int32_t>(expected.size())) << value;
    ASSERT_EQ(fixedText(value, 0), expected) << value;
    ASSERT_EQ(fixedText(value, 3), "000" + expected) << value;
    if (value <= UINT32_MAX) {
      ASSERT_EQ(allDigits(static_cast<std::uint32_t>(value)), expected) << value;
      ASSERT_EQ(fixedText(static_cast<std::uint32_t>(value), 0), expected) << value;
    }
  }
}

} // namespace
} // namespace niz
