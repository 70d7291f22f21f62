// Text to double and back through the C library, whose strtod and printf
// convert exactly, for the WebAssembly build.
#include "platform/real-chars.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace niz::platform {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Where the longest prefix of the general form ends: an optional minus,
// digits with at most one point (one digit at least), an exponent only when
// it has digits. `first` when there is no number; `nonZero` tells whether a
// digit other than 0 appears before the exponent.
const char* generalFormEnd(const char* first, const char* last, bool& nonZero) {
  const char* at{first};
  if (at != last && *at == '-') {
    ++at;
  }
  int digits{0};
  nonZero = false;
  for (; at != last && isDigit(*at); ++at, ++digits) {
    nonZero = nonZero || *at != '0';
  }
  if (at != last && *at == '.') {
    for (++at; at != last && isDigit(*at); ++at, ++digits) {
      nonZero = nonZero || *at != '0';
    }
  }
  if (digits == 0) {
    return first;
  }
  if (at != last && (*at == 'e' || *at == 'E')) {
    const char* exponent{at + 1};
    if (exponent != last && (*exponent == '+' || *exponent == '-')) {
      ++exponent;
    }
    if (exponent != last && isDigit(*exponent)) {
      for (at = exponent; at != last && isDigit(*at); ++at) {
      }
    }
  }
  return at;
}

std::to_chars_result copyOut(char* first, char* last, const char* text, std::size_t length) {
  if (length > static_cast<std::size_t>(last - first)) {
    return {last, std::errc::value_too_large};
  }
  std::memcpy(first, text, length);
  return {first + length, std::errc{}};
}

// Significant digits and the power of ten of the first: value is
// 0.d1d2... x 10^(power + 1), digits without trailing zeros.
struct Digits {
  std::array<char, 24> text; // the digits
  int count;                 // digits used
  int power;                 // power of ten of the first digit
};

// `magnitude` (positive, finite) rounded to `count` significant digits.
Digits roundedDigits(double magnitude, int count) {
  std::array<char, 40> text{};
  (void)std::snprintf(text.data(), text.size(), "%.*e", count - 1, magnitude);
  Digits digits{};
  const char* at{text.data()};
  for (; *at != 'e'; ++at) {
    if (*at != '.') {
      digits.text[static_cast<std::size_t>(digits.count++)] = *at;
    }
  }
  digits.power = std::atoi(at + 1);
  return digits;
}

// The next number up with as many digits: the last one plus one.
Digits nextUp(Digits digits) {
  int at{digits.count - 1};
  while (at >= 0 && digits.text[static_cast<std::size_t>(at)] == '9') {
    digits.text[static_cast<std::size_t>(at--)] = '0';
  }
  if (at >= 0) {
    ++digits.text[static_cast<std::size_t>(at)];
    return digits;
  }
  // 99..9 became 100..0: one place up.
  digits.text[0] = '1';
  ++digits.power;
  return digits;
}

bool readsBackAs(const Digits& digits, double magnitude) {
  std::array<char, 48> text{};
  std::size_t length{0};
  for (int i{0}; i < digits.count; ++i) {
    text[length++] = digits.text[static_cast<std::size_t>(i)];
  }
  text[length++] = 'e';
  (void)std::snprintf(text.data() + length, text.size() - length, "%d",
                      digits.power - digits.count + 1);
  return std::strtod(text.data(), nullptr) == magnitude;
}

void dropTrailingZeros(Digits& digits) {
  while (digits.count > 1 && digits.text[static_cast<std::size_t>(digits.count - 1)] == '0') {
    --digits.count;
  }
}

// `magnitude` to `count` digits, nearest first; true when they read back.
bool digitsReadingBack(double magnitude, int count, bool powerOfTwo, Digits& digits) {
  digits = roundedDigits(magnitude, count);
  if (readsBackAs(digits, magnitude)) {
    return true;
  }
  // subtle: below a power of two the doubles are twice as close as above
  // it, so the nearest digits may miss while the next ones up read back.
  if (powerOfTwo) {
    digits = nextUp(digits);
    return readsBackAs(digits, magnitude);
  }
  return false;
}

// The fewest digits that read back as `magnitude`, nearest to it. A count
// that reads back has every larger count read back too: halving finds it.
Digits shortestDigits(double magnitude) {
  const bool powerOfTwo{
      (std::bit_cast<std::uint64_t>(magnitude) & ((std::uint64_t{1} << 52) - 1)) == 0};
  int low{1};   // counts below this do not read back
  int high{17}; // this count reads back
  Digits found{roundedDigits(magnitude, 17)};
  while (low < high) {
    const int middle{(low + high) / 2};
    Digits digits{};
    if (digitsReadingBack(magnitude, middle, powerOfTwo, digits)) {
      high = middle;
      found = digits;
    } else {
      low = middle + 1;
    }
  }
  dropTrailingZeros(found);
  return found;
}

} // namespace

