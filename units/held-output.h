// Output held back so that many records go out in one system call: at most
// one unit holds bytes at a time, and they go out before anything else of
// the run reaches the system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace niz {

struct Unit;

inline constexpr std::size_t heldOutputSize{262144};

// The offset of bytes of a stream, such as the console: they go after what
// the unit holds, wherever that is.
inline constexpr std::int64_t streamed{-1};

// What is held, and for whom.
struct HeldOutput {
  Unit* unit;                // the unit whose bytes are held; nullptr: nothing held
  std::int64_t offset;       // a file unit: the file offset of the first byte
  std::uint32_t length;      // bytes held
  std::uint32_t reportedEnd; // a failure to write a byte below this is reported
};

// Holds `bytes` of `unit` back, after what it already holds; `at` is the file
// offset of the first byte on a file unit, `streamed` on the console. Other
// output held, a gap in the file, or a full area first goes out. `reported`:
// a failure to write these bytes is reported; the console's line ends are
// written without a check, unless a record's text follows them.
void holdOutput(Unit& unit, std::int64_t at, std::span<const char> bytes, bool reported);

// Holds the console's line end `lead` and the record text `bytes` after it
// in one piece; a failure in either is reported, for text follows the line
// end.
void holdLineAndText(Unit& unit, std::span<const char> lead, std::span<const char> bytes);

// Room for `size` bytes of `unit` after what it holds, to be written in
// place and then held by holdPlaced: other output held, or too little room
// left, first goes out. Nothing else may be held in between.
char* heldRoom(Unit& unit, std::size_t size);

// Room for `size` more bytes after what `unit` holds, when it holds output
// and the area has that room; nullptr otherwise. Nothing goes out first.
char* roomAfterHeld(const Unit& unit, std::size_t size);

// Holds the `count` bytes written at the room heldRoom or roomAfterHeld
// gave; a failure to write them is reported.
void holdPlaced(std::size_t count);

// Writes out everything held, as the unit's writes that put it there would
// have: a failure is reported against a write on that unit, whatever
// statement is in progress.
void writeOutHeld();

// The same, only when `unit` holds the bytes.
void writeOutHeldOf(const Unit& unit);

} // namespace niz
