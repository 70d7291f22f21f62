// The console's side of reading: records from standard input.
#pragma once

#include "io/unit.h"

namespace niz {

// A read begins on a console unit whose line is open: end that line on the
// screen and forget the record written.
void beginConsoleRead(Unit& unit);

// Reads one record of at most the buffer's size from standard input and
// returns its first character.
char fillRecord(Unit& unit);

// The end of a console read's record: drop the rest of the line.
void endReadRecord(Unit& unit);

} // namespace niz
