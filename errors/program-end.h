// The program's own end.
#pragma once

namespace niz {

// Ends an open console line, writes the stop message and exits with status 0.
[[noreturn]] void stopProgram();

} // namespace niz
