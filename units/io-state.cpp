// The process-wide I/O state.
#include "units/io-state.h"

namespace niz {

IoState& ioState() {
  static IoState state{};
  return state;
}

void resetIoState() {
  IoState& state{ioState()};
  for (std::size_t slot{1}; slot < state.table.slots.size(); ++slot) {
    if (state.table.slots[slot].unit != nullptr) {
      deleteUnit(*state.table.slots[slot].unit);
    }
  }
  state = IoState{};
  for (UnitSlot& slot : state.table.slots) {
    slot = UnitSlot{console, nullptr};
  }
}

} // namespace niz
