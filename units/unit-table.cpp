// The lookup of unit numbers and the taking and freeing of slots.
#include "units/unit-table.h"

#include "units/console-unit.h"
#include "units/io-state.h"

namespace niz {

Unit* connectedUnit(UnitNumber number, StatementKind kind) {
  if (number == console) {
    return consoleUnitFor(kind);
  }
  const std::size_t slot{slotOf(number)};
  return slot != 0 ? ioState().table.slots[slot].unit : nullptr;
}

std::size_t slotOf(UnitNumber number) {
  const UnitTable& table{ioState().table};
  for (std::size_t slot{1}; slot < table.slots.size(); ++slot) {
    // Free slots carry the console number, so the pointer test keeps them from matching it.
    if (table.slots[slot].unit != nullptr && table.slots[slot].number == number) {
      return slot;
    }
  }
  return 0;
}

std::size_t freeSlot() {
  const UnitTable& table{ioState().table};
  for (std::size_t slot{1}; slot < table.slots.size(); ++slot) {
    if (table.slots[slot].unit == nullptr) {
      return slot;
    }
  }
  return 0;
}

void takeSlot(UnitNumber number, Unit& unit) {
  UnitTable& table{ioState().table};
  table.slots[freeSlot()] = {number, &unit};
}

void releaseSlots(UnitNumber number) {
  UnitTable& table{ioState().table};
  for (UnitSlot& slot : table.slots) {
    if (slot.number == number) {
      slot = {console, nullptr};
    }
  }
}

} // namespace niz
