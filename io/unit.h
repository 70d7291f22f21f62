// One connection of a unit number to the console or a file.
#pragma once

#include <cstdint>
#include <string_view>

#include "io/record-buffer.h"
#include "platform/platform.h"

namespace niz {

enum class UnitKind : std::uint8_t {
  Device,          // the console; output records carry carriage control
  DirectFormatted, // fixed-length text records addressed by number
};

struct Unit;

// The steps that differ by unit kind and that the record level needs; each
// kind hands its table to the unit when it is created, so the record level
// never reaches up to the kinds.
struct UnitSteps {
  char (*fill)(Unit& unit);  // refills the empty buffer; returns the next character
  void (*store)(Unit& unit); // writes out a full buffer in the middle of a record
};

struct Unit {
  std::string_view name;      // the file name; "CON" for the console
  platform::Handle handle;    // 0 standard input, 1 standard output, files above
  UnitKind kind;              // access and form
  bool bufferDirty;           // the buffer holds characters not written yet
  bool lineOpen;              // the writing state; on the console: line not ended
  bool atEndOfFile;           // a read met the end of the file or of input
  bool recordStarted;         // part of the console record being written went out
  RecordBuffer buffer;        // the current record's characters
  std::int32_t filePosition;  // byte offset of the next system read or write
  std::int16_t recordSize;    // bytes per record, line end included; 0 on the console
  std::int32_t currentRecord; // number of the current record
  const UnitSteps* steps;     // the kind's fill and store steps
};

} // namespace niz
