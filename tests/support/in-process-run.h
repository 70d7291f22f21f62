// One whole run of the program inside the test process, on the fake
// platform: start-up and the dialogue from given standard-input bytes, with
// everything the run leaves behind observable. Shared by the tests and the
// fuzz targets, so it needs no test framework.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "support/fake-platform.h"

namespace niz::testing {

// How the console is connected.
enum class ConsoleMode : std::uint8_t {
  Terminal,   // standard input and output are terminals: one console unit
  Redirected, // both are redirected: a console unit for each direction
};

// What one run left behind.
struct InProcessRun {
  int status;                               // exit status
  std::string standardOutput;               // every byte written to standard output
  std::string standardError;                // every byte written to standard error
  std::map<std::string, std::string> files; // the files the run made, by name, with their bytes
  bool filesClosed;                         // no file the run made is still open
  std::size_t allocationsLeft;              // blocks of memory not given back
  std::map<std::string, int> fileCloses;    // close calls on each file the run made, by name
};

// The reads a terminal in canonical mode delivers for `typed`: one line per
// read (at most a console record's worth), presented as the platform
// presents a typed line. A last line without a line feed is delivered as it
// stands, as when the end-of-input key ends a half-typed line.
std::deque<std::string> terminalReads(std::string_view typed);

// Gives `fake` the console of `mode`, with `input` as its standard input: on
// a terminal as typed lines, else as a stream.
void scriptConsole(FakePlatform& fake, std::string_view input, ConsoleMode mode);

// Runs start-up and the whole dialogue on a fresh fake platform with `input`
// as standard input, as scriptConsole gives it. `prepare` may script the fake further (refusals,
// limits) before start-up. Every process-wide object is reset before and after; the operating
// system is the platform in use again afterwards.
InProcessRun runInProcess(std::string_view input, ConsoleMode mode,
                          const std::function<void(FakePlatform&)>& prepare = {});

} // namespace niz::testing
