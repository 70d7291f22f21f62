// The field editing that goes through the general editing.
#include "transfer/field-placing.h"

#include "transfer/formatted-output.h"

namespace niz {

void placeRoundedReal(char* at, const FieldPlace& field, double value) {
  const RealText text{measureReal(value, field.d)};
  if (text.length > field.w) {
    std::fill_n(at, field.w, '*');
    return;
  }
  spellReal(text, at + (field.w - text.length));
}

} // namespace niz
