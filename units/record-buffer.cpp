// Taking and putting characters through a unit's buffer.
#include "units/record-buffer.h"

#include <algorithm>

namespace niz {

// Places output characters in the buffer of the statement's unit, backs up over input, and ends
// records through the unit's step table. Position and limit steer the transfers: a position above
// the limit means the buffer is used up, and only then does writing turn to the store step. Owed
// blanks stay a mere count in the statement until a later put lays them down ahead of its
// characters.
void stepBack(IoStatement& statement) {
  RecordBuffer& buffer{statement.unit->buffer};
  if (buffer.position > 0) {
    --buffer.position;
  }
}

void putChars(IoStatement& statement, std::string_view characters) {
  const int count{statement.pendingBlanks + static_cast<int>(characters.size())};
  // Counted before anything is placed, so characters given up by the early return in the loop
  // still count towards the record length.
  statement.recordLength = static_cast<std::int16_t>(statement.recordLength + count);
  Unit& unit{*statement.unit};
  RecordBuffer& buffer{unit.buffer};
  if (count == 0) {
    return;
  }
  // The limit is itself a usable index, hence the + 1: position 130 with limit 131 leaves room for
  // 2.
  if (buffer.limit - buffer.position + 1 >= count) {
    // All of it fits: blanks and characters at once.
    char* const text{std::fill_n(buffer.storage + buffer.position, statement.pendingBlanks, ' ')};
    std::copy(characters.begin(), characters.end(), text);
    buffer.position = static_cast<std::int16_t>(buffer.position + count);
    statement.pendingBlanks = 0;
    unit.bufferDirty = true;
    return;
  }
  while (statement.pendingBlanks > 0 || !characters.empty()) {
    if (buffer.position > buffer.limit) {
      unit.steps->store(statement);
      if (buffer.position > buffer.limit) {
        return; // nothing more of this record fits anywhere
      }
      continue;
    }
    const int room{buffer.limit - buffer.position + 1};
    // Blanks go first, in as many pieces as needed: with 3 owed, "AB" to place and room for 2, two
    // blanks fill the buffer, the store step runs, then the last blank and "AB" follow.
    if (statement.pendingBlanks > 0) {
      const int blanks{std::min<int>(room, statement.pendingBlanks)};
      std::fill_n(buffer.storage + buffer.position, blanks, ' ');
      buffer.position = static_cast<std::int16_t>(buffer.position + blanks);
      statement.pendingBlanks = static_cast<std::int16_t>(statement.pendingBlanks - blanks);
      unit.bufferDirty = true;
      continue;
    }
    const auto part{std::min<std::size_t>(static_cast<std::size_t>(room), characters.size())};
    std::copy_n(characters.data(), part, buffer.storage + buffer.position);
    buffer.position = static_cast<std::int16_t>(buffer.position + static_cast<int>(part));
    characters.remove_prefix(part);
    unit.bufferDirty = true;
  }
}

void endRecord(IoStatement& statement) {
  const UnitSteps& steps{*statement.unit->steps};
  if (statement.kind == StatementKind::Write) {
    steps.endWriteRecord(statement);
  } else {
    steps.endReadRecord(statement);
  }
}

} // namespace niz
