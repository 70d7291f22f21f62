// The Fw.d text of any real through its 16-digit form, in two phases:
// measured, then spelled where it goes.
#pragma once

#include <cstdint>

#include "numbers/decimal-form.h"

namespace niz {

struct RealText {
  DecimalForm form;    // the digits, rounded to the field's last place
  std::int32_t d;      // digits after the point
  bool tooSmall;       // the value shows only a point and d zeros, no sign
  std::int32_t length; // characters of the text; beyond any field when not finite
};

// Measures the text of `value` under Fw.d: no 0 before the point, ties of
// the 16-digit form rounded away from zero.
RealText measureReal(double value, std::int32_t d);

// Writes the `text.length` characters of `text` from `out` on.
void spellReal(const RealText& text, char* out);

} // namespace niz
