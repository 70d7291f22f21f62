// Formatted reading: the item loop, which takes moves and fields from the
// record character by character through the unit.
#include "transfer/formatted-input.h"

#include <cstddef>

#include "transfer/field-reader.h"
#include "transfer/format-walk.h"
#include "units/error-handoff.h"
#include "units/record-buffer.h"

namespace niz {
namespace {

// The characters of the record through the unit, which refills its buffer
// as they are used up; each one taken counts in the record.
struct UnitCharacters {
  IoStatement& statement; // the read, on its unit
  char next() {
    ++statement.recordLength;
    return nextChar(statement);
  }
  void putBack() {
    --statement.recordLength;
    stepBack(statement);
  }
  static std::int32_t skipBlanks(std::int32_t) { return 0; }
};

// The field is always taken by the edit item's rules, so the record stays in
// step; a value goes only into an item of the matching type (the program
// pairs them all correctly).
void readItem(IoStatement& statement, const Item& value, const EditItem& edit) {
  switch (edit.kind) {
  case EditKind::EditI:
  case EditKind::EditF: {
    const EditArea kept{readNumericField(statement, edit.w)};
    raiseIfFailed(convertNumericField(value, edit.kind, edit.d, keptText(kept)));
    return;
  }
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

void skipPending(IoStatement& statement) {
  UnitCharacters source{statement};
  char character{};
  while (statement.pendingBlanks > 0) {
    if (!takeUnlessLineEnd(source, character)) {
      statement.pendingBlanks = 0;
      return;
    }
    --statement.pendingBlanks;
  }
}

EditArea readNumericField(IoStatement& statement, std::int32_t w) {
  UnitCharacters source{statement};
  EditArea kept;
  (void)takeNumericText(source, w, kept); // a source through the unit keeps it there
  return kept;
}

void readCharacterField(IoStatement& statement, const Item& value, std::int32_t w) {
  UnitCharacters source{statement};
  takeCharacterField(source, value, w);
}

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
