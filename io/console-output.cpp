// Console records written to standard output with carriage control.
#include "io/console-output.h"

#include <span>

#include "io/console-input.h"
#include "io/error-handoff.h"
#include "io/records.h"

namespace niz {
namespace {

// Writes a record's characters; a refusal or a short write fails the statement.
void writeChecked(Unit& unit, const char* from, std::size_t count) {
  if (count == 0) {
    return;
  }
  const platform::WriteOutcome outcome{platform::os().write(unit.handle, {from, count})};
  if (outcome.refused) {
    raiseError(ErrorId::FileReadOnly);
  } else if (outcome.written < count) {
    raiseError(ErrorId::NoSpaceLeft);
  }
}

// The part of the record in the buffer: after its first part went out, the
// carriage-control character is no longer at the front.
void writeBufferedPart(Unit& unit) {
  const std::size_t held{static_cast<std::size_t>(unit.buffer.position)};
  if (unit.recordStarted) {
    writeChecked(unit, unit.buffer.storage, held);
    return;
  }
  if (unit.lineOpen) {
    writeCarriageControl(unit);
  }
  if (held > 1) {
    writeChecked(unit, unit.buffer.storage + 1, held - 1);
  }
}

} // namespace

const UnitSteps consoleSteps{fillRecord, storeConsoleBuffer};

void writeCarriageControl(Unit& unit) {
  const platform::Handle handle{unit.handle == platform::standardInput ? platform::standardOutput
                                                                       : unit.handle};
  (void)platform::os().write(handle, std::span<const char>{"\r\n", 2});
}

void storeConsoleBuffer(Unit& unit) {
  writeBufferedPart(unit);
  unit.recordStarted = true;
  unit.buffer.position = 0;
  unit.bufferDirty = false;
}

void endWriteRecord(IoStatement& statement) {
  Unit& unit{*statement.unit};
  if (statement.recordLength == 0) {
    statement.pendingBlanks = 1;
    putChars(statement, {});
  }
  writeBufferedPart(unit);
  unit.lineOpen = true;
  unit.recordStarted = false;
  statement.recordLength = 0;
  unit.buffer.position = 0;
  unit.bufferDirty = false;
}

} // namespace niz
