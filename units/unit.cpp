// The memory of a unit made by an open statement: the unit, its name, its buffer.
#include "units/unit.h"

#include <algorithm>
#include <new>

namespace niz {
namespace {

// Builds a unit from three separate platform blocks, the record, the name copy and the buffer
// storage, and gives them back. Creation is all or nothing: a failure returns the blocks already
// taken. After deletion every pointer to the unit dangles, table slots included.
void releaseIfHeld(void* block) {
  if (block != nullptr) {
    platform::os().release(block);
  }
}

} // namespace

Unit* newUnit(const UnitSteps& steps, std::string_view name, std::uint16_t bufferSize) {
  platform::Platform& system{platform::os()};
  void* record{system.allocate(sizeof(Unit))};
  // Each allocation runs only if the one before succeeded, so testing the last covers all three.
  // An empty name still asks for 1 byte.
  void* nameCopy{record != nullptr ? system.allocate(std::max<std::size_t>(name.size(), 1))
                                   : nullptr};
  void* storage{nameCopy != nullptr ? system.allocate(bufferSize) : nullptr};
  if (storage == nullptr) {
    releaseIfHeld(nameCopy);
    releaseIfHeld(record);
    return nullptr;
  }
  char* const text{static_cast<char*>(nameCopy)};
  name.copy(text, name.size());
  // Position 0 above limit -1 makes the first nextChar call the fill step.
  return new (record) Unit{
      .name = text,
      .nameLength = name.size(),
      .handle = -1,
      .bufferDirty = false,
      .lineOpen = false,
      .atEndOfFile = false,
      .recordStarted = false,
      .buffer = {static_cast<char*>(storage), bufferSize, 0, -1},
      .filePosition = 0,
      .recordSize = 0,
      .currentRecord = 1,
      .steps = &steps,
  };
}

void deleteUnit(Unit& unit) {
  platform::Platform& system{platform::os()};
  // The two pointers are read from the unit, so its own block must go last.
  system.release(unit.name);
  system.release(unit.buffer.storage);
  unit.~Unit();
  system.release(&unit);
}

} // namespace niz
