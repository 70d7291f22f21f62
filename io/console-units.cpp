// Creating the console units.
#include "io/console-units.h"

#include <array>

#include "io/console-output.h"
#include "io/io-state.h"

namespace niz {
namespace {

// Sets up the console's units in static storage, so the pointers put into the I/O state stay valid
// for the whole run. Each unit has its own buffer, but both share consoleSteps.
constexpr std::uint16_t consoleBufferSize{132};

std::array<char, consoleBufferSize> readerStorage{};
std::array<char, consoleBufferSize> writerStorage{};
Unit reader{};
Unit writer{};

Unit makeConsoleUnit(char* storage, platform::Handle handle) {
  Unit unit{};
  unit.name = "CON";
  unit.handle = handle;
  unit.kind = UnitKind::Device;
  unit.buffer = RecordBuffer{storage, consoleBufferSize, 0, -1};
  unit.currentRecord = 1;
  unit.steps = &consoleSteps;
  return unit;
}

} // namespace

void createConsoleUnits(bool inputIsTerminal, bool outputIsTerminal) {
  IoState& state{ioState()};
  // Must come first: it would wipe the terminal flag and unit pointers set below.
  state = IoState{};
  for (UnitSlot& slot : state.table.slots) {
    slot = UnitSlot{console, nullptr};
  }
  state.inputIsTerminal = inputIsTerminal;
  reader = makeConsoleUnit(readerStorage.data(), platform::standardInput);
  state.consoleUnit = &reader;
  state.table.slots[0].unit = &reader;
  // With two terminals the output pointer keeps its value from the reset.
  if (!(inputIsTerminal && outputIsTerminal)) {
    writer = makeConsoleUnit(writerStorage.data(), platform::standardOutput);
    state.consoleOutputUnit = &writer;
  }
}

} // namespace niz
