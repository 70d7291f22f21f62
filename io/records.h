// Taking characters from, and putting them into, the record of a unit.
#pragma once

#include <string_view>

#include "io/io-statement.h"
#include "io/unit.h"

namespace niz {

// The next character of the record being read; refills an exhausted buffer
// with the unit's fill step first.
char nextChar(Unit& unit);

// Steps the position back onto the character just taken, so that it stays
// for the end-of-record step.
void stepBack(Unit& unit);

// Puts the owed blanks and then `characters` into the record being written;
// a full buffer goes out through the unit's store step first.
void putChars(IoStatement& statement, std::string_view characters);

} // namespace niz
