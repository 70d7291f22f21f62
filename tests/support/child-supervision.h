// Tending a running child: its output, its input, its end within the time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace niz::testing {

// One descriptor whose bytes are collected.
struct Drain {
  int descriptor;                          // non-blocking; notOpen once finished
  std::string* sink;                       // where its bytes go
  bool endsOnlyAfterExit;                  // a terminal master reports EIO while no slave is open
  std::size_t readerLeavesAfter{SIZE_MAX}; // bytes taken before the reading end is closed
  bool tellsNoEnd{false}; // a datagram socket: done once the child has gone and it is empty
  std::size_t readsAtOnce{SIZE_MAX}; // a slow reader: bytes taken each round at most
};

// Feeds the bytes of a redirected standard input through a pipe.
struct Feed {
  int descriptor;         // non-blocking write end; notOpen once all is written
  std::string_view bytes; // what is still to write
  bool keptOpen{false};   // the writer stays until the child has ended, not only its bytes
};

// Types one line at a time into the terminal, each when the child asks.
struct Typist {
  std::vector<std::string> keys; // the bytes of each line, Enter included
  std::size_t next;              // index of the next line to type
  bool typed;                    // keys[next] is typed and not yet taken
  std::uint64_t readsBefore;     // completed reads when keys[next] was typed
};

// Everything the parent tends while the child runs.
struct Supervision {
  pid_t child;                            // the program's process
  std::vector<Drain> drains;              // its outputs
  Feed feed;                              // its redirected input, if any
  Typist typist;                          // its typed input, if any
  int master;                             // terminal to type on, or notOpen
  std::optional<std::uint64_t> openFiles; // descriptor limit still to set
};

// Types `line` into the terminal whose master is `master`, all of it.
void typeLine(int master, std::string_view line);

// Runs until the child has ended and every output is drained, or the time
// is up or the child waits for a line nobody will type (then it is killed
// and the test fails). Returns exitStatus as RunResult holds it.
int superviseUntilEnd(Supervision& run);

} // namespace niz::testing
