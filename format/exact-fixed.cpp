// Fw.d texts of reals that are exact to d decimal places.
#include "format/exact-fixed.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "format/digit-pairs.h"

namespace niz {
namespace {

constexpr std::int32_t largestPlaces{15};
constexpr std::uint64_t beyondDigits{10'000'000'000'000'000}; // 10^16

// 5^d, and the largest odd part m for which m x 5^d stays below 10^16.
struct FivePower {
  std::uint64_t power;      // 5^d
  std::uint64_t largestOdd; // (10^16 - 1) / 5^d
};

constexpr std::array<FivePower, largestPlaces + 1> fivePowers{[] {
  std::array<FivePower, largestPlaces + 1> powers{};
  std::uint64_t power{1};
  for (FivePower& entry : powers) {
    entry = FivePower{power, (beyondDigits - 1) / power};
    power *= 5;
  }
  return powers;
}()};

// |value| x 10^d as an integer below 10^16, or beyondDigits when it is not
// one. The double is m x 2^e with m odd; times 10^d = 5^d x 2^d it is an
// integer exactly when e + d >= 0.
std::uint64_t scaledMagnitude(double value, std::int32_t d) {
  const auto bits{std::bit_cast<std::uint64_t>(value)};
  const auto biased{static_cast<std::int32_t>((bits >> 52) & 0x7FF)};
  std::uint64_t m{bits & ((std::uint64_t{1} << 52) - 1)};
  if (biased == 0) {
    return m == 0 ? 0 : beyondDigits; // zero; a subnormal is never exact here
  }
  if (biased == 0x7FF) {
    return beyondDigits; // not finite
  }
  m |= std::uint64_t{1} << 52;
  const int zeros{std::countr_zero(m)};
  m >>= zeros;
  const std::int32_t shift{biased - 1075 + zeros + d}; // the power of two left over
  const FivePower& five{fivePowers[static_cast<std::size_t>(d)]};
  if (shift < 0 || shift > 53 || m > five.largestOdd) {
    return beyondDigits;
  }
  const std::uint64_t odd{m * five.power};
  if (odd > (beyondDigits - 1) >> shift) {
    return beyondDigits;
  }
  return odd << shift;
}

} // namespace

ExactParts exactParts(double value, std::int32_t d) {
  if (d < 0 || d > largestPlaces) {
    return ExactParts{};
  }
  const std::uint64_t scaled{scaledMagnitude(value, d)};
  if (scaled >= beyondDigits) {
    return ExactParts{};
  }
  // Both parts straight from the value, not from the check's integer: the
  // digits need not wait for the check, whose outcome is foreseen. Exact: the
  // integer part of a value below 10^16 is a double, so is what is left, and
  // that times 10^d is an integer below 10^d for a value exact to d places.
  // The conversion truncates; below 10^16 it and its way back are exact.
  const double magnitude{std::fabs(value)};
  const auto whole{static_cast<std::uint64_t>(static_cast<std::int64_t>(magnitude))};
  const auto integerPart{static_cast<double>(static_cast<std::int64_t>(whole))};
  const auto fraction{static_cast<std::uint64_t>(
      (magnitude - integerPart) * static_cast<double>(decimalPowers[static_cast<std::size_t>(d)]))};
  return ExactParts{whole, fraction, value < 0, true};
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

} // namespace

char* spellExactFixedBefore(const ExactParts& parts, std::int32_t d, char* end) {
  char* const point{end - d - 1};
  putDigits(end, parts.fraction, d);
  *point = '.';
  // A value below 1 shows no digit before the point.
  char* first{point};
  if (parts.whole > UINT32_MAX) {
    first = putAllDigitsBefore(point, parts.whole);
  } else if (parts.whole != 0) {
    first = putAllDigitsBefore(point, static_cast<std::uint32_t>(parts.whole));
  }
  if (parts.negative) {
    *--first = '-';
  }
  return first;
}

bool exactFixedFits(const ExactParts& parts, std::int32_t w, std::int32_t d) {
  const std::int32_t room{w - d - 1 - (parts.negative ? 1 : 0)}; // for the integer digits
  return room >= 0 && (parts.whole == 0 || digitsFit(parts.whole, room));
}

ExactFixed measureExactFixed(double value, std::int32_t d) {
  const ExactParts parts{exactParts(value, d)};
  if (!parts.exact) {
    return ExactFixed{};
  }
  const std::int32_t integerDigits{parts.whole == 0 ? 0 : decimalDigits(parts.whole)};
  return ExactFixed{parts, d, (parts.negative ? 1 : 0) + integerDigits + 1 + d};
}

void spellExactFixed(const ExactFixed& text, char* out) {
  spellExactFixedBefore(text.parts, text.d, out + text.length);
}

} // namespace niz
