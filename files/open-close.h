// The open and close statements, and the closing of all units at exit.
#pragma once

#include <cstdint>
#include <string_view>

#include "files/open-options.h"
#include "io/io-state.h"

namespace niz {

enum class Disposition : std::uint8_t {
  None,   // not given: the file is kept
  Keep,   // the file is kept
  Delete, // the file is to be removed
};

// Connects `number` to the new file `fileName` (up to a NUL, blanks trimmed)
// and puts the unit into the first free slot. Served: ACCESS DIRECT, FORM
// FORMATTED, STATUS NEW, BLANK NULL, SHARE DENYNONE, a RECL of 1 to 32765.
// Every failure is a run-time error and takes no slot and no memory:
//   other settings F6414 (SHARE: F6412); the console number or a number
//   already connected F6414; all 20 slots taken F6417; no memory F6700;
//   a refused create F6412, F6414, F6415, F6416 or F6417 by its reason.
void openUnit(UnitNumber number, std::string_view fileName, const OpenOptions& options);

// The close statement: ends the connection of `number`, writing out what its
// buffer still holds; a number not connected is left alone. The file is kept
// unless the disposition is Delete.
void closeUnit(UnitNumber number, Disposition disposition);

// The exit step: closes the units of slots 1 to 20 in slot order, then the
// console side that the last statement's kind selects.
void closeAllUnits();

} // namespace niz
