// The console units and their steps: a typed line per read, carriage control
// and the line end written before the next record.
#include "units/console-unit.h"

#include <algorithm>
#include <span>

#include "units/error-handoff.h"
#include "units/held-output.h"
#include "units/io-state.h"
#include "units/record-buffer.h"

namespace niz {
namespace {

constexpr char endOfFileCharacter{'\x1a'}; // Ctrl-Z

// The line end that a blank carriage-control character selects; it goes to
// standard output, after every record held, and unchecked.
constexpr std::string_view lineEndText{"\r\n"};
constexpr std::span<const char> lineEnd{lineEndText};
void writeCarriageControl(Unit& unit) { holdOutput(unit, streamed, lineEnd, false); }

// The platform keeps whether standard input is a terminal, asked once.
bool inputIsTerminal() { return platform::os().isTerminal(platform::standardInput); }

void emptyBuffer(Unit& unit) {
  unit.buffer.position = 0;
  unit.buffer.limit = -1;
}

// A write builds its record from the start of the whole buffer. A read
// after a write first ends the open line; subtle: the buffer still holds the
// record just written, which must never be read as input.
void beginConsoleStatement(IoStatement& statement) {
  Unit& unit{*statement.unit};
  if (statement.kind == StatementKind::Write) {
    unit.buffer.position = 0;
    unit.buffer.limit = static_cast<std::int16_t>(unit.buffer.size - 1);
    unit.recordStarted = false;
    return;
  }
  if (unit.lineOpen) {
    writeCarriageControl(unit);
    emptyBuffer(unit);
  }
}

char failRead(Unit& unit, ErrorId id) {
  emptyBuffer(unit);
  raiseError(id);
  return '\n'; // only after an earlier report: a line end ends any scan
}

char endOfInput(Unit& unit) {
  unit.atEndOfFile = true;
  return failRead(unit, ErrorId::EndOfFile);
}

char fillRecord(IoStatement& statement) {
  Unit& unit{*statement.unit};
  RecordBuffer& buffer{unit.buffer};
  writeOutHeldBefore(HeldOutputEvent::StandardInputRead);
  const platform::ReadOutcome got{
      platform::os().readStandardInput(std::span<char>{buffer.storage, buffer.size})};
  if (got.failed) {
    return failRead(unit, ErrorId::FileNotOpenForReading);
  }
  std::size_t count{got.count};
  if (count == 0) {
    return endOfInput(unit);
  }
  if (inputIsTerminal() && count == buffer.size && buffer.storage[count - 1] != '\n') {
    return failRead(unit, ErrorId::TerminalBufferOverflow);
  }
  // Ctrl-Z then Enter ends input at the terminal, whatever came before it.
  if (count >= 3 && buffer.storage[count - 3] == endOfFileCharacter) {
    return endOfInput(unit);
  }
  while (count > 0 && buffer.storage[count - 1] == endOfFileCharacter) {
    --count;
  }
  if (count == 0) {
    return endOfInput(unit);
  }
  buffer.position = 1;
  buffer.limit = static_cast<std::int16_t>(count - 1);
  return buffer.storage[0];
}

// The end of a console read's record: drop the rest of the line.
void endReadRecord(IoStatement& statement) {
  Unit& unit{*statement.unit};
  if (inputIsTerminal()) {
    if (unit.buffer.position == 0) {
      (void)nextChar(statement);
    }
    emptyBuffer(unit);
  } else {
    // Redirected input: what follows the line end stays for the next read.
    while (nextChar(statement) != '\n' && !unit.atEndOfFile) {
    }
  }
  unit.lineOpen = false;
}

// Only a failure before the end of the last record's text is reported: the
// line ends after it go out unchecked, and a failure inside a line end
// followed by a record's text fails that text.
ErrorId writeHeldConsoleOutput(Unit&, const HeldOutput& held, std::span<const char> bytes) {
  const platform::WriteOutcome outcome{platform::os().write(platform::standardOutput, bytes)};
  if (!outcome.refused && outcome.written >= bytes.size()) {
    return ErrorId::None;
  }
  if (outcome.written >= held.reportedEnd) {
    return ErrorId::None;
  }
  return outcome.refused ? ErrorId::FileReadOnly : ErrorId::NoSpaceLeft;
}

// The part of the record in the buffer: after its first part went out, the
// carriage-control character is no longer at the front.
void writeBufferedPart(Unit& unit) {
  const std::size_t placed{static_cast<std::size_t>(unit.buffer.position)};
  if (unit.recordStarted) {
    holdOutput(unit, streamed, {unit.buffer.storage, placed}, true);
    return;
  }
  if (placed <= 1) {
    if (unit.lineOpen) {
      writeCarriageControl(unit);
    }
    return;
  }
  if (unit.lineOpen) {
    holdLineAndText(unit, lineEnd, {unit.buffer.storage + 1, placed - 1});
    return;
  }
  holdOutput(unit, streamed, {unit.buffer.storage + 1, placed - 1}, true);
}

void storeConsoleBuffer(IoStatement& statement) {
  Unit& unit{*statement.unit};
  writeBufferedPart(unit);
  unit.recordStarted = true;
  unit.buffer.position = 0;
  unit.bufferDirty = false;
}

// Ends the record being written: the open line first gets its line end,
// then the record goes out without its carriage-control character.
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

// Whole records go straight into the held output, each after the line end
// of the line before it, which takes the place of its carriage-control
// character: a record's room begins one byte after its line end's place.
constexpr std::size_t lineEndGrowth{lineEnd.size() - 1};

// A line not open (nothing to end it with), a record begun, or a record
// with no text after its carriage control takes the buffer's way.
RecordRoom consoleRecordRoom(IoStatement& statement, std::size_t length, std::size_t wanted) {
  Unit& unit{*statement.unit};
  const std::size_t stride{length + lineEndGrowth};
  if (!unit.lineOpen || unit.recordStarted || length <= 1 || stride > heldOutputSize) {
    return {};
  }
  const std::span<char> place{placeToHold(unit, streamed, stride)};
  return {place.subspan(lineEndGrowth), stride, recordsThatFit(place.size(), stride, wanted)};
}

// As endWriteRecord for each record of text: the line end over its carriage
// control, then the text, held and checked together. The statement counts
// no characters of them, as at the end of a record: none went to the buffer.
void endPlacedConsoleRecords(IoStatement& statement, const RecordRoom& room, std::size_t,
                             std::size_t count) {
  for (std::size_t index{0}; index < count; ++index) {
    std::copy(lineEnd.begin(), lineEnd.end(), placeOf(room, index).data() - lineEndGrowth);
  }
  holdPlaced(count * room.stride);
  statement.unit->lineOpen = true;
}

// An open line is ended; the console itself lives for the whole run.
// subtle: with one console unit this may be its reading side; the line end
// still goes to standard output.
void closeConsole(IoStatement& statement, Disposition) {
  Unit& unit{*statement.unit};
  if (!unit.lineOpen) {
    return;
  }
  if (unit.bufferDirty) {
    storeConsoleBuffer(statement);
  }
  writeCarriageControl(unit);
  unit.lineOpen = false;
}

void dropConsoleBuffer(Unit& unit) {
  unit.buffer.position = 0;
  unit.bufferDirty = false;
  unit.atEndOfFile = false;
}

constexpr UnitSteps consoleSteps{
    .begin = beginConsoleStatement,
    .fill = fillRecord,
    .store = storeConsoleBuffer,
    .endReadRecord = endReadRecord,
    .endWriteRecord = endWriteRecord,
    .close = closeConsole,
    .fail = dropConsoleBuffer,
    .writeHeld = writeHeldConsoleOutput,
    .recordRoom = consoleRecordRoom,
    .endPlacedRecords = endPlacedConsoleRecords,
    .recordsInPlace = [](const Unit&, std::int32_t, std::size_t) { return RecordsInPlace{}; },
};

// The console reads standard input and writes standard output whichever
// unit serves, so it has no handle of its own.
Unit makeConsoleUnit(IoState& state, std::size_t which) {
  Unit unit{};
  unit.name = state.consoleName.data();
  unit.nameLength = state.consoleName.size();
  unit.buffer = RecordBuffer{state.consoleBuffers[which].data(), consoleBufferSize, 0, -1};
  unit.currentRecord = 1;
  unit.steps = &consoleSteps;
  return unit;
}

} // namespace

void createConsoleUnits(bool inputIsTerminal, bool outputIsTerminal) {
  IoState& state{ioState()};
  state.consoleName = {'C', 'O', 'N'};
  state.consoleUnits[0] = makeConsoleUnit(state, 0);
  state.consoleUnit = &state.consoleUnits[0];
  if (!(inputIsTerminal && outputIsTerminal)) {
    state.consoleUnits[1] = makeConsoleUnit(state, 1);
    state.consoleOutputUnit = &state.consoleUnits[1];
  }
}

Unit* consoleUnitFor(StatementKind kind) {
  const IoState& state{ioState()};
  if (kind == StatementKind::Write && state.consoleOutputUnit != nullptr) {
    return state.consoleOutputUnit;
  }
  return state.consoleUnit;
}

void writeConsoleText(std::string_view text) {
  Unit* const output{consoleUnitFor(StatementKind::Write)};
  if (output == nullptr) {
    (void)platform::os().write(platform::standardOutput, {text.data(), text.size()});
    return;
  }
  holdOutput(*output, streamed, {text.data(), text.size()}, false);
}

void writeStopMessage(std::string_view message) {
  const Unit* const output{consoleUnitFor(StatementKind::Write)};
  // subtle: the line end is written but the line stays open, so closing the
  // console at the exit ends the output with one more line end.
  if (output != nullptr && output->lineOpen) {
    writeConsoleText(lineEndText);
  }
  writeConsoleText(message);
}

} // namespace niz
