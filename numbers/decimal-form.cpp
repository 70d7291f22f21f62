// The 16 significant decimal digits of a real.
#include "numbers/decimal-form.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "numbers/decimal-digits.h"
#include "platform/real-chars.h"

namespace niz {
namespace {

__extension__ typedef unsigned __int128 Wide;

constexpr std::uint64_t lowestDigits{1'000'000'000'000'000};  // 10^15, the least 16-digit value
constexpr std::uint64_t beyondDigits{10'000'000'000'000'000}; // 10^16, one past the greatest
constexpr std::int32_t largestScale{22};                      // 2^53 x 10^22 still fits 128 bits
constexpr std::int32_t largestShift{74};                      // 2^53 x 2^74 still fits 128 bits

constexpr std::array<Wide, 39> powersOfTen{[] {
  std::array<Wide, 39> powers{};
  Wide power{1};
  for (Wide& entry : powers) {
    entry = power;
    power *= 10;
  }
  return powers;
}()};

// 16 significant digits as an integer: the value is digits x 10^(decpt - 16).
struct Rounded {
  std::uint64_t digits; // from 10^15 to 10^16, the last only after a carry
  std::int32_t decpt;   // the decimal exponent of the form
};

// quotient + remainder / (2 x half), rounded to nearest with ties to an even
// last digit, as the library rounds an exact tie.
std::uint64_t roundedQuotient(Wide quotient, Wide remainder, Wide half) {
  const bool up{remainder > half || (remainder == half && (quotient & 1U) != 0U)};
  return static_cast<std::uint64_t>(quotient) + (up ? 1U : 0U);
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
    const Wide scaled{Wide{m} * powersOfTen[static_cast<std::size_t>(scale)]};
    const Wide quotient{scaled >> shift};
    if (quotient >= beyondDigits) {
      --scale;
      continue;
    }
    if (quotient < lowestDigits) {
      ++scale;
      continue;
    }
    const Wide remainder{scaled & ((Wide{1} << shift) - 1)};
    return Rounded{roundedQuotient(quotient, remainder, Wide{1} << (shift - 1)), 16 - scale};
  }
  return std::nullopt;
}

// m x 2^shift, an integer of 16 digits or more: its leading 16 digits.
std::optional<Rounded> roundInteger(std::uint64_t m, std::int32_t shift) {
  if (shift > largestShift) {
    return std::nullopt;
  }
  const Wide whole{Wide{m} << shift};
  std::size_t length{16};
  while (length < powersOfTen.size() && whole >= powersOfTen[length]) {
    ++length;
  }
  const std::size_t dropped{length - 16};
  const auto decpt{static_cast<std::int32_t>(length)};
  if (dropped == 0) {
    return Rounded{static_cast<std::uint64_t>(whole), decpt};
  }
  const Wide divisor{powersOfTen[dropped]};
  return Rounded{roundedQuotient(whole / divisor, whole % divisor, divisor / 2), decpt};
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
