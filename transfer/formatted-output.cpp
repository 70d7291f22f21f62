// The item loop of a formatted write: each value's field edited by the field
// editor at the end of a scratch area and put into the record.
#include "transfer/formatted-output.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "transfer/field-editor.h"
#include "transfer/format-walk.h"
#include "units/record-buffer.h"

namespace niz {
namespace {

// The text of a field the editor wrote from `first` to `end`, after the
// blanks that fill the rest of its w columns.
void putText(IoStatement& statement, const char* first, const char* end, std::int32_t w) {
  const auto length{static_cast<std::int32_t>(end - first)};
  statement.pendingBlanks = static_cast<std::int16_t>(statement.pendingBlanks + w - length);
  putChars(statement, {first, static_cast<std::size_t>(length)});
}

} // namespace

void putField(IoStatement& statement, const Item& value, const EditItem& edit) {
  if (!isDataItem(edit.kind)) {
    return; // no field for this value: it is skipped
  }
  // subtle: only an Aw text can outgrow the scratch area, and it never
  // exceeds its value, so it is put from where the value lies.
  if (edit.kind == EditKind::EditA && value.type == ItemType::Character &&
      characterFieldText(edit.w, charactersOf(value)).size() >
          static_cast<std::size_t>(longestFieldText)) {
    const std::string_view text{characterFieldText(edit.w, charactersOf(value))};
    putText(statement, text.data(), text.data() + text.size(), edit.w);
    return;
  }
  // Edited at the end of a scratch area no other text outgrows; a wider
  // field owes its other columns as blanks, or repeats the asterisks.
  std::array<char, longestFieldText> scratch; // subtle: only the text written is read
  const std::int32_t columns{std::clamp<std::int32_t>(edit.w, 0, longestFieldText)};
  char* const end{scratch.data() + columns};
  const char* const first{
      editField(end, edit.kind, columns, edit.d, fieldFit(edit.kind, columns, edit.d), value)};
  if (first != nullptr) {
    putText(statement, first, end, std::max<std::int32_t>(edit.w, 0));
    return;
  }
  for (std::int32_t left{edit.w}; left > 0; left -= columns) {
    putChars(statement, {scratch.data(), static_cast<std::size_t>(std::min(left, columns))});
  }
}

void writeFormattedItems(IoStatement& statement, ItemBatch items) {
  for (const Item& value : items) {
    putField(statement, value, nextDataItem(statement));
  }
}

} // namespace niz
