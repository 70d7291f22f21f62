// The records kept for an ending signal, in lock-free atomics a signal
// handler may read.
#include "platform/kept-records.h"

#include <array>
#include <atomic>
#include <cstddef>

namespace niz::platform {
namespace {

struct Piece {
  std::atomic<Handle> file{-1};
  std::atomic<std::int64_t> offset{0};
  std::atomic<const char*> bytes{nullptr};
  std::atomic<std::size_t> length{0}; // 0: nothing kept
};

static_assert(std::atomic<Handle>::is_always_lock_free &&
                  std::atomic<std::int64_t>::is_always_lock_free &&
                  std::atomic<const char*>::is_always_lock_free &&
                  std::atomic<std::size_t>::is_always_lock_free,
              "a signal handler may only read lock-free atomics");

// subtle: a new piece is described in the slot not in use and then put in
// use by one store, so a handler finds either piece whole, never neither.
std::array<Piece, 2> pieces;
std::atomic<std::size_t> inUse{0};

} // namespace

void keepUntilWritten(Handle file, std::int64_t offset, std::span<const char> records) {
  Piece& kept{pieces[inUse.load()]};
  if (kept.length.load() != 0 && kept.file.load() == file && kept.offset.load() == offset &&
      kept.bytes.load() == records.data()) {
    kept.length.store(records.size());
    return;
  }
  const std::size_t other{1 - inUse.load()};
  pieces[other].file.store(file);
  pieces[other].offset.store(offset);
  pieces[other].bytes.store(records.data());
  pieces[other].length.store(records.size());
  inUse.store(other);
}

void releaseKept() { pieces[inUse.load()].length.store(0); }

KeptRecords keptRecords() {
  const Piece& kept{pieces[inUse.load()]};
  const std::size_t length{kept.length.load()};
  return {kept.file.load(), kept.offset.load(), {kept.bytes.load(), length}};
}

} // namespace niz::platform
