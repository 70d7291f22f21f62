// Whole records of a file that the program has written but still holds in
// memory: a signal that ends the process writes them to their place first,
// so that the file keeps every record written before it, and no torn one.
//
// subtle: read from a signal handler at any moment. The holder publishes in
// an order that the handler can always use: a new piece takes the place of
// the one before whole, in one step; a piece only grows; it is withdrawn
// or replaced only after the holder's own write of what it leaves out has
// returned, and its bytes do not change while they are kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/platform.h"

namespace niz::platform {

// Keeps `records`, the whole records held for file `file` from its offset
// `offset` on, in place of what was kept, until releaseKept. When the same
// piece is kept again it only grows (from the same start).
void keepUntilWritten(Handle file, std::int64_t offset, std::span<const char> records);

// Nothing is kept any more: the records were written, or must never be.
void releaseKept();

struct KeptRecords {
  Handle file;                   // the file they belong to
  std::int64_t offset;           // the file offset of the first byte
  std::span<const char> records; // empty when nothing is kept
};

// What is kept now. Async-signal-safe.
KeptRecords keptRecords();

// Writes what is kept now to its place with `writeAt(file, offset, bytes)`,
// which returns how many bytes it stored: what an ending signal or console
// event runs before the process ends, the same on every system. A write
// that stores nothing gives up the rest. Async-signal-safe when `writeAt`
// is.
template <typename WriteAt> void writeOutKept(WriteAt writeAt) {
  const KeptRecords kept{keptRecords()};
  std::size_t done{0};
  while (done < kept.records.size()) {
    const std::size_t put{writeAt(kept.file, kept.offset + static_cast<std::int64_t>(done),
                                  kept.records.subspan(done))};
    if (put == 0) {
      return;
    }
    done += put;
  }
}

} // namespace niz::platform
