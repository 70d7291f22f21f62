// Random doubles for comparing the decimal form with reference conversions:
// the whole range, the common magnitudes, and values at or next to a tie of
// the 16-digit rounding.
#pragma once

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "numbers/decimal-form.h"

namespace niz::testing {

using Random = std::mt19937_64;

// Any finite double, every bit pattern equally likely.
inline double anyFinite(Random& random) {
  for (;;) {
    const double value{std::bit_cast<double>(random())};
    if (std::isfinite(value)) {
      return value;
    }
  }
}

// A double from 1e-9 to 1e40 with a random significand and sign, spread
// evenly over the binary exponents.
inline double commonMagnitude(Random& random) {
  const std::uint64_t significand{random() & ((std::uint64_t{1} << 52) - 1)};
  const std::uint64_t biased{1023 - 30 + random() % 164};
  const std::uint64_t sign{random() & (std::uint64_t{1} << 63)};
  return std::bit_cast<double>(sign | (biased << 52) | significand);
}

// The double nearest to a 17-digit decimal whose last digit is 5, that is
// to the midpoint of two 16-digit decimals, at any magnitude; then moved by
// `steps` doubles up or down.
inline double nearTie(Random& random, int steps) {
  for (;;) {
    const std::uint64_t digits{1'000'000'000'000'000 + random() % 9'000'000'000'000'000};
    const auto exponent{static_cast<int>(random() % 640) - 340};
    const std::string text{std::to_string(digits) + "5e" + std::to_string(exponent)};
    double value{0.0};
    std::from_chars(text.data(), text.data() + text.size(), value);
    for (int step{0}; step < std::abs(steps); ++step) {
      value = std::nextafter(value, steps < 0 ? 0.0 : std::numeric_limits<double>::infinity());
    }
    if (std::isfinite(value) && value != 0.0) {
      return value;
    }
  }
}

// A double that lies exactly halfway between two 16-digit decimals: odd /
// 2^(scale + 1) with odd x 5^scale of 17 digits, so that value x 10^scale
// ends in exactly .5.
inline double exactTie(Random& random) {
  for (;;) {
    const auto scale{static_cast<int>(random() % 23)};
    std::uint64_t fives{1};
    for (int power{0}; power < scale; ++power) {
      fives *= 5;
    }
    const std::uint64_t lowest{2'000'000'000'000'000 / fives + 1};
    const std::uint64_t highest{
        std::min<std::uint64_t>(20'000'000'000'000'000 / fives, std::uint64_t{1} << 53)};
    if (lowest >= highest) {
      continue;
    }
    const std::uint64_t odd{(lowest + random() % (highest - lowest)) | 1U};
    if (odd >= highest || odd * fives < 2'000'000'000'000'000) {
      continue;
    }
    return std::ldexp(static_cast<double>(odd), -(scale + 1));
  }
}

// A double exact to `d` places (d from 0 to 15) with at most 16 digits: an
// integer over a power of two that d places hold, either sign.
inline double exactToPlaces(Random& random, int d) {
  const auto places{static_cast<int>(random() % static_cast<std::uint64_t>(d + 1))};
  std::uint64_t limit{1};
  for (int power{d}; power < 16; ++power) {
    limit *= 10;
  }
  const auto numerator{static_cast<double>(random() % (limit << places))};
  return std::ldexp((random() & 1U) != 0U ? -numerator : numerator, -places);
}

// The sample number `index` of a mix of all kinds above.
inline double mixedSample(Random& random, std::uint64_t index) {
  switch (index % 8) {
  case 0:
  case 1:
    return anyFinite(random);
  case 2:
  case 3:
    return commonMagnitude(random);
  case 4:
    return nearTie(random, 0);
  case 5:
    return nearTie(random, static_cast<int>(random() % 5) - 2);
  case 6:
    return exactTie(random);
  default:
    return std::nextafter(exactTie(random), random() % 2 == 0 ? 0.0 : 1e300);
  }
}

// The form as one comparable text: sign, digits and decimal exponent.
inline std::string formText(const DecimalForm& form) {
  return std::string{form.negative ? "-" : "+"} + "0." +
         std::string{form.digits.data(), static_cast<std::size_t>(form.count)} + "e" +
         std::to_string(form.decpt);
}

// The same text from the C library's "%.15e" of a finite nonzero value.
inline std::string printfFormText(double value) {
  char text[40]{};
  std::snprintf(text, sizeof text, "%.15e", std::fabs(value));
  const std::string_view scientific{text};
  const std::size_t mark{scientific.find('e')};
  std::string digits{scientific.substr(0, 1)};
  digits += scientific.substr(2, mark - 2);
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
  }
  const int exponent{std::stoi(std::string{scientific.substr(mark + 1)})};
  return std::string{value < 0.0 ? "-" : "+"} + "0." + digits + "e" + std::to_string(exponent + 1);
}

} // namespace niz::testing
