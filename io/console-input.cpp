// Console records read from standard input.
#include "io/console-input.h"

#include <span>

#include "io/console-output.h"
#include "io/error-handoff.h"
#include "io/io-state.h"
#include "io/records.h"

namespace niz {
namespace {

constexpr char endOfFileCharacter{'\x1a'}; // Ctrl-Z

// End of console input: the unit is marked and the read fails.
char endOfInput(Unit& unit) {
  unit.atEndOfFile = true;
  unit.buffer.position = 0;
  unit.buffer.limit = -1;
  raiseError(ErrorId::EndOfFile);
  return '\n'; // only after an earlier report: a line end ends any scan
}

} // namespace

void beginConsoleRead(Unit& unit) {
  writeCarriageControl(unit);
  // subtle: the buffer still holds the record just written, which must never
  // be read as input.
  unit.buffer.position = 0;
  unit.buffer.limit = -1;
}

char fillRecord(Unit& unit) {
  RecordBuffer& buffer{unit.buffer};
  const platform::ReadOutcome got{
      platform::os().readStandardInput(std::span<char>{buffer.storage, buffer.size})};
  if (got.failed) {
    buffer.position = 0;
    buffer.limit = -1;
    raiseError(ErrorId::FileNotOpenForReading);
    return '\n';
  }
  std::size_t count{got.count};
  if (count == 0) {
    return endOfInput(unit);
  }
  if (ioState().inputIsTerminal && count == buffer.size && buffer.storage[count - 1] != '\n') {
    buffer.position = 0;
    buffer.limit = -1;
    raiseError(ErrorId::TerminalBufferOverflow);
    return '\n';
  }
  // Ctrl-Z then Enter ends input at the terminal, whatever came before it.
  if (count >= 3 && buffer.storage[count - 3] == endOfFileCharacter) {
    return endOfInput(unit);
  }
  while (count > 0 && buffer.storage[count - 1] == endOfFileCharacter) {
    --count;
  }
  if (count == 0) {
    return endOfInput(unit);
  }
  buffer.position = 1;
  buffer.limit = static_cast<std::int16_t>(count - 1);
  return buffer.storage[0];
}

void endReadRecord(Unit& unit) {
  if (ioState().inputIsTerminal) {
    if (unit.buffer.position == 0) {
      (void)nextChar(unit);
    }
    unit.buffer.position = 0;
    unit.buffer.limit = -1;
  } else {
    // Redirected input: what follows the line end stays for the next read.
    while (nextChar(unit) != '\n' && !unit.atEndOfFile) {
    }
  }
  unit.lineOpen = false;
}

} // namespace niz
