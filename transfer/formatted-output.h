// Formatted writing: integers and reals edited into field texts, fields
// placed into the record, and the item loop of a formatted write.
#pragma once

#include <cstdint>

#include "numbers/decimal-form.h"
#include "transfer/edit-area.h"
#include "transfer/format-list.h"
#include "transfer/item.h"
#include "units/io-state.h"

namespace niz {

// The text of `value` under Iw, before justification: "-" for a negative
// value, then the digits of the magnitude; 0 is "0".
EditArea editInteger(std::int32_t value);

// The text of `value` under Fw.d (`item`), before justification: no 0 before
// the point, ties of the 16-digit form rounded away from zero. A value that
// is not finite gives a text too long for any field.
EditArea editReal(double value, const EditItem& item);

// The text of a real under Fw.d in two phases: measured, then spelled where
// it goes.
struct RealText {
  DecimalForm form;    // the digits, rounded to the field's last place
  std::int32_t d;      // digits after the point
  bool tooSmall;       // the value shows only a point and d zeros, no sign
  std::int32_t length; // characters of the text; beyond any field when not finite
};

// Measures the text of `value` under Fw.d.
RealText measureReal(double value, std::int32_t d);

// Writes the `text.length` characters of `text` from `out` on.
void spellReal(const RealText& text, char* out);

// Puts `text` right-justified in a field of `w` columns, or w asterisks when
// it is longer.
void placeField(IoStatement& statement, const EditArea& text, std::int32_t w);

// Edits each item under its edit item and puts the field into the record.
void writeFormattedItems(IoStatement& statement, ItemBatch items);

} // namespace niz
