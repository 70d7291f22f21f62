// Helpers of the tests and the sweep of exact Fw.d texts: the digit count
// of a number and the whole text of an exact real measured first, which the
// product never needs (its editors write from a field's end back).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "numbers/decimal-digits.h"
#include "numbers/exact-fixed.h"

namespace niz::testing {

// The digits of `value`, 1 for 0 (up to 20 for 64 bits): log10 estimated
// from the bit length, then corrected by one comparison.
constexpr std::int32_t decimalDigits(std::uint64_t value) {
  const auto estimate{static_cast<std::size_t>((std::bit_width(value | 1U) * 1233) >> 12)};
  return static_cast<std::int32_t>(estimate) + ((value | 1U) >= decimalPowers[estimate] ? 1 : 0);
}

// An exact real measured for its text.
struct ExactFixed {
  ExactParts parts;    // its parts
  std::int32_t d;      // digits after the point
  std::int32_t length; // characters of the text; 0: the value is not exact to d places
};

// Measures `value` as exactParts does.
inline ExactFixed measureExactFixed(double value, std::int32_t d) {
  const ExactParts parts{exactParts(value, d)};
  if (!parts.exact) {
    return ExactFixed{};
  }
  const std::int32_t integerDigits{parts.whole == 0 ? 0 : decimalDigits(parts.whole)};
  return ExactFixed{parts, d, (parts.negative ? 1 : 0) + integerDigits + 1 + d};
}

// Writes the `text.length` characters of a measured text (length above 0)
// at `out`.
inline void spellExactFixed(const ExactFixed& text, char* out) {
  spellExactFixedBefore(text.parts, text.d, out + text.length);
}

} // namespace niz::testing
