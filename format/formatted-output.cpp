// The item loop of a formatted write: walk, edit, place.
#include "format/formatted-output.h"

#include <algorithm>
#include <string_view>

#include "format/format-walk.h"
#include "format/output-editing.h"
#include "io/record-buffer.h"

namespace niz {
namespace {

// Aw: the value itself, right-justified, or its first w characters.
void placeCharacters(IoStatement& statement, std::string_view value, std::int32_t w) {
  const auto length{static_cast<std::int32_t>(value.size())};
  if (w >= length) {
    statement.pendingBlanks = static_cast<std::int16_t>(statement.pendingBlanks + w - length);
    putChars(statement, value);
    return;
  }
  putChars(statement, value.substr(0, static_cast<std::size_t>(std::max(w, 0))));
}

// The field text of a numeric item, or an overfull text when the item's type
// does not go with the edit item (the program pairs them all correctly).
EditArea editNumber(const Item& value, const EditItem& edit) {
  if (edit.kind == EditKind::EditI && value.type == ItemType::Integer) {
    return editInteger(value.integer);
  }
  if (edit.kind == EditKind::EditF && value.type == ItemType::Real && value.source != nullptr) {
    return editReal(*static_cast<const double*>(value.source), edit);
  }
  return overfull();
}

void writeItem(IoStatement& statement, const Item& value, const EditItem& edit) {
  switch (edit.kind) {
  case EditKind::EditA:
    if (value.type == ItemType::Character) {
      placeCharacters(statement, charactersOf(value), edit.w);
      return;
    }
    break;
  case EditKind::EditI:
  case EditKind::EditF:
    break;
  case EditKind::Literal:
  case EditKind::TabRight:
  case EditKind::EndOfList:
    return; // no field for this value: it is skipped
  }
  placeField(statement, editNumber(value, edit), edit.w);
}

} // namespace

void writeFormattedItems(IoStatement& statement, ItemBatch items) {
  for (const Item& value : items) {
    writeItem(statement, value, nextDataItem(statement));
  }
}

} // namespace niz
