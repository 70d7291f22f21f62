// Text to double and back, correctly rounded, on every C++ library the
// program is built with: std::from_chars and std::to_chars where the C++
// library has them, the C library's conversions where it does not.
#pragma once

#include <charconv>
#include <system_error>

#if defined(_LIBCPP_VERSION) && defined(__wasi__)
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#endif

namespace niz::platform {

#if defined(_LIBCPP_VERSION) && defined(__wasi__)
// The WebAssembly build's C++ library has no from_chars(double), and its
// to_chars with a precision drags in tables a third the size of the
// program; the C library converts exactly either way.
namespace detail {

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Where the longest prefix of the general form ends: an optional minus,
// digits with at most one point (one digit at least), an exponent only when
// it has digits. `first` when there is no number; `nonZero` tells whether a
// digit other than 0 appears before the exponent.
inline const char* generalFormEnd(const char* first, const char* last, bool& nonZero) {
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

} // namespace detail

// As std::from_chars in the general form, for the decimal texts the layer
// builds: out of range (value untouched) when the text rounds to an
// infinity or, with a digit other than 0, to zero.
inline std::from_chars_result realFromChars(const char* first, const char* last, double& value) {
  bool nonZero{false};
  const char* const end{detail::generalFormEnd(first, last, nonZero)};
  if (end == first) {
    return {first, std::errc::invalid_argument};
  }
  // strtod needs a terminated text. The layer's texts are digits and a
  // power, a few dozen characters; a longer one is refused.
  char text[1024];
  const auto length{static_cast<std::size_t>(end - first)};
  if (length >= sizeof text) {
    return {first, std::errc::invalid_argument};
  }
  for (std::size_t i{0}; i < length; ++i) {
    text[i] = first[i];
  }
  text[length] = '\0';
  const double converted{std::strtod(text, nullptr)};
  if (std::isinf(converted) || (converted == 0.0 && nonZero)) {
    return {end, std::errc::result_out_of_range};
  }
  value = converted;
  return {end, std::errc{}};
}

// As std::to_chars(first, last, value, std::chars_format::scientific,
// precision).
inline std::to_chars_result realToChars(char* first, char* last, double value,
                                        std::chars_format format, int precision) {
  if (format != std::chars_format::scientific) {
    return std::to_chars(first, last, value, format, precision);
  }
  char text[400];
  const int length{std::snprintf(text, sizeof text, "%.*e", precision, value)};
  if (length < 0 || length >= static_cast<int>(sizeof text) || length > last - first) {
    return {last, std::errc::value_too_large};
  }
  for (int i{0}; i < length; ++i) {
    first[i] = text[i];
  }
  return {first + length, std::errc{}};
}
#else
inline std::from_chars_result realFromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}

inline std::to_chars_result realToChars(char* first, char* last, double value,
                                        std::chars_format format, int precision) {
  return std::to_chars(first, last, value, format, precision);
}
#endif

// The shortest text that reads back as `value`; every C++ library the
// program is built with has it.
inline std::to_chars_result realToChars(char* first, char* last, double value) {
  return std::to_chars(first, last, value);
}

} // namespace niz::platform
