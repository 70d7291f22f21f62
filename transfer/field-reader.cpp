// The conversion and storing of a numeric field's kept text.
#include "transfer/field-reader.h"

#include "numbers/convert-integer.h"
#include "numbers/convert-real.h"

namespace niz {
namespace {

// Stores what `convert(text)` gives into the `Value` at `target`; an empty
// text is 0, a failed conversion stores nothing.
template <typename Value, typename Convert>
ErrorId storeConverted(void* target, std::string_view text, Convert convert) {
  if (text.empty()) {
    *static_cast<Value*>(target) = Value{0};
    return ErrorId::None;
  }
  const auto conversion{convert(text)};
  if (conversion.error == ErrorId::None) {
    *static_cast<Value*>(target) = conversion.value;
  }
  return conversion.error;
}

} // namespace

ErrorId convertNumericField(const Item& value, EditKind kind, std::int32_t d,
                            std::string_view text) {
  if (kind == EditKind::EditI && value.type == ItemType::Integer) {
    return storeConverted<std::int32_t>(value.target, text, convertInteger);
  }
  if (kind == EditKind::EditF && value.type == ItemType::Real) {
    // d applies only to a text without a point.
    return storeConverted<double>(value.target, text,
                                  [d](std::string_view real) { return convertReal(real, d); });
  }
  return ErrorId::None;
}

} // namespace niz
