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

void putAsterisks(IoStatement& statement, std::int32_t w) {
  static constexpr std::array<char, 64> asterisks{[] {
    std::array<char, 64> filled{};
    filled.fill('*');
    return filled;
  }()};
  while (w > 0) {
    const std::int32_t count{std::min<std::int32_t>(w, asterisks.size())};
    putChars(statement, {asterisks.data(), static_cast<std::size_t>(count)});
    w -= count;
  }
}

// The text of a field the editor wrote from `first` to `end`, after the
// blanks that fill the rest of its w columns.
void putText(IoStatement& statement, const char* first, const char* end, std::int32_t w) {
  const auto length{static_cast<std::int32_t>(end - first)};
  statement.pendingBlanks = static_cast<std::int16_t>(statement.pendingBlanks + w - length);
  putChars(statement, {first, static_cast<std::size_t>(length)});
}

// Iw and Fw.d edited at the end of a scratch area no text outgrows; a
// wider field owes its other columns as blanks.
void putNumberField(IoStatement& statement, const Item& value, const EditItem& edit) {
  std::array<char, longestFieldText> scratch; // subtle: only the text written is read
  const std::int32_t columns{std::clamp<std::int32_t>(edit.w, 0, longestFieldText)};
  char* const end{scratch.data() + columns};
  const FieldFit fit{fieldFit(edit.kind, columns, edit.d)};
  char* first{nullptr};
  if (edit.kind == EditKind::EditI && value.type == ItemType::Integer) {
    first = editIntegerField(end, columns, fit, value.integer);
  } else if (edit.kind == EditKind::EditF && value.type == ItemType::Real &&
             value.source != nullptr) {
    first = editRealField(end, columns, edit.d, fit, *static_cast<const double*>(value.source));
  }
  if (first == nullptr) {
    putAsterisks(statement, edit.w);
    return;
  }
  putText(statement, first, end, edit.w);
}

} // namespace

void putField(IoStatement& statement, const Item& value, const EditItem& edit) {
  switch (edit.kind) {
  case EditKind::EditA:
    if (value.type != ItemType::Character) {
      putAsterisks(statement, edit.w);
      return;
    }
    {
      // Aw never exceeds its value, so its text is put where the value lies.
      const std::string_view text{characterFieldText(edit.w, charactersOf(value))};
      putText(statement, text.data(), text.data() + text.size(), std::max<std::int32_t>(edit.w, 0));
    }
    return;
  case EditKind::EditI:
  case EditKind::EditF:
    putNumberField(statement, value, edit);
    return;
  case EditKind::Literal:
  case EditKind::TabRight:
  case EditKind::EndOfList:
    return; // no field for this value: it is skipped
  }
}

void writeFormattedItems(IoStatement& statement, ItemBatch items) {
  for (const Item& value : items) {
    putField(statement, value, nextDataItem(statement));
  }
}

} // namespace niz
