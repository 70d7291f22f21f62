// The Fw.d text of a real whose 16-digit form is exact to the field's last
// place: then no digit is rounded and the text comes straight from an
// integer, without the 16-digit form.
#pragma once

#include <cstdint>

namespace niz {

// The parts of a real that is exact to d places: |value| x 10^d is an
// integer below 10^16.
struct ExactParts {
  std::uint64_t whole;    // the integer part of |value|
  std::uint64_t fraction; // the d digits after the point, as an integer
  bool negative;          // the text starts with "-"
  bool exact;             // false: the value is not exact to d places
};

// The parts of `value` when value x 10^d is an integer below 10^16 (d from 0
// to 15); any other value is not exact and must be edited the general way.
ExactParts exactParts(double value, std::int32_t d);

// Writes the Fw.d text of exact `parts` so that it ends just before `end`
// and returns its first character: the text the general editing gives, as
// no digit needs rounding: no 0 before the point, "-" for a negative value,
// zero unsigned.
char* spellExactFixedBefore(const ExactParts& parts, std::int32_t d, char* end);

} // namespace niz
