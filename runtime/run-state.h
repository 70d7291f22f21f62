// Every process-wide object of a run, listed in one place, and the one reset
// of all of them that tests start each run with.
//
// The objects, each with its owner:
// - the I/O state: the statement in progress, the unit table, the console
//   units, their buffers and name, what output is held back and what a
//   file unit has read ahead (ioState(), units/io-state.h);
// - the bytes of the held output and of the read-ahead, which need no
//   reset: only the bytes that the I/O state counts are ever used
//   (units/held-output.cpp, units/read-ahead.cpp);
// - the units opened by open statements, reached through the unit table, with
//   their names and buffers, from the platform's memory (units/unit.h);
// - the report latch: a report was made this run (errors/error-report.cpp);
// - the exit steps registered at start-up, the closing of all units and the
//   step that writes out held output before a report (errors/exit-path.cpp);
// - the records of a file kept for a signal that ends the process, which
//   the reset releases (platform/kept-records.cpp);
// - the platform in use (platform/platform.cpp);
// - the browser platform's wait area, where the page's loader keeps the
//   module's stack while a read waits: it needs no reset, for the loader
//   writes it before each use (platform/browser-platform.cpp);
// - the step an integer division by zero runs, which start-up gives the
//   platform (platform/platform.cpp);
// - the operating system's platform itself, made on first use and never
//   reset, as it stands for the process: what standard input is (a
//   terminal in or out of line mode), once asked, and whether its last read
//   ended inside a typed line (platform/terminal-line.h, kept by
//   platform/posix-platform.cpp and platform/browser-platform.cpp); a test
//   platform keeps its own.
#pragma once

#include "platform/platform.h"

namespace niz {

// Gives back the units still open through the platform that made them, puts
// every object above back as before start-up, and makes `next` the platform
// in use (nullptr: the operating system).
void resetRun(platform::Platform* next);

} // namespace niz
