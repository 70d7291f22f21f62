// What runs before the program's first statement, and the program's own end.
#pragma once

namespace niz {

// Readies the process through the platform, notes which standard handles
// are terminals, has an integer division by zero reported, creates the
// console units, registers the closing of all units as an exit step and the
// writing out of held output before reports.
void startUp();

// Ends an open console line, writes the stop message and exits with status 0.
[[noreturn]] void stopProgram();

} // namespace niz
