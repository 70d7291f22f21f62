// A unit's character buffer.
#pragma once

#include <cstdint>

namespace niz {

struct RecordBuffer {
  char* storage;         // the characters, owned by the unit
  std::uint16_t size;    // capacity
  std::int16_t position; // index of the next character to take or place
  std::int16_t limit;    // last index that may be taken or placed; -1: empty
};

} // namespace niz
