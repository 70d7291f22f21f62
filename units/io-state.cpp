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
  // The count goes on: a repeated write left from before must not take a
  // statement of the new state for its own last one.
  const std::uint64_t begun{state.statementsBegun};
  state = IoState{};
  state.statementsBegun = begun + 1;
  for (UnitSlot& slot : state.table.slots) {
    slot = UnitSlot{console, nullptr};
  }
}

} // namespace niz
