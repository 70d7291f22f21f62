// A formatted read taken from fixed columns: the fields the item loop would
// reach are found in the list's layout and taken by the same field rules
// from where they lie in the buffer.
#include "transfer/template-read.h"

#include <cstddef>
#include <cstdint>

#include "transfer/format-list.h"

namespace niz {
namespace {

// The fields of a batch as the item loop would meet them.
struct ReadPlan {
  const FieldPlace* first; // the field of the first value; the others follow it
  std::size_t count;       // fields, one per value
  std::int32_t shift;      // added to a field's readColumn: its offset from the buffer position
  std::int32_t span;       // characters from the buffer position to the last field's end
};

// Finds the fields of `values` from where the walk stands: at the start of
// the list, or just after a field's edit item. False when a value would
// meet the end of the list, or the walk stands anywhere else.
bool planFields(const IoStatement& statement, const RecordTemplate& layout, ItemBatch values,
                ReadPlan& plan) {
  const auto fieldCount{static_cast<std::size_t>(layout.fieldCount)};
  std::size_t next{0};
  while (next < fieldCount && layout.fields[next].item < statement.formatPosition) {
    ++next;
  }
  // The column where the walk stands, moves owed aside.
  std::int32_t column{0};
  if (next > 0) {
    const FieldPlace& before{layout.fields[next - 1]};
    if (statement.formatPosition != before.item + 1) {
      return false;
    }
    column = before.readColumn + before.w;
  } else if (statement.formatPosition != 0) {
    return false;
  }
  if (values.empty() || values.size() > fieldCount - next || statement.pendingBlanks < 0) {
    return false;
  }
  const FieldPlace& last{layout.fields[next + values.size() - 1]};
  plan.first = &layout.fields[next];
  plan.count = values.size();
  plan.shift = statement.pendingBlanks - column;
  plan.span = plan.shift + last.readColumn + last.w;
  return plan.span <= static_cast<std::int32_t>(templateColumns);
}

// At the very start of a statement an empty buffer is loaded by the unit's
// fill step, as the first character taken would load it, and that character
// is put back. False when the buffer holds nothing of the record.
bool loadRecord(IoStatement& statement) {
  RecordBuffer& buffer{statement.unit->buffer};
  if (buffer.position <= buffer.limit) {
    return true;
  }
  // Within a record a fill gives blanks or a later piece of it.
  if (buffer.position != 0 || buffer.limit != -1 || statement.recordLength != 0 ||
      statement.formatPosition != 0 || statement.pendingBlanks != 0) {
    return false;
  }
  const char taken{statement.unit->steps->fill(statement)};
  // A fill that loaded nothing has made its report, so the run is ending;
  // the item loop then takes what further fills give.
  if (buffer.position != 1 || buffer.limit < 0 || buffer.storage[0] != taken) {
    return false;
  }
  buffer.position = 0;
  return true;
}

} // namespace

std::size_t readByTemplate(IoStatement& statement, ItemBatch values) {
  const FormatList* const list{statement.format};
  if (list == nullptr || list->layout == nullptr || !list->layout->usable) {
    return 0;
  }
  ReadPlan plan{};
  if (!planFields(statement, *list->layout, values, plan) || !loadRecord(statement)) {
    return 0;
  }
  RecordBuffer& buffer{statement.unit->buffer};
  const std::int32_t from{buffer.position};
  if (from < statement.recordLength || plan.span > buffer.limit - from + 1) {
    return 0;
  }
  const char* const record{buffer.storage + from};
  const std::int32_t length{statement.recordLength};
  std::int32_t taken{0}; // characters taken from `record`
  for (std::size_t index{0}; index < plan.count; ++index) {
    // A copy: a store through a value's target could otherwise force it to be read again.
    const FieldPlace field{plan.first[index]};
    if (values[index].type != fieldType(field.kind) ||
        !takeFieldInPlace(record, plan.shift, field, taken, values[index])) {
      return index;
    }
    buffer.position = static_cast<std::int16_t>(from + taken);
    statement.recordLength = static_cast<std::int16_t>(length + taken);
    statement.formatPosition = static_cast<std::int16_t>(field.item + 1);
    statement.pendingBlanks = 0;
  }
  return plan.count;
}

} // namespace niz
