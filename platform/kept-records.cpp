// The records kept for an ending signal, in lock-free atomics a signal
// handler may read.
#include "platform/kept-records.h"

#include <atomic>
#include <cstddef>

namespace niz::platform {
namespace {

std::atomic<Handle> keptFile{-1};
std::atomic<std::int64_t> keptOffset{0};
std::atomic<const char*> keptBytes{nullptr};
std::atomic<std::size_t> keptLength{0}; // 0: nothing kept; stored last

static_assert(std::atomic<Handle>::is_always_lock_free &&
                  std::atomic<std::int64_t>::is_always_lock_free &&
                  std::atomic<const char*>::is_always_lock_free &&
                  std::atomic<std::size_t>::is_always_lock_free,
              "a signal handler may only read lock-free atomics");

} // namespace

void keepUntilWritten(Handle file, std::int64_t offset, std::span<const char> records) {
  // A piece growing from 80 to 160 bytes skips the withdrawal, so a signal arriving midway still
  // finds the first 80.
  const bool samePiece{keptLength.load() != 0 && keptFile.load() == file &&
                       keptOffset.load() == offset && keptBytes.load() == records.data()};
  if (!samePiece) {
    // Until the last store a signal sees length 0, never a mix of two pieces under a nonzero
    // length.
    keptLength.store(0);
    keptFile.store(file);
    keptOffset.store(offset);
    keptBytes.store(records.data());
  }
  keptLength.store(records.size());
}

// The other fields stay stale; length 0 alone makes the next keep describe its piece afresh.
void releaseKept() { keptLength.store(0); }

// With empty records, the file and offset may be stale or half replaced.
KeptRecords keptRecords() {
  const std::size_t length{keptLength.load()};
  return {keptFile.load(), keptOffset.load(), {keptBytes.load(), length}};
}

} // namespace niz::platform
