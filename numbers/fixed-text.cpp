// Fw.d texts from the 16-digit form: rounding to the field's last place,
// then the digits around the point.
#include "numbers/fixed-text.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace niz {
namespace {

// The longest d that can matter: a text longer than any field's edit room
// is too long anyway, and the clamp keeps the digit arithmetic far from the
// limits of 32 bits.
constexpr std::int32_t largestD{256};

// Rounds the digits to `total` of them, ties away from zero. A carry out of
// the first digit leaves the single digit 1 and raises decpt by one.
void roundDigits(DecimalForm& form, std::int32_t total) {
  if (total >= form.count) {
    return;
  }
  const auto kept{static_cast<std::int16_t>(total)};
  const bool roundUp{form.digits[static_cast<std::size_t>(kept)] >= '5'};
  form.count = kept;
  if (!roundUp) {
    return;
  }
  for (std::int16_t index{static_cast<std::int16_t>(kept - 1)}; index >= 0; --index) {
    char& digit{form.digits[static_cast<std::size_t>(index)]};
    if (digit != '9') {
      ++digit;
      return;
    }
    digit = '0';
  }
  // subtle: this also covers total 0, where no digit was kept at all.
  form.digits[0] = '1';
  form.count = 1;
  ++form.decpt;
}

} // namespace

RealText measureReal(double value, std::int32_t d) {
  RealText text{};
  if (!std::isfinite(value)) {
    text.length = std::numeric_limits<std::int32_t>::max();
    return text;
  }
  text.form = decimalForm(value);
  text.d = std::clamp<std::int32_t>(d, 0, largestD);
  if (text.form.decpt < -text.d) {
    text.tooSmall = true;
    text.length = 1 + text.d;
    return text;
  }
  roundDigits(text.form, text.d + text.form.decpt);
  // After a carry the field has one integer digit and one total digit more.
  text.length =
      (text.form.negative ? 1 : 0) + std::max<std::int32_t>(text.form.decpt, 0) + 1 + text.d;
  return text;
}

void spellReal(const RealText& text, char* out) {
  if (text.tooSmall) {
    *out++ = '.';
    std::fill_n(out, text.d, '0');
    return;
  }
  const DecimalForm& form{text.form};
  if (form.negative) {
    // subtle: kept even when the value rounded to zero.
    *out++ = '-';
  }
  // Digit k of the text counts from the first significant digit; past the
  // digit string every digit is 0.
  const std::int32_t integerDigits{form.decpt};
  std::int32_t next{0};
  const auto take{[&form, &next] {
    const char digit{next < form.count ? form.digits[static_cast<std::size_t>(next)] : '0'};
    ++next;
    return digit;
  }};
  for (std::int32_t index{0}; index < integerDigits; ++index) {
    *out++ = take();
  }
  *out++ = '.';
  const std::int32_t zeros{integerDigits < 0 ? -integerDigits : 0};
  out = std::fill_n(out, zeros, '0');
  for (std::int32_t index{zeros}; index < text.d; ++index) {
    *out++ = take();
  }
}

} // namespace niz
