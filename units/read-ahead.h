// Bytes of a file read ahead of the records asked for: one positioned read
// of many records up to the next multiple of 64 KiB of the file's offsets,
// kept for the unit that read them until it writes or closes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/platform.h"

namespace niz {

struct Unit;

// A quarter of the write grid: 48 pages fewer to fault in save a short
// read-back more than the further reads of a long one cost.
inline constexpr std::size_t readAheadSize{65536};

struct ReadAhead {
  const Unit* unit;        // whose file the bytes come from; nullptr: none read ahead
  std::int64_t offset;     // file offset of the first byte
  std::size_t length;      // bytes read ahead
  std::int64_t refusedEnd; // a read ahead to here was refused: what starts before is read alone
};

// Reads `into.size()` bytes at `offset` of `unit`'s file with the outcome a
// read of them alone would have: from the bytes read ahead when they hold
// all of them, else by reading ahead from `offset`; when the read-ahead is
// refused or does not bring them all, they are read alone, and so is what
// starts before the end of a refused read-ahead (a file system may refuse
// a whole request for one byte it cannot read).
platform::ReadOutcome readThroughAhead(Unit& unit, std::int64_t offset, std::span<char> into);

// The bytes of `unit`'s file from `offset` on, at most `most`, that lie
// read ahead already; none when the read-ahead does not reach `offset`.
std::span<const char> readAheadFrom(const Unit& unit, std::int64_t offset, std::size_t most);

// Drops what was read ahead of `unit`'s file: it writes, or it is closed.
void forgetReadAhead(const Unit& unit);

} // namespace niz
