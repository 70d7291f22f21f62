// Starting the program in a child process: pipes, a pseudo-terminal, limits.
#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>

#include "support/program-runner.h"

namespace niz::testing {

inline constexpr int notOpen{-1};

struct Pipe {
  int readEnd;  // the reading descriptor
  int writeEnd; // the writing descriptor
};

// A pipe whose ends close on exec and lie above the standard three.
Pipe makePipe();
void closeIfOpen(int& descriptor);
void makeNonBlocking(int descriptor);

// What the child turns into its standard streams before it starts the program;
// a stream given as notOpen stays closed. The limits come from `limits`.
struct ChildPlan {
  int input;                    // becomes standard input, unless the terminal does
  int output;                   // becomes standard output, unless the terminal does
  int error;                    // becomes standard error
  const char* terminal;         // the pseudo-terminal's slave, or nullptr
  bool inputOnTerminal;         // standard input is the terminal
  bool outputOnTerminal;        // standard output is the terminal
  const char* directory;        // where the program runs
  const ResourceLimits* limits; // the child sets the address space from it
};

// Forks; the child sets up its streams and directory and becomes the
// program. Returns the child's id, or a negative number after a failure.
pid_t startChild(const ChildPlan& plan);

// Lowers a limit of the running child.
void setLimitOf(pid_t child, int resource, std::uint64_t value);

struct Terminal {
  int master;       // the side the test reads and types on
  std::string name; // the slave's path
};

// A new pseudo-terminal, unlocked, in the mode of a user's terminal; the
// master is notOpen when none is had.
Terminal openPseudoTerminal();

} // namespace niz::testing
