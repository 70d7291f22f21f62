// The C library's correctly rounded strtod as the reference for convertReal,
// on decimal texts of at most 18 significant digits (all the conversion
// keeps), for random doubles and for values next to a rounding tie.
#pragma once

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "numbers/convert-real.h"

namespace niz::testing {

// `value` with `digits` significant digits (at most 18), e.g. "-1.2345e-67".
inline std::string decimalText(long double value, int digits) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*Le", digits - 1, value);
  return text;
}

// |value| to 60 significant digits, as digits x 10^power: far more than an
// 18-digit text needs.
struct DecimalDigits {
  std::string digits; // the digits, leading zeros allowed
  int power;          // the power of ten of the last digit
};

inline DecimalDigits digitsOf(double value) {
  char text[96];
  std::snprintf(text, sizeof text, "%.59e", std::fabs(value));
  const std::string shown{text};
  const std::size_t mark{shown.find('e')};
  return {shown.substr(0, 1) + shown.substr(2, mark - 2), std::stoi(shown.substr(mark + 1)) - 59};
}

// The 18 leading digits of half the sum of the magnitudes of `values` as
// decimalText writes them, for targets whose long double is no wider than
// a double (armhf): a decimal sum, times 5 and one place down.
inline std::string halfSumText(std::initializer_list<double> values) {
  std::vector<DecimalDigits> terms;
  int lower{std::numeric_limits<int>::max()};
  for (const double value : values) {
    terms.push_back(digitsOf(value));
    lower = std::min(lower, terms.back().power);
  }
  std::size_t length{0};
  for (DecimalDigits& term : terms) {
    term.digits.append(static_cast<std::size_t>(term.power - lower), '0');
    length = std::max(length, term.digits.size() + 2);
  }
  std::string half(length, '0');
  int carry{0};
  for (std::size_t place{0}; place < length; ++place) {
    int digit{carry};
    for (const DecimalDigits& term : terms) {
      if (place < term.digits.size()) {
        digit += (term.digits[term.digits.size() - 1 - place] - '0') * 5;
      }
    }
    half[length - 1 - place] = static_cast<char>('0' + digit % 10);
    carry = digit / 10;
  }
  half.erase(0, std::min(half.find_first_not_of('0'), half.size() - 1));
  const int exponent{lower - 1 + static_cast<int>(half.size()) - 1};
  half.resize(std::max<std::size_t>(half.size(), 18), '0');
  char tail[16];
  std::snprintf(tail, sizeof tail, "e%+03d", exponent);
  return half.substr(0, 1) + "." + half.substr(1, 17) + tail;
}

// `nearest`, an 18-digit text, and the 18-digit texts one unit in the last
// digit below and above it.
inline std::vector<std::string> neighboursOf(const std::string& nearest) {
  // The 18 digits as an integer, and the exponent after them.
  const std::size_t exponentAt{nearest.find('e')};
  std::string digits{nearest.substr(0, exponentAt)};
  const std::string exponent{nearest.substr(exponentAt)};
  const bool negative{digits.front() == '-'};
  std::erase(digits, '-');
  std::erase(digits, '.');
  const long long whole{std::stoll(digits)};
  std::vector<std::string> texts{nearest};
  for (const long long neighbour : {whole - 1, whole + 1}) {
    const std::string shown{std::to_string(neighbour)};
    if (shown.size() != 18) {
      continue; // the step changed the number of digits; the exponent would too
    }
    texts.push_back(std::string{negative ? "-" : ""} + shown.front() + "." + shown.substr(1) +
                    exponent);
  }
  return texts;
}

// Texts with 18 significant digits that lie next to the tie halfway from
// `value` up to the next double: its nearest 18-digit decimal and the
// decimals one unit in the last digit below and above. Above the largest
// double the tie is the overflow bound.
inline std::vector<std::string> tieNeighbours(double value) {
  const double next{std::nextafter(value, std::numeric_limits<double>::infinity())};
  if constexpr (std::numeric_limits<long double>::digits < 54) {
    // No long double holds the tie: its 18 digits come from a decimal sum.
    const std::string half{std::isinf(next) ? halfSumText({value, value, std::ldexp(1.0, 971)})
                                            : halfSumText({value, next})};
    return neighboursOf((value < 0 ? "-" : "") + half);
  }
  long double tie{};
  if (std::isinf(next)) {
    tie = static_cast<long double>(value) + std::ldexp(1.0L, 970);
  } else {
    tie = (static_cast<long double>(value) + static_cast<long double>(next)) / 2;
  }
  return neighboursOf(decimalText(tie, 18));
}

// What convertReal must give for `text` (at most 18 significant digits, no
// implied decimals): the correctly rounded double, +0 for any zero, and
// RealOverflow where the rounding goes past the largest double.
inline RealConversion referenceConversion(const std::string& text) {
  errno = 0;
  const double value{std::strtod(text.c_str(), nullptr)};
  if (std::isinf(value)) {
    return {0.0, ErrorId::RealOverflow};
  }
  return {value == 0.0 ? 0.0 : value, ErrorId::None};
}

// Empty when convertReal agrees with the reference on `text`, else both.
inline std::string disagreement(const std::string& text) {
  const RealConversion want{referenceConversion(text)};
  const RealConversion got{convertReal(text, 0)};
  if (got.error == want.error &&
      std::bit_cast<std::uint64_t>(got.value) == std::bit_cast<std::uint64_t>(want.value)) {
    return {};
  }
  return "\"" + text + "\": strtod gives " + decimalText(want.value, 17) + " error " +
         std::to_string(static_cast<int>(want.error)) + ", convertReal gives " +
         decimalText(got.value, 17) + " error " + std::to_string(static_cast<int>(got.error));
}

// The texts checked for one double: its 17 and 18 digit forms and the
// texts next to the tie above it.
inline std::vector<std::string> differentialTexts(double value) {
  std::vector<std::string> texts{decimalText(value, 17), decimalText(value, 18)};
  for (std::string& text : tieNeighbours(value)) {
    texts.push_back(std::move(text));
  }
  return texts;
}

} // namespace niz::testing
