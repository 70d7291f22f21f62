// The 16 significant decimal digits of a real, from which reals are edited:
// by exact integer arithmetic for the common magnitudes, by the library
// conversion for the rest; both ways give the same digits.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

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

// The form of `value` by exact integer arithmetic: the double is m x 2^e and
// its 16 digits are an integer quotient rounded to nearest, ties to an even
// last digit. Covers normal magnitudes from about 1e-7 up to 2^127; nothing
// for any other value (zero, subnormal, huge, not finite).
std::optional<DecimalForm> decimalFormByIntegers(double value);

// The form of any `value` from the library's scientific text.
DecimalForm decimalFormByLibrary(double value);

} // namespace niz
