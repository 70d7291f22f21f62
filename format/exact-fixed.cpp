// Fw.d texts of reals that are exact to d decimal places.
#include "format/exact-fixed.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace niz {
namespace {

constexpr std::int32_t largestPlaces{15};
constexpr std::uint64_t beyondDigits{10'000'000'000'000'000}; // 10^16

template <std::uint64_t base>
constexpr std::array<std::uint64_t, 17> powersOf{[] {
  std::array<std::uint64_t, 17> powers{};
  std::uint64_t power{1};
  for (std::uint64_t& entry : powers) {
    entry = power;
    power *= base;
  }
  return powers;
}()};

// The digits of a value from 1 to 10^16 - 1: log10 estimated from its bit
// length, then corrected by one comparison.
std::int32_t digitCount(std::uint64_t value) {
  const auto estimate{static_cast<std::int32_t>((std::bit_width(value) * 1233) >> 12)};
  return estimate + (value >= powersOf<10>[static_cast<std::size_t>(estimate)] ? 1 : 0);
}

// The digits of `value` from `out` on; the 32-bit conversion when it fits
// is the quicker one.
char* spellDigits(char* out, char* end, std::uint64_t value) {
  if (value <= UINT32_MAX) {
    return std::to_chars(out, end, static_cast<std::uint32_t>(value)).ptr;
  }
  return std::to_chars(out, end, value).ptr;
}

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
  const std::uint64_t fivePower{powersOf<5>[static_cast<std::size_t>(d)]};
  if (shift < 0 || shift > 53 || m > (beyondDigits - 1) / fivePower) {
    return beyondDigits;
  }
  const std::uint64_t odd{m * fivePower};
  if (odd > (beyondDigits - 1) >> shift) {
    return beyondDigits;
  }
  return odd << shift;
}

} // namespace

ExactFixed measureExactFixed(double value, std::int32_t d) {
  if (d < 0 || d > largestPlaces) {
    return ExactFixed{};
  }
  const std::uint64_t scaled{scaledMagnitude(value, d)};
  if (scaled >= beyondDigits) {
    return ExactFixed{};
  }
  // The integer part, exact as the value is below 10^16: no division.
  const auto whole{static_cast<std::uint64_t>(std::fabs(value))};
  const std::uint64_t fraction{scaled - whole * powersOf<10>[static_cast<std::size_t>(d)]};
  // A value below 1 shows no digit before the point.
  const std::int32_t integerDigits{whole == 0 ? 0 : digitCount(whole)};
  const bool negative{value < 0};
  return ExactFixed{whole, fraction, negative, d, (negative ? 1 : 0) + integerDigits + 1 + d};
}

void spellExactFixed(const ExactFixed& text, char* out) {
  char* next{out};
  char* const end{out + text.length};
  if (text.negative) {
    *next++ = '-';
  }
  if (text.whole != 0) {
    next = spellDigits(next, end, text.whole);
  }
  *next++ = '.';
  // The fraction's digits end the text, after the zeros that lead them.
  const std::int32_t fractionDigits{text.fraction == 0 ? 0 : digitCount(text.fraction)};
  next = std::fill_n(next, text.d - fractionDigits, '0');
  if (text.fraction != 0) {
    spellDigits(next, end, text.fraction);
  }
}

} // namespace niz
