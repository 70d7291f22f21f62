// The 16 significant decimal digits of a real, from which reals are edited.
#pragma once

#include <array>
#include <cstdint>

namespace niz {

// The decimal digits of a real: the value is 0.d1d2d3... x 10^decpt.
struct DecimalForm {
  bool negative;               // a minus sign is shown (never for zero)
  std::array<char, 16> digits; // significant digits; d1 is 0 only for zero
  std::int16_t count;          // digits used; no trailing zero among them
  std::int16_t decpt;          // the decimal exponent
};

// `value` rounded to 16 significant digits. Zero of either sign is the digit
// 0 with decpt 0, not negative. A value that is not finite has no digits.
DecimalForm decimalForm(double value);

} // namespace niz
