// The Fw.d text of a real whose 16-digit form is exact to the field's last
// place: then no digit is rounded and the text comes straight from an
// integer, without the 16-digit form.
#pragma once

#include <cstdint>

namespace niz {

// A real that is exact to d places, measured for its Fw.d text: |value| x
// 10^d is an integer below 10^16.
struct ExactFixed {
  std::uint64_t whole;        // the integer part of |value|
  std::uint64_t fraction;     // the d digits after the point, as an integer
  std::int32_t integerDigits; // digits before the point; none below 1
  bool negative;              // the text starts with "-"
  std::int32_t d;             // digits after the point
  std::int32_t length;        // characters of the text; 0: the value is not exact to d places
};

// Measures `value` when value x 10^d is an integer below 10^16 (d from 0 to
// 15); any other value gets length 0 and must be edited the general way.
ExactFixed measureExactFixed(double value, std::int32_t d);

// Writes the `text.length` characters of a measured text (length above 0)
// at `out`: the one the general editing gives, as no digit needs rounding:
// no 0 before the point, "-" for a negative value, zero unsigned.
void spellExactFixed(const ExactFixed& text, char* out);

} // namespace niz
