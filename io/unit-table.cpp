// The lookup of unit numbers.
#include "io/io-state.h"
#include "io/statement.h"

namespace niz {
namespace {

// Resolves a unit number to its unit for the statement in progress; the console's side depends on
// the statement's kind, which must therefore be set before the lookup.
Unit* consoleSide(IoState& state) {
  Unit& reader{*state.consoleUnit};
  if (state.statement.kind == StatementKind::Write) {
    if (state.consoleOutputUnit != nullptr) {
      return state.consoleOutputUnit;
    }
    // A single console unit serves both directions, so its handle is switched for each statement.
    reader.handle = platform::standardOutput;
    return &reader;
  }
  if (state.consoleOutputUnit == nullptr) {
    reader.handle = platform::standardInput;
  }
  return &reader;
}

} // namespace

Unit* findUnit(UnitNumber number) {
  IoState& state{ioState()};
  Unit* found{nullptr};
  if (number == console) {
    found = consoleSide(state);
    state.table.slots[0].unit = found;
  } else {
    for (std::size_t slot{1}; slot < state.table.slots.size(); ++slot) {
      if (state.table.slots[slot].unit != nullptr && state.table.slots[slot].number == number) {
        found = state.table.slots[slot].unit;
        break;
      }
    }
  }
  // Stored even when null, so a failed lookup does not leave the previous statement's unit behind.
  state.statement.unit = found;
  return found;
}

} // namespace niz
