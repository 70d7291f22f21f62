// The console's side of writing: records with carriage control.
#pragma once

#include "io/io-statement.h"
#include "io/unit.h"

namespace niz {

// The fill and store steps of a console unit.
extern const UnitSteps consoleSteps;

// Writes a full console buffer out in the middle of a record.
void storeConsoleBuffer(Unit& unit);

// Ends the record being written: the open line first gets its line end,
// then the record goes out without its carriage-control character.
void endWriteRecord(IoStatement& statement);

// The line end that a blank carriage-control character selects; unchecked.
void writeCarriageControl(Unit& unit);

} // namespace niz
