// A formatted record filled from its template, its fields edited in place.
#include "transfer/template-write.h"

#include "transfer/field-editor.h"

namespace niz {
namespace {

// A real is written from where it lies.
bool matches(const FieldPlace& field, const Item& value) {
  return value.type == field.type && (field.type != ItemType::Real || value.source != nullptr);
}

} // namespace

bool templateTakes(const RecordTemplate& layout, ItemBatch values) {
  if (!layout.usable || values.size() != static_cast<std::size_t>(layout.fieldCount)) {
    return false;
  }
  for (std::size_t index{0}; index < values.size(); ++index) {
    if (!matches(layout.fields[index], values[index])) {
      return false;
    }
  }
  return true;
}

[[gnu::flatten]] void fillTemplateRecord(std::span<char> room, const RecordTemplate& layout,
                                         ItemBatch values) {
  char* const record{room.data()};
  copyTemplateText(room, layout);
  for (std::size_t index{0}; index < values.size(); ++index) {
    const FieldPlace& field{layout.fields[index]};
    const Item& value{values[index]};
    char* const end{record + field.end};
    switch (field.kind) {
    case EditKind::EditI:
      (void)editIntegerField(end, field.w, layout.fits[index], value.integer);
      break;
    case EditKind::EditF:
      (void)editRealField(end, field.w, field.d, layout.fits[index],
                          *static_cast<const double*>(value.source));
      break;
    case EditKind::EditA:
      (void)editCharacterField(end, field.w, charactersOf(value));
      break;
    case EditKind::Literal:
    case EditKind::TabRight:
    case EditKind::EndOfList:
      break;
    }
  }
}

bool writeByTemplate(IoStatement& statement, ItemBatch values) {
  const RecordTemplate* const layout{statement.format->layout};
  if (layout == nullptr || !templateTakes(*layout, values)) {
    return false;
  }
  const auto length{static_cast<std::size_t>(layout->length)};
  const UnitSteps& steps{*statement.unit->steps};
  const RecordRoom room{steps.recordRoom(statement, length, 1)};
  if (room.records == 0) {
    return false;
  }
  fillTemplateRecord(placeOf(room, 0), *layout, values);
  endTemplateRecords(statement, *layout, room, 1);
  return true;
}

} // namespace niz
