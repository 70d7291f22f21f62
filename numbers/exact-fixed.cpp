// Fw.d texts of reals that are exact to d decimal places.
#include "numbers/exact-fixed.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "numbers/decimal-digits.h"

namespace niz {
namespace {

constexpr std::int32_t largestPlaces{15};

// What d places ask of a value, and the factors of 10^d; all exact.
struct PlaceScale {
  double digitsLimit; // 10^(16 - d): |value| below it is below 10^16 x 10^-d
  double twoPower;    // 2^d
  std::uint64_t five; // 5^d
};

constexpr std::array<PlaceScale, largestPlaces + 1> placeScales{[] {
  std::array<PlaceScale, largestPlaces + 1> scales{};
  for (std::size_t d{0}; d < scales.size(); ++d) {
    std::uint64_t five{1};
    for (std::size_t times{0}; times < d; ++times) {
      five *= 5;
    }
    scales[d] = PlaceScale{static_cast<double>(decimalPowers[16 - d]),
                           static_cast<double>(std::uint64_t{1} << d), five};
  }
  return scales;
}()};

} // namespace

ExactParts exactParts(double value, std::int32_t d) {
  if (d < 0 || d > largestPlaces) {
    return ExactParts{};
  }
  const PlaceScale& scale{placeScales[static_cast<std::size_t>(d)]};
  const double magnitude{std::fabs(value)};
  // Also false for a value that is not finite.
  if (!(magnitude < scale.digitsLimit)) {
    return ExactParts{};
  }
  // The conversion truncates; below 10^16 it, its way back and what is left
  // after the integer part are exact.
  const auto whole{static_cast<std::uint64_t>(static_cast<std::int64_t>(magnitude))};
  const double rest{magnitude - static_cast<double>(static_cast<std::int64_t>(whole))};
  // rest is k / 2^s with k odd (or 0); rest x 10^d = k x 5^d / 2^(s - d) is
  // an integer exactly when s <= d, that is when rest x 2^d (exact: a power
  // of two) is one. It is then below 2^d, and its product with 5^d below 10^d.
  const double halves{rest * scale.twoPower};
  const auto units{static_cast<std::uint64_t>(static_cast<std::int64_t>(halves))};
  if (static_cast<double>(static_cast<std::int64_t>(units)) != halves) {
    return ExactParts{};
  }
  return ExactParts{whole, units * scale.five, value < 0, true};
}

namespace {

// The last `count` digits of `value` ending before `end`, in the quicker
// 32-bit arithmetic when the value fits.
void putDigits(char* end, std::uint64_t value, std::int32_t count) {
  if (value <= UINT32_MAX) {
    putDigitsBefore(end, static_cast<std::uint32_t>(value), count);
  } else {
    putDigitsBefore(end, value, count);
  }
}

// The d digits of a fraction below 10^d ending before `end`. Up to four
// places, the usual ones, are the last d digits of its four-digit group:
// no remainder to take.
void putFraction(char* end, std::uint64_t fraction, std::int32_t d) {
  if (d > 4) {
    putDigits(end, fraction, d);
    return;
  }
  std::copy_n(digitQuads[static_cast<std::size_t>(fraction)].end() - d, d, end - d);
}

} // namespace

char* spellExactFixedBefore(const ExactParts& parts, std::int32_t d, char* end) {
  char* const point{end - d - 1};
  putFraction(end, parts.fraction, d);
  *point = '.';
  // A value below 1 shows no digit before the point.
  char* first{point};
  // subtle: one comparison finds the usual 1 to 2^32 - 1, as 0 wraps above.
  if (parts.whole - 1 < UINT32_MAX) {
    first = putAllDigitsBefore(point, static_cast<std::uint32_t>(parts.whole));
  } else if (parts.whole != 0) {
    first = putAllDigitsBefore(point, parts.whole);
  }
  if (parts.negative) {
    *--first = '-';
  }
  return first;
}

} // namespace niz
