// Taking characters from, and putting them into, the record in a unit's
// buffer, and ending the record; the unit's own steps do the rest.
#pragma once

#include <string_view>

#include "units/io-state.h"

namespace niz {

// The next character of the record being read; refills a used-up buffer with
// the unit's fill step first. Inline: it runs for every character read.
inline char nextChar(IoStatement& statement) {
  RecordBuffer& buffer{statement.unit->buffer};
  if (buffer.position > buffer.limit) {
    return statement.unit->steps->fill(statement);
  }
  return buffer.storage[buffer.position++];
}

// Steps the position back onto the character just taken, so that it stays
// for the end-of-record step.
void stepBack(IoStatement& statement);

// Puts the owed blanks and then `characters` into the record being written;
// a full buffer goes out through the unit's store step first.
void putChars(IoStatement& statement, std::string_view characters);

// Ends the current record with the unit's step for the statement's direction.
void endRecord(IoStatement& statement);

} // namespace niz
