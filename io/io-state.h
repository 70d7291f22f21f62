// The process-wide state of the I/O layer: the statement, the unit table and
// the console units.
#pragma once

#include <array>
#include <cstdint>

#include "io/io-statement.h"
#include "io/unit.h"

namespace niz {

using UnitNumber = std::int16_t;

// The number of the console unit `*`; no open statement may use it.
inline constexpr UnitNumber console{-32768};

struct UnitSlot {
  UnitNumber number; // console (-32768) when the slot is free
  Unit* unit;        // nullptr when the slot is free
};

// Slot 0 belongs to the console; slots 1 to 20 hold opened units.
struct UnitTable {
  std::array<UnitSlot, 21> slots; // the slots
};

struct IoState {
  IoStatement statement;   // the statement in progress, or the last one
  UnitTable table;         // the connections
  Unit* consoleUnit;       // reads; also writes when it serves both directions
  Unit* consoleOutputUnit; // writes, when the console has two units; else nullptr
  bool inputIsTerminal;    // standard input is a terminal
};

IoState& ioState();

} // namespace niz
