// Free-form records: a leading blank, then the values, 79 characters a line.
#include "transfer/free-form-writer.h"

#include <array>
#include <charconv>

#include "platform/real-chars.h"
#include "units/record-buffer.h"

namespace niz {
namespace {

constexpr std::int16_t lineColumns{79};

// The text of a value. The program writes only character constants; numbers
// get their shortest exact decimal form.
std::string_view textOf(const Item& value, std::array<char, 32>& scratch) {
  char* const first{scratch.data()};
  char* const last{scratch.data() + scratch.size()};
  switch (value.type) {
  case ItemType::Character:
    return charactersOf(value);
  case ItemType::Integer:
    return {first, static_cast<std::size_t>(std::to_chars(first, last, value.integer).ptr - first)};
  case ItemType::Real:
    return {first,
            static_cast<std::size_t>(
                platform::realToChars(first, last, *static_cast<const double*>(value.source)).ptr -
                first)};
  }
  return {};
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
    std::array<char, 32> scratch{};
    writeValue(statement, textOf(value, scratch));
  }
}

} // namespace niz
