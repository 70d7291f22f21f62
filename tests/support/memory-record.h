// A unit whose record lies in memory, for driving the format walk and the
// field editing without a console or a file.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "transfer/format-list.h"
#include "units/io-state.h"
#include "units/unit.h"

namespace niz::testing {

// Steps of the memory unit: past the text a read finds blanks; a full
// buffer is never stored (the tests' records fit); a whole record's room is
// the rest of the buffer; the tests end no other record, so nothing is ever
// held.
inline char fillWithBlank(IoStatement&) { return ' '; }
inline void doNothing(IoStatement&) {}
inline void dropNothing(Unit&) {}
// Room for one whole record in the rest of the buffer; ending it takes it.
inline RecordRoom bufferRoom(IoStatement& statement, std::size_t length, std::size_t) {
  RecordBuffer& buffer{statement.unit->buffer};
  const auto room{static_cast<std::size_t>(std::max(buffer.limit - buffer.position + 1, 0))};
  if (room < length) {
    return {};
  }
  return {{buffer.storage + buffer.position, room}, length, 1};
}
// The record stays in the buffer, counted, as the item loop leaves it: this
// unit ends no record.
inline void takePlaced(IoStatement& statement, const RecordRoom&, std::size_t length, std::size_t) {
  statement.unit->buffer.position =
      static_cast<std::int16_t>(statement.unit->buffer.position + static_cast<int>(length));
  statement.unit->bufferDirty = true;
  statement.recordLength = static_cast<std::int16_t>(length);
}
inline void closeNothing(IoStatement&, Disposition) {}
inline ErrorId writeNothing(Unit&, const HeldOutput&, std::span<const char>) {
  return ErrorId::None;
}
inline constexpr UnitSteps memorySteps{
    .begin = doNothing,
    .fill = fillWithBlank,
    .store = doNothing,
    .endReadRecord = doNothing,
    .endWriteRecord = doNothing,
    .close = closeNothing,
    .fail = dropNothing,
    .writeHeld = writeNothing,
    .recordRoom = bufferRoom,
    .endPlacedRecords = takePlaced,
    .recordsInPlace = [](const Unit&, std::int32_t, std::size_t) { return RecordsInPlace{}; },
};
inline char memoryName[]{"memory"};

struct MemoryRecord {
  std::array<char, 256> storage; // the record's characters
  Unit unit;                     // a direct-access unit over storage
  IoStatement statement;         // the statement running on it
};

// Readies `record` for a write with `list`, from an empty record.
inline void startWriting(MemoryRecord& record, const FormatList* list) {
  record.storage.fill('#');
  record.unit = {};
  record.unit.name = memoryName;
  record.unit.nameLength = 6;
  record.unit.buffer = {record.storage.data(), static_cast<std::uint16_t>(record.storage.size()), 0,
                        static_cast<std::int16_t>(record.storage.size() - 1)};
  record.unit.steps = &memorySteps;
  record.statement = {};
  startStatement(record.statement, StatementKind::Write, list, std::nullopt);
  record.statement.unit = &record.unit;
}

// Readies `statement` for a read with `list` of `text` through `record`'s unit.
inline void startReading(MemoryRecord& record, IoStatement& statement, const FormatList* list,
                         std::string_view text) {
  record.storage.fill('#');
  std::copy(text.begin(), text.end(), record.storage.begin());
  record.unit = {};
  record.unit.name = memoryName;
  record.unit.nameLength = 6;
  record.unit.buffer = {record.storage.data(), static_cast<std::uint16_t>(record.storage.size()), 0,
                        static_cast<std::int16_t>(static_cast<int>(text.size()) - 1)};
  record.unit.steps = &memorySteps;
  startStatement(statement, StatementKind::Read, list, std::nullopt);
  statement.unit = &record.unit;
}

// The characters written so far.
inline std::string written(const MemoryRecord& record) {
  return {record.storage.data(), static_cast<std::size_t>(record.unit.buffer.position)};
}

// The characters of a record being read that have not been taken yet.
inline std::string untaken(const MemoryRecord& record) {
  const RecordBuffer& buffer{record.unit.buffer};
  if (buffer.position > buffer.limit) {
    return {};
  }
  return {record.storage.data() + buffer.position,
          static_cast<std::size_t>(buffer.limit - buffer.position + 1)};
}

// A real in the shortest text that reads back to it, for failure messages.
inline std::string shown(double value) {
  std::array<char, 32> text{};
  const auto [end, error]{std::to_chars(text.data(), text.data() + text.size(), value)};
  (void)error;
  return {text.data(), end};
}

} // namespace niz::testing
