// A formatted record filled from its template, its fields edited in place.
#include "transfer/template-write.h"

#include <algorithm>

#include "transfer/field-editor.h"

namespace niz {
namespace {

// A real is written from where it lies.
bool matches(const FieldPlace& field, const Item& value) {
  const ItemType type{fieldType(field.kind)};
  return value.type == type && (type != ItemType::Real || value.source != nullptr);
}

} // namespace

bool templateTakes(const RecordTemplate& layout, ItemBatch values) {
  if (!layout.usable || values.size() != static_cast<std::size_t>(layout.fieldCount)) {
    return false;
  }
  // Pairs by position: the first value must suit the first field, and one mismatch refuses the
  // whole batch before anything is written.
  for (std::size_t index{0}; index < values.size(); ++index) {
    if (!matches(layout.fields[index], values[index])) {
      return false;
    }
  }
  return true;
}

[[gnu::flatten]] void fillTemplateRecord(std::span<char> room, const RecordTemplate& layout,
                                         ItemBatch values) {
  std::copy_n(layout.text.begin(), layout.length, room.data());
  for (std::size_t index{0}; index < values.size(); ++index) {
    editTemplateField(room.data(), layout, index, values[index]);
  }
}

bool writeByTemplate(IoStatement& statement, ItemBatch values) {
  const RecordTemplate* const layout{statement.format->layout};
  if (layout == nullptr || !templateTakes(*layout, values)) {
    return false;
  }
  const auto fill{
      [&](std::span<char> place, std::size_t) { fillTemplateRecord(place, *layout, values); }};
  return writeTemplateRecords(statement, *layout, 1, fill) != 0;
}

} // namespace niz
