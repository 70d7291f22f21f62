// One connection of a unit number to the console or a file, and the table of
// the steps in which the kinds of unit differ.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "errors/error-report.h"
#include "platform/platform.h"

namespace niz {

struct IoStatement;
struct HeldOutput;
struct Unit;

// What a close does with the file.
enum class Disposition : std::uint8_t {
  None,   // not given: the file is kept
  Keep,   // the file is kept
  Delete, // the file is to be removed
};

// Room for records of one length side by side, as a unit's room step gives
// it: record k goes at placeOf(room, k).
struct RecordRoom {
  std::span<char> area; // from the first record's place to the end of the room
  std::size_t stride;   // from one record's place to the next one's
  std::size_t records;  // whole records that fit; 0: no room
};

// The place of record `index` of `room`: at least its length, and the rest
// of the area behind it.
inline std::span<char> placeOf(const RecordRoom& room, std::size_t index) {
  return room.area.subspan(index * room.stride);
}

// How many records of `stride` bytes fit in `size` bytes, which hold at
// least one, but no more than `wanted`: a single record needs no division.
inline std::size_t recordsThatFit(std::size_t size, std::size_t stride, std::size_t wanted) {
  if (wanted <= 1) {
    return 1;
  }
  const std::size_t fit{size / stride};
  return fit < wanted ? fit : wanted;
}

// Whole records of one length that lie side by side where a unit reads
// them from: record k starts at first + k * stride.
struct RecordsInPlace {
  const char* first;   // the first record's first character
  std::size_t stride;  // from one record's start to the next one's
  std::size_t records; // 0: none
};

// The steps that differ by unit kind. Each kind defines one constant table
// beside its steps and hands it to the unit when it is created, so the
// statement and record levels never ask which kind a unit is. Every step
// but recordsInPlace works on the statement's unit.
struct UnitSteps {
  void (*begin)(IoStatement& statement);          // a read or write begins on the unit
  char (*fill)(IoStatement& statement);           // refills the used-up buffer; the next char
  void (*store)(IoStatement& statement);          // writes out a full buffer within a record
  void (*endReadRecord)(IoStatement& statement);  // ends the record a read took
  void (*endWriteRecord)(IoStatement& statement); // ends the record a write placed
  void (*close)(IoStatement& statement, Disposition disposition); // ends the connection
  void (*fail)(Unit& unit); // a statement failed, before its report: drop what it would put out
  // Writes out `bytes`, the output `held` back for the unit; returns the
  // error that the unit's own write of the failing byte would have raised,
  // or ErrorId::None.
  ErrorId (*writeHeld)(Unit& unit, const HeldOutput& held, std::span<const char> bytes);
  // Room for whole records of `length` characters (carriage control first
  // on the console), one after another where the unit puts its output, so
  // that they go out without a copy: at least one and at most `wanted`, as
  // many as fit; none when it has no room. A write by record number gets one.
  // The statement is then begun on the unit and its records are ended by
  // endPlacedRecords.
  RecordRoom (*recordRoom)(IoStatement& statement, std::size_t length, std::size_t wanted);
  // Ends the first `count` records of `length` characters written in
  // `room`, the room recordRoom gave, as that many writes one after another
  // would have ended them.
  void (*endPlacedRecords)(IoStatement& statement, const RecordRoom& room, std::size_t length,
                           std::size_t count);
  // Records of the unit from record number `record` on that lie whole where
  // its reads take them from, so that a read can take their fields in place:
  // at most `wanted`, none where a read of the record would do more than
  // deliver its characters as they lie (a number below 1, a record not read
  // ahead whole, one with an end-of-file mark at its end). Only a look.
  RecordsInPlace (*recordsInPlace)(const Unit& unit, std::int32_t record, std::size_t wanted);
};

struct RecordBuffer {
  char* storage;         // the characters, owned by the unit
  std::uint16_t size;    // capacity
  std::int16_t position; // index of the next character to take or place
  std::int16_t limit;    // last index that may be taken or placed; -1: empty
};

struct Unit {
  char* name;                 // the file name's characters, owned like the buffer; "CON"
  std::size_t nameLength;     // characters in name
  platform::Handle handle;    // a file's handle; the console has none
  bool bufferDirty;           // the buffer holds characters not written yet
  bool lineOpen;              // the writing state; on the console: line not ended
  bool atEndOfFile;           // a read met the end of the file or of input
  bool recordStarted;         // part of the console record being written went out
  RecordBuffer buffer;        // the current record's characters
  std::int32_t filePosition;  // byte offset of the next system read or write
  std::int16_t recordSize;    // bytes per record, line end included; 0 on the console
  std::int32_t currentRecord; // number of the current record
  const UnitSteps* steps;     // the steps of its kind
};

inline std::string_view nameOf(const Unit& unit) { return {unit.name, unit.nameLength}; }

// A unit with the steps of its kind from the platform's memory, with a copy of `name` and an
// empty buffer of `bufferSize` bytes, both owned by it; nullptr when the
// memory for any of the three cannot be had (what was taken is given back).
Unit* newUnit(const UnitSteps& steps, std::string_view name, std::uint16_t bufferSize);

// Gives back the unit made by newUnit, with its name and buffer.
void deleteUnit(Unit& unit);

} // namespace niz
