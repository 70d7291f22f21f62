// The C library's correctly rounded strtod as the reference for convertReal,
// on decimal texts of at most 18 significant digits (all the conversion
// keeps), for random doubles and for values next to a rounding tie.
#pragma once

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

// Texts with 18 significant digits that lie next to the tie halfway from
// `value` up to the next double: its nearest 18-digit decimal and the
// decimals one unit in the last digit below and above. Above the largest
// double the tie is the overflow bound.
inline std::vector<std::string> tieNeighbours(double value) {
  const double next{std::nextafter(value, std::numeric_limits<double>::infinity())};
  long double tie{};
  if (std::isinf(next)) {
    tie = static_cast<long double>(value) + std::ldexp(1.0L, 970);
  } else {
    tie = (static_cast<long double>(value) + static_cast<long double>(next)) / 2;
  }
  const std::string nearest{decimalText(tie, 18)};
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
