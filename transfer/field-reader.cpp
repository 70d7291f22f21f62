// The conversion and storing of a numeric field's kept text.
#include "transfer/field-reader.h"

#include "numbers/convert-integer.h"
#include "numbers/convert-real.h"
#include "units/error-handoff.h"

namespace niz {

ErrorId convertNumericField(const Item& value, EditKind kind, std::int32_t d,
                            std::string_view text) {
  if (kind == EditKind::EditI && value.type == ItemType::Integer) {
    if (text.empty()) {
      *static_cast<std::int32_t*>(value.target) = 0;
      return ErrorId::None;
    }
    const IntegerConversion conversion{convertInteger(text)};
    if (conversion.error == ErrorId::None) {
      *static_cast<std::int32_t*>(value.target) = conversion.value;
    }
    return conversion.error;
  }
  if (kind == EditKind::EditF && value.type == ItemType::Real) {
    // d applies only to a text without a point.
    if (text.empty()) {
      *static_cast<double*>(value.target) = 0.0;
      return ErrorId::None;
    }
    const RealConversion conversion{convertReal(text, d)};
    if (conversion.error == ErrorId::None) {
      *static_cast<double*>(value.target) = conversion.value;
    }
    return conversion.error;
  }
  return ErrorId::None;
}

void storeNumericField(const Item& value, EditKind kind, std::int32_t d, std::string_view text) {
  raiseIfFailed(convertNumericField(value, kind, d, text));
}

} // namespace niz
