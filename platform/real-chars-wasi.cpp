// Text to double and back through the C library, whose strtod and printf
// convert exactly, for the WebAssembly build and for 32-bit x86.
#include "platform/real-chars.h"

#include <array>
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

} // namespace niz::platform
