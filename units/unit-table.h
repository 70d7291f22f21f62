// The table of connections: unit numbers to units, and their lookup.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "units/unit.h"

namespace niz {

using UnitNumber = std::int16_t;

// The number of the console unit `*`; no open statement may use it.
inline constexpr UnitNumber console{-32768};

struct UnitSlot {
  UnitNumber number; // console (-32768) when the slot is free
  Unit* unit;        // nullptr when the slot is free
};

// Slot 0 is never taken (the console is found by its number); slots 1 to 20
// hold opened units.
struct UnitTable {
  std::array<UnitSlot, 21> slots; // the slots
};

enum class StatementKind : std::uint8_t { Read, Write, Open, Close };

// The unit connected to `number` for a statement of `kind`; nullptr when the
// number is not connected. The console's side follows the kind
// (consoleUnitFor).
Unit* connectedUnit(UnitNumber number, StatementKind kind);

// The slot of 1 to 20 connected to `number`, or 0 when there is none.
std::size_t slotOf(UnitNumber number);

// The first free slot of 1 to 20, or 0 when all are taken.
std::size_t freeSlot();

// Connects `number` to `unit` in the first free slot; there must be one.
void takeSlot(UnitNumber number, Unit& unit);

void releaseSlots(UnitNumber number);

} // namespace niz
