// The console units: records read from standard input and written to
// standard output with carriage control.
#pragma once

#include <string_view>

namespace niz {

// Resets the I/O state and creates the console: one unit serving both
// directions when standard input and output are terminals, else two.
void createConsoleUnits(bool inputIsTerminal, bool outputIsTerminal);

// Writes `text` to standard output after every record that the console has
// written, without any check: the stop message and its line end.
void writeConsoleText(std::string_view text);

} // namespace niz
