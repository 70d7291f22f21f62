// What runs before the program's first statement, and the program's own end.
#pragma once

namespace niz {

// Readies the process, its reports and exit, and the console units.
void startUp();

// Ends an open console line, writes the stop message and exits with status 0.
[[noreturn]] void stopProgram();

} // namespace niz
