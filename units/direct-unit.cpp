// The DirectFormatted unit: fixed-length records placed by number, stored,
// filled and ended in a disk file.
#include "units/direct-unit.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

#include "platform/platform.h"
#include "units/error-handoff.h"
#include "units/held-output.h"
#include "units/io-state.h"
#include "units/read-ahead.h"
#include "units/record-buffer.h"

namespace niz {
namespace {

constexpr std::int64_t largestPosition{std::numeric_limits<std::int32_t>::max()};
constexpr char endOfFileMark{26};
constexpr platform::Handle closedHandle{-1};

// A record of the largest size with no text: blanks, then the line end.
constexpr auto blankRecord{[] {
  std::array<char, std::numeric_limits<std::int16_t>::max()> record{};
  record.fill(' ');
  record[record.size() - 2] = '\r';
  record[record.size() - 1] = '\n';
  return record;
}()};

// The bytes that end a record of `size` bytes after its `length` characters
// of text: blanks up to the record length, then the line end, also after a
// text that leaves no room for it (such a record is cut at its size).
std::string_view recordEnd(std::size_t length, std::size_t size) {
  const std::size_t end{std::max<std::size_t>(size - std::min(length, size), 2)};
  return {blankRecord.end() - end, end};
}

// The part of the record that the next buffer load holds.
std::int16_t nextPiece(std::int16_t remaining, const RecordBuffer& buffer) {
  const int piece{std::min<int>(std::max<int>(remaining, 0), buffer.size)};
  return static_cast<std::int16_t>(piece);
}

// subtle: reached when a record cannot be had; the error hand-off comes back
// only during the exit, and the statement must then transfer nothing at all
// rather than let another record stand in.
void placeNowhere(IoStatement& statement, Unit& unit) {
  statement.recordRemaining = 0;
  unit.buffer.position = 0;
  unit.buffer.limit = -1;
}

struct RecordOffset {
  std::int64_t offset; // the record's first byte; below 0 for a number below 1
  bool inRange;        // a number from 1 on, and every byte below the largest 32-bit position
};

// Where record `number` lies, or the record at the file position when there
// is no number.
RecordOffset offsetOf(const Unit& unit, std::optional<std::int32_t> number) {
  const std::int64_t offset{number.has_value() ? (std::int64_t{*number} - 1) * unit.recordSize
                                               : std::int64_t{unit.filePosition}};
  return {offset, offset >= 0 && offset + unit.recordSize <= largestPosition};
}

// A record out of range cannot exist: a number below 1 is illegal; beyond
// the file's range a read meets the end of the file, and a write cannot be
// stored, for a number asked for or for the file having grown that far.
void refuseRecord(IoStatement& statement, Unit& unit, std::int64_t offset) {
  placeNowhere(statement, unit);
  if (offset >= 0 && statement.kind != StatementKind::Write) {
    unit.atEndOfFile = true;
    raiseError(ErrorId::EndOfFile);
    return;
  }
  raiseError(offset >= 0 && !statement.recordNumber.has_value() ? ErrorId::NoSpaceLeft
                                                                : ErrorId::IllegalRecordNumber);
}

// Of `wanted` records from `offset` on, as many as end within the file's
// range.
std::size_t recordsInRange(const Unit& unit, std::int64_t offset, std::size_t wanted) {
  return std::min(wanted, static_cast<std::size_t>((largestPosition - offset) / unit.recordSize));
}

char failFill(IoStatement& statement, Unit& unit, ErrorId id) {
  raiseError(id);
  placeNowhere(statement, unit);
  return ' ';
}

// A statement that names a record in range moves there: transfers are
// positioned, so moving is only taking the new offset, beyond the end of the
// file too. A write enters the writing state with an empty buffer; a read
// leaves it (nothing is pending: every record is stored when it ends).
void enterRecord(const IoStatement& statement, Unit& unit, RecordOffset place) {
  if (place.inRange && statement.recordNumber.has_value()) {
    unit.currentRecord = *statement.recordNumber;
    unit.filePosition = static_cast<std::int32_t>(place.offset);
  }
  if (statement.kind != StatementKind::Write) {
    unit.lineOpen = false;
  } else if (!unit.lineOpen) {
    unit.buffer.position = 0;
    unit.lineOpen = true;
  }
}

void beginDirectStatement(IoStatement& statement) {
  Unit& unit{*statement.unit};
  RecordBuffer& buffer{unit.buffer};
  statement.recordRemaining = unit.recordSize;
  if (statement.kind == StatementKind::Write) {
    const std::int16_t piece{nextPiece(unit.recordSize, buffer)};
    buffer.limit = static_cast<std::int16_t>(piece - 1);
    statement.recordRemaining = static_cast<std::int16_t>(statement.recordRemaining - piece);
  } else {
    // subtle: a record with a line feed before its end leaves bytes in the
    // buffer; they belong to the record before and must not be read.
    buffer.position = 0;
    buffer.limit = -1;
  }
  const RecordOffset place{offsetOf(unit, statement.recordNumber)};
  if (!place.inRange) {
    refuseRecord(statement, unit, place.offset);
  }
  enterRecord(statement, unit, place);
}

// Stores the buffer's characters at the file position: they are held back
// to go out with the records around them, and anything read ahead of the
// file is now older than the file.
void storeDirectBuffer(IoStatement& statement) {
  Unit& unit{*statement.unit};
  RecordBuffer& buffer{unit.buffer};
  const std::int16_t piece{nextPiece(statement.recordRemaining, buffer)};
  buffer.limit = static_cast<std::int16_t>(piece - 1);
  statement.recordRemaining = static_cast<std::int16_t>(statement.recordRemaining - piece);
  const auto count{static_cast<std::size_t>(std::max<std::int16_t>(buffer.position, 0))};
  buffer.position = 0;
  unit.bufferDirty = false;
  if (count == 0) {
    return;
  }
  forgetReadAhead(unit);
  holdOutput(unit, unit.filePosition, {buffer.storage, count}, true);
  unit.filePosition = static_cast<std::int32_t>(unit.filePosition + static_cast<int>(count));
}

// Writes out the records held for the unit at their place in one positioned
// write. The file position ends after what was stored, as after one write
// per record; a refusal or a short write is reported as that record's.
ErrorId writeHeldRecords(Unit& unit, const HeldOutput& held, std::span<const char> bytes) {
  const platform::WriteOutcome outcome{platform::os().writeAt(unit.handle, held.offset, bytes)};
  if (!outcome.refused && outcome.written >= bytes.size()) {
    return ErrorId::None;
  }
  const std::size_t stored{std::min(outcome.written, bytes.size())};
  unit.filePosition = static_cast<std::int32_t>(held.offset + static_cast<std::int64_t>(stored));
  return outcome.refused ? ErrorId::FileReadOnly : ErrorId::NoSpaceLeft;
}

void endDirectWrite(IoStatement& statement) {
  Unit& unit{*statement.unit};
  const auto length{static_cast<std::size_t>(statement.recordLength)};
  // Blanks still owed are replaced by those of the record's end; the put
  // cuts it at the record's size, and puts nothing into a refused record.
  statement.pendingBlanks = 0;
  putChars(statement, recordEnd(length, static_cast<std::size_t>(unit.recordSize)));
  storeDirectBuffer(statement);
  ++unit.currentRecord;
}

char fillDirectRecord(IoStatement& statement) {
  Unit& unit{*statement.unit};
  if (statement.recordRemaining <= 0) {
    return ' '; // past the record's end everything reads as blanks
  }
  RecordBuffer& buffer{unit.buffer};
  const std::int16_t wanted{nextPiece(statement.recordRemaining, buffer)};
  statement.recordRemaining = static_cast<std::int16_t>(statement.recordRemaining - wanted);
  const auto asked{static_cast<std::size_t>(wanted)};
  writeOutHeldFor(unit, HeldOutputEvent::RecordReadBack);
  const platform::ReadOutcome outcome{
      readThroughAhead(unit, unit.filePosition, {buffer.storage, asked})};
  if (outcome.failed) {
    return failFill(statement, unit, ErrorId::FileNotOpenForReading);
  }
  std::size_t loaded{std::min(outcome.count, asked)};
  unit.filePosition = static_cast<std::int32_t>(unit.filePosition + static_cast<int>(loaded));
  while (loaded > 0 && buffer.storage[loaded - 1] == endOfFileMark) {
    --loaded;
  }
  if (loaded == 0) {
    unit.atEndOfFile = true;
    return failFill(statement, unit, ErrorId::EndOfFile);
  }
  if (loaded < asked) {
    // The file ends inside this record: the record ends there too.
    statement.recordRemaining = 0;
    if (buffer.storage[loaded - 1] != '\n') {
      buffer.storage[loaded++] = '\n';
    }
  }
  buffer.position = 0;
  buffer.limit = static_cast<std::int16_t>(loaded - 1);
  return buffer.storage[buffer.position++];
}

// Skips the rest of the record through its line feed, advances the record.
// What the buffer has left is searched at once; a used-up buffer is refilled
// while the record has bytes left.
void endDirectRead(IoStatement& statement) {
  Unit& unit{*statement.unit};
  RecordBuffer& buffer{unit.buffer};
  for (;;) {
    const char* const from{buffer.storage + buffer.position};
    const auto left{static_cast<std::size_t>(std::max(buffer.limit - buffer.position + 1, 0))};
    if (const void* const lineFeed{std::memchr(from, '\n', left)}; lineFeed != nullptr) {
      buffer.position =
          static_cast<std::int16_t>(static_cast<const char*>(lineFeed) - buffer.storage + 1);
      break;
    }
    buffer.position = static_cast<std::int16_t>(buffer.position + static_cast<int>(left));
    if (statement.recordRemaining <= 0 || nextChar(statement) == '\n') {
      break;
    }
  }
  ++unit.currentRecord;
}

// Closes the unit's file: data the system could not store until now is
// reported as a write's would be, on the close.
void closeFile(Unit& unit) {
  if (unit.handle == closedHandle) {
    return; // closed already, by the close whose failure ends the run
  }
  const platform::Handle handle{unit.handle};
  // subtle: the report ends the run through the closing of every unit,
  // this one included, which must not close the handle a second time.
  unit.handle = closedHandle;
  const platform::CloseOutcome closed{platform::os().close(handle)};
  if (closed != platform::CloseOutcome::Closed) {
    raiseErrorOn(unit, StatementKind::Close,
                 closed == platform::CloseOutcome::NoRoom ? ErrorId::NoSpaceLeft
                                                          : ErrorId::FileReadOnly);
  }
}

void closeDirect(IoStatement& statement, Disposition disposition) {
  Unit& unit{*statement.unit};
  if (unit.lineOpen) {
    if (unit.bufferDirty) {
      storeDirectBuffer(statement);
    }
    unit.lineOpen = false;
  }
  writeOutHeldFor(unit, HeldOutputEvent::Close);
  forgetReadAhead(unit);
  closeFile(unit);
  if (disposition == Disposition::Delete) {
    writeOutHeldBefore(HeldOutputEvent::Removal);
    platform::os().removeFile(nameOf(unit));
  }
  statement.unit = nullptr;
  deleteUnit(unit);
}

// A file keeps what its buffer holds: records end by being stored.
void keepBuffer(Unit&) {}

// Whole records of text go straight into the held output at their places
// in the file, padded there, from the file position or at the record number
// given; a record begun in the buffer, or one out of range, takes the
// buffer's way, which places or refuses it.
RecordRoom directRecordRoom(IoStatement& statement, std::size_t length, std::size_t wanted) {
  Unit& unit{*statement.unit};
  const auto size{static_cast<std::size_t>(unit.recordSize)};
  const RecordOffset at{offsetOf(unit, statement.recordNumber)};
  if (!at.inRange || unit.bufferDirty || length + 2 > size) {
    return {};
  }
  enterRecord(statement, unit, at); // as the begin step leaves a write
  forgetReadAhead(unit);
  if (statement.recordNumber.has_value()) {
    wanted = 1;
  } else if (wanted > 1) {
    wanted = recordsInRange(unit, at.offset, wanted);
  }
  const std::span<char> place{placeToHold(unit, unit.filePosition, size)};
  return {place, size, recordsThatFit(place.size(), size, wanted)};
}

// As endDirectWrite ends a record, for each of them.
void endPlacedDirectRecords(IoStatement& statement, const RecordRoom& room, std::size_t length,
                            std::size_t count) {
  Unit& unit{*statement.unit};
  const std::size_t size{room.stride};
  const std::string_view end{recordEnd(length, size)};
  for (std::size_t index{0}; index < count; ++index) {
    std::copy(end.begin(), end.end(), placeOf(room, index).data() + length);
  }
  holdPlaced(count * size);
  // Within the file's range, as the room step found it.
  unit.filePosition += static_cast<std::int32_t>(count * size);
  unit.currentRecord += static_cast<std::int32_t>(count);
  statement.recordLength = unit.recordSize;
}

// Records read ahead whole from the record number on, up to the first whose
// last byte is an end-of-file mark (a fill would cut it there). Nothing is
// held for the unit where something is read ahead: a write forgets it.
RecordsInPlace directRecordsInPlace(const Unit& unit, std::int32_t record, std::size_t wanted) {
  const RecordOffset at{offsetOf(unit, record)};
  if (!at.inRange) {
    return {};
  }
  const auto size{static_cast<std::size_t>(unit.recordSize)};
  const std::span<const char> ahead{
      readAheadFrom(unit, at.offset, recordsInRange(unit, at.offset, wanted) * size)};
  const std::size_t whole{ahead.size() / size};
  std::size_t records{0};
  while (records < whole && ahead[records * size + size - 1] != endOfFileMark) {
    ++records;
  }
  return {ahead.data(), size, records};
}

} // namespace

constexpr UnitSteps directSteps{
    .begin = beginDirectStatement,
    .fill = fillDirectRecord,
    .store = storeDirectBuffer,
    .endReadRecord = endDirectRead,
    .endWriteRecord = endDirectWrite,
    .close = closeDirect,
    .fail = keepBuffer,
    .writeHeld = writeHeldRecords,
    .recordRoom = directRecordRoom,
    .endPlacedRecords = endPlacedDirectRecords,
    .recordsInPlace = directRecordsInPlace,
};

} // namespace niz
