// The process-wide state of the I/O layer: the statement in progress, the
// unit table and the console units with their buffers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "units/held-output.h"
#include "units/read-ahead.h"
#include "units/unit-table.h"
#include "units/unit.h"

namespace niz {

struct FormatList;

enum class ScanState : std::uint8_t {
  Plain,         // an ordinary value
  Parenthesised, // after an opening parenthesis
  Quoted,        // inside apostrophes
};

// The state of one free-form read statement.
struct FreeFormReader {
  std::int32_t pendingRepeat;      // further items that take the current value again
  bool repeatGiven;                // the value being scanned has had a repeat count
  std::array<char, 256> valueText; // the value, without apostrophes or parentheses
  std::int16_t valueLength;        // characters in valueText
  bool valueTooLong;               // characters beyond valueText were dropped
  ScanState scanState;             // how the value began
  char lastSeparator;              // what ended the previous value
  bool lineEnded;                  // the previous value ended at a line end
};

// The statement in progress: one process-wide object reused by every statement.
// subtle: the fields every statement starts from lead, side by side, so
// that starting one takes a few wide stores: a listing line starts one.
struct IoStatement {
  StatementKind kind;                       // kept after the statement ends
  bool awaitingContinuation;                // a read waits for continueRead
  std::int16_t recordLength;                // characters placed or taken in this record
  std::int16_t pendingBlanks;               // blanks owed (output) or to skip (input)
  std::int16_t formatPosition;              // index of the next edit item to look at
  std::optional<std::int32_t> recordNumber; // the record number the statement gave
  std::int16_t recordRemaining;             // bytes of the direct record not yet buffered
  Unit* unit;                               // the unit in use; nullptr before any
  const FormatList* format;                 // nullptr: free-form
  FreeFormReader reader;                    // a free-form read
  std::int16_t lineColumnsLeft;             // a free-form write: columns left on the line
  std::string_view openName;                // the name an open statement is opening
};

inline constexpr std::uint16_t consoleBufferSize{132};

struct IoState {
  IoStatement statement;            // the statement in progress, or the last one
  UnitTable table;                  // the connections
  Unit* consoleUnit;                // reads; also writes when it serves both directions
  Unit* consoleOutputUnit;          // writes, when the console has two units; else nullptr
  std::array<Unit, 2> consoleUnits; // the console units themselves: reading, writing
  std::array<std::array<char, consoleBufferSize>, 2> consoleBuffers; // their buffers
  std::array<char, 3> consoleName;                                   // "CON", the name of both
  HeldOutput held;                                                   // output not written yet
  OutputPlace output;                                                // where the console's bytes go
  ReadAhead ahead;                                                   // file bytes read ahead
};

IoState& ioState();

// Readies `statement` for a statement of `kind` with `format` (nullptr:
// free-form) and `record`: nothing placed, owed or waiting yet, the walk at
// the list's start. Its unit is set by the lookup.
// Inline: every write, the repeated one included, begins with it.
inline void startStatement(IoStatement& statement, StatementKind kind, const FormatList* format,
                           std::optional<std::int32_t> record) {
  statement.kind = kind;
  statement.recordNumber = record;
  statement.format = format;
  statement.awaitingContinuation = false;
  statement.recordLength = 0;
  statement.pendingBlanks = 0;
  statement.formatPosition = 0;
}

// Gives back the units of slots 1 to 20 without any transfer, then puts the
// whole state back as before start-up (a fresh run, for tests).
void resetIoState();

} // namespace niz
