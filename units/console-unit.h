// The console units: records read from standard input and written to
// standard output with carriage control.
#pragma once

#include <string_view>

#include "units/io-state.h"

namespace niz {

// Creates the console in a fresh I/O state: one unit serving both
// directions when standard input and output are terminals, else two.
void createConsoleUnits(bool inputIsTerminal, bool outputIsTerminal);

// The console unit that serves a statement of `kind`: the writing one for a
// write when the console has two; nullptr before the console is created.
Unit* consoleUnitFor(StatementKind kind);

// Writes `text` to standard output after every record that the console has
// written, without any check: the stop message and its line end.
void writeConsoleText(std::string_view text);

// The stop message `message` after an open line's end, as writeConsoleText.
void writeStopMessage(std::string_view message);

} // namespace niz
