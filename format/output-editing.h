// Editing of integers and reals into field texts, and placing fields.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "format/edit-area.h"
#include "format/format-list.h"
#include "io/io-statement.h"

namespace niz {

// The decimal digits of a real: the value is 0.d1d2d3... x 10^decpt.
struct DecimalForm {
  bool negative;               // a minus sign is shown (never for zero)
  std::array<char, 16> digits; // significant digits; d1 is 0 only for zero
  std::int16_t count;          // digits used; no trailing zero among them
  std::int16_t decpt;          // the decimal exponent
};

// The text of `value` under Iw, before justification: "-" for a negative
// value, then the digits of the magnitude; 0 is "0".
EditArea editInteger(std::int32_t value);

// `value` rounded to 16 significant digits. Zero of either sign is the digit
// 0 with decpt 0, not negative. A value that is not finite has no digits.
DecimalForm decimalForm(double value);

// The text of `value` under Fw.d (`item`), before justification: no 0 before
// the point, ties of the 16-digit form rounded away from zero. A value that
// is not finite gives a text too long for any field.
EditArea editReal(double value, const EditItem& item);

// Puts `text` right-justified in a field of `w` columns, or w asterisks when
// it is longer.
void placeField(IoStatement& statement, const EditArea& text, std::int32_t w);

} // namespace niz
