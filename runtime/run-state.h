// Every process-wide object of a run, listed in one place, and the one reset
// of all of them that tests start each run with.
//
// The objects, each with its owner:
// - the I/O state: the statement in progress, the unit table, the console
//   units, their buffers and name, whether standard input is a terminal,
//   what output is held back and what a file unit has read ahead
//   (ioState(), io/io-state.h);
// - the areas of the held output and of the read-ahead, which need no reset:
//   only the bytes that the I/O state counts are ever used
//   (io/held-output.cpp, io/read-ahead.cpp);
// - the units opened by open statements, held through the unit table, with
//   their names and buffers, from the platform's memory (io/unit.h);
// - the report latch, and the step that runs before a report: a report was
//   made this run (errors/error-report.h);
// - the exit steps registered at start-up (errors/exit-path.h);
// - the platform in use (platform/platform.h).
#pragma once

#include "platform/platform.h"

namespace niz {

// Gives back the units still open through the platform that made them, puts
// every object above back as before start-up, and makes `next` the platform
// in use (nullptr: the operating system).
void resetRun(platform::Platform* next);

} // namespace niz
