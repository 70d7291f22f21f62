// The walk through a format list: literals and moves on the way to a data item.
#include "transfer/format-walk.h"

#include <cstddef>

#include "units/record-buffer.h"

namespace niz {
namespace {

constexpr EditItem endOfListItem{endOfList()};

// The item at the walk's position; the end of the list when there is none
// (no list, or a position past its end).
const EditItem& currentItem(const IoStatement& statement) {
  const FormatList* const list{statement.format};
  const std::int16_t position{statement.formatPosition};
  if (list == nullptr || position < 0 || static_cast<std::size_t>(position) >= list->items.size()) {
    return endOfListItem;
  }
  return list->items[static_cast<std::size_t>(position)];
}

// Carries out a literal or a move. On input a move owes characters to skip,
// and a literal (input lists hold none) does nothing.
void carryOut(IoStatement& statement, const EditItem& item) {
  if (item.kind == EditKind::TabRight) {
    statement.pendingBlanks = static_cast<std::int16_t>(statement.pendingBlanks + item.w);
    return;
  }
  if (item.kind == EditKind::Literal && statement.kind == StatementKind::Write) {
    putChars(statement, item.text);
  }
}

// Walks up to the next data item or the end of the list, leaving the
// position on it.
const EditItem& walkToStop(IoStatement& statement) {
  for (;;) {
    const EditItem& item{currentItem(statement)};
    if (isDataItem(item.kind) || item.kind == EditKind::EndOfList) {
      return item;
    }
    ++statement.formatPosition;
    carryOut(statement, item);
  }
}

} // namespace

const EditItem& nextDataItem(IoStatement& statement) {
  const EditItem& item{walkToStop(statement)};
  // subtle: the end of the list is never passed, so a value beyond the list's
  // data items (the program has none) gets the end item again and again, and
  // the item loops skip it.
  if (item.kind != EditKind::EndOfList) {
    ++statement.formatPosition;
  }
  return item;
}

void finishFormat(IoStatement& statement) {
  (void)walkToStop(statement);
  statement.pendingBlanks = 0;
}

} // namespace niz
