// The console units: records read from standard input and written to
// standard output with carriage control.
#pragma once

namespace niz {

// Resets the I/O state and creates the console: one unit serving both
// directions when standard input and output are terminals, else two.
void createConsoleUnits(bool inputIsTerminal, bool outputIsTerminal);

} // namespace niz