std::from_chars_result realFromChars(const char* first, const char* last, double& value) {
  bool nonZero{false};
  const char* const end{generalFormEnd(first, last, nonZero)};
  if (end == first) {
    return {first, std::errc::invalid_argument};
  }
  // strtod needs a terminated text. The layer's texts are digits and a
  // power, a few dozen characters; a longer one is refused.
  std::array<char, 1024> text{};
  const auto length{static_cast<std::size_t>(end - first)};
  if (length >= text.size()) {
    return {first, std::errc::invalid_argument};
  }
  std::memcpy(text.data(), first, length);
  const double converted{std::strtod(text.data(), nullptr)};
  // Out of range, value untouched: rounded to an infinity, or to zero from
  // a digit other than 0.
  if (std::isinf(converted) || (converted == 0.0 && nonZero)) {
    return {end, std::errc::result_out_of_range};
  }
  value = converted;
  return {end, std::errc{}};
}

std::to_chars_result realToChars(char* first, char* last, double value, std::chars_format format,
                                 int precision) {
  const char* const form{format == std::chars_format::scientific ? "%.*e"
                         : format == std::chars_format::fixed    ? "%.*f"
                                                                 : "%.*g"};
  std::array<char, 400> text{};
  const int length{std::snprintf(text.data(), text.size(), form, precision, value)};
  if (length < 0 || length >= static_cast<int>(text.size())) {
    return {last, std::errc::value_too_large};
  }
  return copyOut(first, last, text.data(), static_cast<std::size_t>(length));
}

std::to_chars_result realToChars(char* first, char* last, double value) {
  std::array<char, 400> text{};
  if (!std::isfinite(value) || value == 0.0) {
    // "inf", "-inf", "nan", "-nan", "0", "-0", as the C++ library writes.
    const int length{std::snprintf(text.data(), text.size(), "%g", value)};
    return copyOut(first, last, text.data(), static_cast<std::size_t>(length));
  }
  std::size_t sign{0};
  if (std::signbit(value)) {
    text[sign++] = '-';
  }
  const double magnitude{std::fabs(value)};
  const Digits digits{shortestDigits(magnitude)};
  const auto count{static_cast<std::size_t>(digits.count)};
  const int power{digits.power};

  // The scientific form: d[.ddd]e±XX.
  std::array<char, 40> scientific{};
  std::size_t scientificLength{0};
  scientific[scientificLength++] = digits.text[0];
  if (count > 1) {
    scientific[scientificLength++] = '.';
    std::memcpy(scientific.data() + scientificLength, digits.text.data() + 1, count - 1);
    scientificLength += count - 1;
  }
  scientificLength += static_cast<std::size_t>(
      std::snprintf(scientific.data() + scientificLength, scientific.size() - scientificLength,
                    "e%c%02d", power < 0 ? '-' : '+', power < 0 ? -power : power));

  // The fixed form's length: an integer has power + 1 digits, a fraction
  // below 1 a "0." and zeros before the digits.
  const std::size_t fixedLength{power >= static_cast<int>(count) - 1
                                    ? static_cast<std::size_t>(power) + 1
                                : power >= 0 ? count + 1
                                             : count + 1 + static_cast<std::size_t>(-power)};
  std::size_t length{sign};
  if (fixedLength > scientificLength) {
    std::memcpy(text.data() + length, scientific.data(), scientificLength);
    return copyOut(first, last, text.data(), length + scientificLength);
  }
  if (power >= static_cast<int>(count) - 1) {
    // subtle: an integer is written with all its exact digits, which past
    // 17 of them are not the shortest digits followed by zeros.
    length += static_cast<std::size_t>(
        std::snprintf(text.data() + length, text.size() - length, "%.0f", magnitude));
  } else if (power >= 0) {
    const auto whole{static_cast<std::size_t>(power) + 1};
    std::memcpy(text.data() + length, digits.text.data(), whole);
    length += whole;
    text[length++] = '.';
    std::memcpy(text.data() + length, digits.text.data() + whole, count - whole);
    length += count - whole;
  } else {
    text[length++] = '0';
    text[length++] = '.';
    for (int zero{1}; zero < -power; ++zero) {
      text[length++] = '0';
    }
    std::memcpy(text.data() + length, digits.text.data(), count);
    length += count;
  }
  return copyOut(first, last, text.data(), length);
}

} // namespace niz::platform
