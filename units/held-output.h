// Output held back so that many records go out in one system call: at most
// one unit holds bytes at a time. Held bytes go out, whole and in the order
// they were held, before each HeldOutputEvent (writeOutHeldBefore names it
// where it happens) and at one more time: as soon as the bytes held reach
// the next multiple of 256 KiB of their file's offsets (standard output's
// only when it is a regular file, else counted from the first byte held),
// the bytes up to it go out and the rest stays held, so that whole pages of
// the file are written at once; a line or record may straddle two writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace niz {

struct Unit;

inline constexpr std::size_t heldOutputSize{262144};

// Room beyond the next multiple of 256 KiB: a line or record placed there
// goes out in part with the bytes up to it, the rest with the next.
inline constexpr std::size_t heldOverhang{65536};

// The offset of bytes of a stream, such as the console: they go after what
// the unit holds, wherever that is.
inline constexpr std::int64_t streamed{-1};

// What is held, and for whom.
struct HeldOutput {
  Unit* unit;                // the unit whose bytes are held; nullptr: nothing held
  std::int64_t offset;       // a file unit: the file offset of the first byte
  std::uint32_t length;      // bytes held
  std::uint32_t reportedEnd; // a failure to write a byte below this is reported
  std::uint32_t pageEnd;     // the bytes up to this length go out once it is held
};

// Where the console's bytes fall in standard output, asked once a run.
struct OutputPlace {
  bool asked;          // the system has been asked
  bool regularFile;    // standard output is a regular file
  std::int64_t offset; // then: the offset of the console's next byte written
};

enum class HeldOutputEvent : std::uint8_t {
  StandardInputRead, // a prompt is on the screen before the program waits for its answer
  RecordReadBack,    // a read of a file's record, which may be one just held
  Open,              // the creation of a file
  Close,             // the closing of the file whose records are held
  Removal,           // the removal of a file
  Report,            // a run-time error report follows everything written before it
  Exit,              // the end of the process
  OtherOutput,       // another unit's output, a gap in the file, or more than the area holds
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

// The place after what `unit` holds where `size` bytes (at most the area) at
// `at` can be written and then held by holdPlaced: at least `size` bytes,
// the rest of the area. Other output held, a gap in the file, or too little
// room left first goes out. Nothing else may be held in between.
std::span<char> placeToHold(Unit& unit, std::int64_t at, std::size_t size);

// Holds the `count` bytes written at the place placeToHold gave (at most
// its size); a failure to write them is reported.
void holdPlaced(std::size_t count);

// Writes out everything held before `event`, as the unit's writes that put
// it there would have: a failure is reported against a write on that unit,
// whatever statement is in progress.
void writeOutHeldBefore(HeldOutputEvent event);

// The same, only when `unit` holds the bytes (the event concerns its file).
void writeOutHeldFor(const Unit& unit, HeldOutputEvent event);

} // namespace niz
