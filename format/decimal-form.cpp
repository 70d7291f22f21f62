// The 16 significant decimal digits of a real.
#include "format/decimal-form.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <string_view>

namespace niz {
namespace {

// Text of the scientific form "d.ddddddddddddddde+XX", sign dropped.
struct ScientificText {
  std::array<char, 32> text; // the characters
  std::size_t length;        // characters in text
};

ScientificText scientificOf(double magnitude) {
  ScientificText result{};
  // Precision 15 after the point: 16 significant digits, correctly rounded.
  const auto [end, error]{std::to_chars(result.text.data(), result.text.data() + result.text.size(),
                                        magnitude, std::chars_format::scientific, 15)};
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

DecimalForm decimalForm(double value) {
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

} // namespace niz
