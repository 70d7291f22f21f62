// Fixed-length text records addressed by number in a disk file.
#pragma once

#include "io/io-statement.h"
#include "io/unit.h"

namespace niz {

// The fill and store steps of a DirectFormatted unit.
extern const UnitSteps directSteps;

// Prepares the record of a statement beginning on `unit`: its remaining
// bytes, the write limit, and the file position for a given record number
// (below 1: F6311).
void placeRecord(IoStatement& statement, Unit& unit);

// Refills the buffer from the rest of the current record; returns the next
// character (a blank past the record's end).
char fillDirectRecord(Unit& unit);

// Writes the buffer's characters at the file position.
void storeDirectBuffer(Unit& unit);

// Pads the record to its length, adds CR LF, stores it, advances the record.
void endDirectWrite(IoStatement& statement);

// Skips the rest of the record through its line feed, advances the record.
void endDirectRead(IoStatement& statement);

} // namespace niz
