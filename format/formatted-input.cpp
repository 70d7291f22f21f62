// The item loop of a formatted read: walk, take the field, convert, store.
#include "format/formatted-input.h"

#include "format/format-walk.h"
#include "format/input-editing.h"
#include "io/convert-integer.h"
#include "io/convert-real.h"
#include "io/error-handoff.h"

namespace niz {
namespace {

// Iw: an empty field is 0. A failed conversion stores nothing.
void readInteger(IoStatement& statement, const Item& value, const EditItem& edit) {
  const EditArea field{readNumericField(statement, edit.w)};
  if (value.type != ItemType::Integer) {
    return;
  }
  if (field.length == 0) {
    *static_cast<std::int32_t*>(value.target) = 0;
    return;
  }
  const IntegerConversion conversion{convertInteger(textOf(field))};
  raiseIfFailed(conversion.error);
  if (conversion.error != ErrorId::None) {
    return; // a report was already made; the run is ending
  }
  *static_cast<std::int32_t*>(value.target) = conversion.value;
}

// Fw.d: d applies only to a text without a point. An empty field is 0.
void readReal(IoStatement& statement, const Item& value, const EditItem& edit) {
  const EditArea field{readNumericField(statement, edit.w)};
  if (value.type != ItemType::Real) {
    return;
  }
  if (field.length == 0) {
    *static_cast<double*>(value.target) = 0.0;
    return;
  }
  const RealConversion conversion{convertReal(textOf(field), edit.d)};
  raiseIfFailed(conversion.error);
  if (conversion.error != ErrorId::None) {
    return; // a report was already made; the run is ending
  }
  *static_cast<double*>(value.target) = conversion.value;
}

// The field is always taken by the edit item's rules, so the record stays in
// step; a value goes only into an item of the matching type (the program
// pairs them all correctly).
void readItem(IoStatement& statement, const Item& value, const EditItem& edit) {
  switch (edit.kind) {
  case EditKind::EditI:
    readInteger(statement, value, edit);
    return;
  case EditKind::EditF:
    readReal(statement, value, edit);
    return;
  case EditKind::EditA:
    if (value.type == ItemType::Character) {
      readCharacterField(statement, value, edit.w);
    } else {
      Item discarded{value};
      discarded.length = 0; // the field is taken, nothing is stored
      readCharacterField(statement, discarded, edit.w);
    }
    return;
  case EditKind::Literal:
  case EditKind::TabRight:
  case EditKind::EndOfList:
    return; // no field for this value: it is skipped
  }
}

} // namespace

void readFormattedItems(IoStatement& statement, ItemBatch items) {
  for (const Item& value : items) {
    const EditItem& edit{nextDataItem(statement)};
    if (edit.kind == EditKind::EndOfList) {
      continue;
    }
    skipPending(statement);
    readItem(statement, value, edit);
  }
}

} // namespace niz
