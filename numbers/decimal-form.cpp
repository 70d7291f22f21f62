// The 16 significant decimal digits of a real.
#include "numbers/decimal-form.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "numbers/decimal-digits.h"
#include "numbers/wide-product.h"
#include "platform/real-chars.h"

namespace niz {
namespace {

constexpr std::uint64_t lowestDigits{1'000'000'000'000'000};  // 10^15, the least 16-digit value
constexpr std::uint64_t beyondDigits{10'000'000'000'000'000}; // 10^16, one past the greatest
constexpr std::int32_t largestScale{22};                      // 2^53 x 10^22 still fits 128 bits
constexpr std::int32_t largestShift{74};                      // 2^53 x 2^74 still fits 128 bits
constexpr std::size_t largestPower64{19};                     // 10^19, the last below 2^64

// 10^0 to 10^38, all of them that 128 bits hold.
constexpr std::array<WideProduct, 39> powersOfTen{[] {
  std::array<WideProduct, 39> powers{};
  for (std::size_t power{0}; power < powers.size(); ++power) {
    powers[power] = power <= largestPower64 ? WideProduct{0, decimalPowers[power]}
                                            : wideProduct(decimalPowers[power - largestPower64],
                                                          decimalPowers[largestPower64]);
  }
  return powers;
}()};

// 5^0 to 5^13, all of them below 2^32.
constexpr std::array<std::uint64_t, 14> powersOfFive{[] {
  std::array<std::uint64_t, 14> powers{};
  std::uint64_t power{1};
  for (std::uint64_t& entry : powers) {
    entry = power;
    power *= 5;
  }
  return powers;
}()};

// 16 significant digits as an integer: the value is digits x 10^(decpt - 16).
struct Rounded {
  std::uint64_t digits; // from 10^15 to 10^16, the last only after a carry
  std::int32_t decpt;   // the decimal exponent of the form
};

// The quotient rounded to nearest, given how the remainder compares with
// half the divisor; ties go to an even last digit, as the library rounds
// an exact tie.
std::uint64_t roundedQuotient(std::uint64_t quotient, std::strong_ordering remainderToHalf) {
  const bool up{remainderToHalf > 0 || (remainderToHalf == 0 && (quotient & 1U) != 0U)};
  return quotient + (up ? 1U : 0U);
}

// 2^power, for power from 0 to 127.
WideProduct powerOfTwo(std::int32_t power) {
  return power >= 64 ? WideProduct{std::uint64_t{1} << (power - 64), 0}
                     : WideProduct{0, std::uint64_t{1} << power};
}

// wide modulo 2^count, for count from 1 to 127.
WideProduct lowBits(WideProduct wide, std::int32_t count) {
  return count >= 64 ? WideProduct{wide.high & ((std::uint64_t{1} << (count - 64)) - 1), wide.low}
                     : WideProduct{0, wide.low & ((std::uint64_t{1} << count) - 1)};
}

// wide / 2^shift, for shift from 1 to 127; a quotient above 64 bits, more
// than any 16 digits, comes out as all ones.
std::uint64_t shiftedDown(WideProduct wide, std::int32_t shift) {
  if (shift >= 64) {
    return wide.high >> (shift - 64);
  }
  if ((wide.high >> shift) != 0) {
    return UINT64_MAX;
  }
  return (wide.high << (64 - shift)) | (wide.low >> shift);
}

// m x 2^shift as 128 bits, for m below 2^53 and shift up to largestShift.
WideProduct shiftedUp(std::uint64_t m, std::int32_t shift) {
  return shift >= 64  ? WideProduct{m << (shift - 64), 0}
         : shift == 0 ? WideProduct{0, m}
                      : WideProduct{m >> (64 - shift), m << shift};
}

// m x 10^scale as 128 bits, for m below 2^53 and scale up to largestScale:
// m x 10^(scale - 19) still fits 64 bits.
WideProduct scaledByTen(std::uint64_t m, std::int32_t scale) {
  const auto power{static_cast<std::size_t>(scale)};
  const std::size_t outside{power > largestPower64 ? power - largestPower64 : 0};
  return wideProduct(m * decimalPowers[outside], decimalPowers[power - outside]);
}

struct Division {
  WideProduct quotient;    // the whole quotient
  std::uint64_t remainder; // below the divisor
};

// wide / divisor for a divisor below 2^32, in three 64-bit divisions of
// 32-bit pieces; no 128-bit division is needed.
Division dividedBy(WideProduct wide, std::uint64_t divisor) {
  constexpr std::uint64_t lowHalf{0xFFFF'FFFFU};
  const std::uint64_t upper{((wide.high % divisor) << 32) | (wide.low >> 32)};
  const std::uint64_t lower{((upper % divisor) << 32) | (wide.low & lowHalf)};
  return {{wide.high / divisor, ((upper / divisor) << 32) | (lower / divisor)}, lower % divisor};
}

// floor(log10(2^power)) or one less; the callers correct the estimate.
std::int32_t log10OfPowerOfTwo(std::int32_t power) {
  // 1292913986 / 2^32 is log10(2) rounded down.
  return static_cast<std::int32_t>((static_cast<std::int64_t>(power) * 1292913986) >> 32);
}

// m x 2^-shift with m below 2^53: the digits of m x 10^scale / 2^shift, with
// scale chosen so that the quotient has 16 digits.
std::optional<Rounded> roundFraction(std::uint64_t m, std::int32_t shift, std::int32_t topBit) {
  std::int32_t scale{15 - log10OfPowerOfTwo(topBit)};
  // Two corrections at most: the estimate is off by one at worst.
  for (int attempt{0}; attempt < 3; ++attempt) {
    if (scale < 0 || scale > largestScale || shift < 1 || shift > 127) {
      return std::nullopt;
    }
    const WideProduct scaled{scaledByTen(m, scale)};
    const std::uint64_t quotient{shiftedDown(scaled, shift)};
    if (quotient >= beyondDigits) {
      --scale;
      continue;
    }
    if (quotient < lowestDigits) {
      ++scale;
      continue;
    }
    return Rounded{roundedQuotient(quotient, lowBits(scaled, shift) <=> powerOfTwo(shift - 1)),
                   16 - scale};
  }
  return std::nullopt;
}

// m x 2^shift, an integer of 16 digits or more: its leading 16 digits.
std::optional<Rounded> roundInteger(std::uint64_t m, std::int32_t shift) {
  if (shift > largestShift) {
    return std::nullopt;
  }
  const WideProduct whole{shiftedUp(m, shift)};
  std::size_t length{16};
  while (length < powersOfTen.size() && whole >= powersOfTen[length]) {
    ++length;
  }
  const std::size_t dropped{length - 16};
  const auto decpt{static_cast<std::int32_t>(length)};
  if (dropped == 0) {
    return Rounded{whole.low, decpt};
  }
  // whole / 10^dropped is m x 2^(shift - dropped) / 5^dropped. subtle:
  // dropped never exceeds shift, since m x 2^shift below 2^(53 + shift) has
  // at most 0.96 + 0.302 x shift digits beyond 16; and 5^dropped, at most
  // 5^23, is two divisors below 2^32.
  const auto twos{static_cast<std::int32_t>(dropped)};
  const std::size_t firstFives{dropped < powersOfFive.size() ? dropped : powersOfFive.size() - 1};
  const std::uint64_t firstDivisor{powersOfFive[firstFives]};
  const Division first{dividedBy(shiftedUp(m, shift - twos), firstDivisor)};
  const Division second{dividedBy(first.quotient, powersOfFive[dropped - firstFives])};
  // The remainder by 10^dropped is 2^dropped times this one, by 5^dropped;
  // so is half of 10^dropped times half of 5^dropped.
  const std::uint64_t remainder{second.remainder * firstDivisor + first.remainder};
  const std::uint64_t fives{firstDivisor * powersOfFive[dropped - firstFives]};
  return Rounded{roundedQuotient(second.quotient.low, 2 * remainder <=> fives), decpt};
}

// The eight digits of `value` (below 10^8) at `into`: two halves of four,
// so that the divisions do not wait on one another.
void putEightDigits(char* into, std::uint64_t value) {
  putQuad(into, static_cast<std::size_t>(value / 10000));
  putQuad(into + 4, static_cast<std::size_t>(value % 10000));
}

// The 16 digits of `rounded` into `form`, trailing zeros dropped.
void putDigits(DecimalForm& form, Rounded rounded) {
  if (rounded.digits == beyondDigits) {
    // A carry out of the first digit: 10^16 is the digit 1 one place up.
    rounded = {lowestDigits, rounded.decpt + 1};
  }
  const std::uint64_t low{rounded.digits % 100'000'000};
  putEightDigits(form.digits.data(), rounded.digits / 100'000'000);
  putEightDigits(form.digits.data() + 8, low);
  // Short values such as the listing's end in many zeros.
  std::int16_t count{low == 0 ? std::int16_t{8} : std::int16_t{16}};
  while (form.digits[static_cast<std::size_t>(count - 1)] == '0') {
    --count;
  }
  form.count = count;
  form.decpt = static_cast<std::int16_t>(rounded.decpt);
}

// Text of the scientific form "d.ddddddddddddddde+XX", sign dropped.
struct ScientificText {
  std::array<char, 32> text; // the characters
  std::size_t length;        // characters in text
};

ScientificText scientificOf(double magnitude) {
  ScientificText result{};
  // Precision 15 after the point: 16 significant digits, correctly rounded.
  const auto [end, error]{platform::realToChars(result.text.data(),
                                                result.text.data() + result.text.size(), magnitude,
                                                std::chars_format::scientific, 15)};
  (void)error;
  result.length = static_cast<std::size_t>(end - result.text.data());
  return result;
}

std::int16_t exponentOf(std::string_view exponent) {
  int value{0};
  // from_chars takes no leading "+".
  if (!exponent.empty() && exponent.front() == '+') {
    exponent.remove_prefix(1);
  }
  (void)std::from_chars(exponent.data(), exponent.data() + exponent.size(), value);
  return static_cast<std::int16_t>(value);
}

} // namespace

std::optional<DecimalForm> decimalFormByIntegers(double value) {
  const auto bits{std::bit_cast<std::uint64_t>(value)};
  const auto biased{static_cast<std::int32_t>((bits >> 52) & 0x7FF)};
  // Zero and subnormals (biased 0), infinities and NaN (0x7FF) are left to
  // the library.
  if (biased == 0 || biased == 0x7FF) {
    return std::nullopt;
  }
  const std::uint64_t m{(bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52)};
  const std::int32_t exponent{biased - 1075}; // the value is m x 2^exponent
  const std::optional<Rounded> rounded{exponent < 0 ? roundFraction(m, -exponent, biased - 1023)
                                                    : roundInteger(m, exponent)};
  if (!rounded) {
    return std::nullopt;
  }
  DecimalForm form{};
  form.negative = (bits >> 63) != 0;
  putDigits(form, *rounded);
  return form;
}

DecimalForm decimalFormByLibrary(double value) {
  DecimalForm form{};
  if (!std::isfinite(value)) {
    form.negative = std::signbit(value);
    return form;
  }
  if (value == 0.0) {
    // subtle: negative zero too; it shows no minus sign.
    form.digits[0] = '0';
    form.count = 1;
    return form;
  }
  form.negative = value < 0.0;
  const ScientificText scientific{scientificOf(std::fabs(value))};
  const std::string_view text{scientific.text.data(), scientific.length};
  const std::size_t exponentMark{text.find('e')};
  form.digits[0] = text[0];
  std::int16_t count{1};
  for (const char digit : text.substr(2, exponentMark - 2)) {
    form.digits[static_cast<std::size_t>(count++)] = digit;
  }
  while (count > 1 && form.digits[static_cast<std::size_t>(count - 1)] == '0') {
    --count;
  }
  form.count = count;
  form.decpt = static_cast<std::int16_t>(exponentOf(text.substr(exponentMark + 1)) + 1);
  return form;
}

DecimalForm decimalForm(double value) {
  if (const std::optional<DecimalForm> form{decimalFormByIntegers(value)}) {
    return *form;
  }
  return decimalFormByLibrary(value);
}

} // namespace niz
