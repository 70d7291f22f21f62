// Fw.d texts of reals that are exact to d decimal places.
#include "format/exact-fixed.h"

#include <algorithm>
#include <array>
#include <bit>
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

ExactFixed measureExactFixed(double value, std::int32_t d) {
  if (d < 0 || d > largestPlaces) {
    return ExactFixed{};
  }
  const std::uint64_t scaled{scaledMagnitude(value, d)};
  if (scaled >= beyondDigits) {
    return ExactFixed{};
  }
  const std::int32_t digits{scaled == 0 ? 0 : decimalDigits(scaled)};
  // A value below 1 shows no digit before the point.
  const std::int32_t integerDigits{std::max(digits - d, 0)};
  const bool negative{value < 0};
  return ExactFixed{scaled, digits, negative, d, (negative ? 1 : 0) + integerDigits + 1 + d};
}

void spellExactFixed(const ExactFixed& text, char* out) {
  char* const end{out + text.length};
  if (text.negative) {
    *out = '-';
  }
  // From the last digit back: d digits, the point, the integer digits.
  char* const point{end - text.d - 1};
  *point = '.';
  const std::int32_t integerDigits{std::max(text.digits - text.d, 0)};
  if (text.scaled <= UINT32_MAX) {
    // The common case, in the quicker 32-bit arithmetic.
    const std::uint32_t rest{putDigitsBefore(end, static_cast<std::uint32_t>(text.scaled), text.d)};
    putDigitsBefore(point, rest, integerDigits);
    return;
  }
  const std::uint64_t rest{putDigitsBefore(end, text.scaled, text.d)};
  putDigitsBefore(point, rest, integerDigits);
}

} // namespace niz
