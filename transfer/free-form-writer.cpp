// Free-form records: a leading blank, then the values, 79 characters a line.
#include "transfer/free-form-writer.h"

#include "errors/error-report.h"
#include "units/record-buffer.h"

namespace niz {
namespace {

constexpr std::int16_t lineColumns{79};

// The text of a value: the program writes only character constants
// free-form, so a number here is the program's own fault.
std::string_view freeFormText(const Item& value) {
  if (value.type != ItemType::Character) {
    internalError("free-form output of a number");
    return {};
  }
  return charactersOf(value);
}

void writeValue(IoStatement& statement, std::string_view text) {
  // Only the record's leading blank is owed; values follow one another.
  if (statement.pendingBlanks != 1) {
    statement.pendingBlanks = 0;
  }
  while (true) {
    if (statement.lineColumnsLeft > static_cast<std::int16_t>(text.size())) {
      putChars(statement, text);
      statement.lineColumnsLeft = static_cast<std::int16_t>(statement.lineColumnsLeft -
                                                            static_cast<std::int16_t>(text.size()));
      return;
    }
    // subtle: a value that exactly fills the line still ends the record, so
    // the rest (possibly nothing) starts a record of its own.
    putChars(statement, text.substr(0, static_cast<std::size_t>(statement.lineColumnsLeft)));
    text.remove_prefix(static_cast<std::size_t>(statement.lineColumnsLeft));
    endRecord(statement);
    statement.lineColumnsLeft = lineColumns;
    statement.pendingBlanks = 1;
  }
}

} // namespace

void startFreeFormWrite(IoStatement& statement) {
  statement.pendingBlanks = 1;
  statement.lineColumnsLeft = lineColumns;
}

void writeFreeFormItems(IoStatement& statement, ItemBatch items) {
  for (const Item& value : items) {
    writeValue(statement, freeFormText(value));
  }
}

} // namespace niz
