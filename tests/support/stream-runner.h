// Runs the built program with standard streams that fail it: closed, full,
// left non-blocking, or read by a reader that goes away.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "support/program-runner.h"

namespace niz::testing {

// Where one standard stream of the program goes.
enum class Stream : std::uint8_t {
  Pipe,                    // a pipe the test feeds or drains
  Closed,                  // not open when the program starts
  NonBlockingPipe,         // standard input: a non-blocking pipe, filled once the program
                           // waits; standard output: one read slowly, a page at a time
  NonBlockingPipeLeftOpen, // the same, its writer open until the program has ended
  FullDevice,              // standard output: /dev/full
  File,                    // standard output: the file outputFile, read back as the output
  DatagramSocket,          // standard output: an AF_UNIX SOCK_DGRAM socket pair, read by messages
  SeqPacketSocket,         // standard output: an AF_UNIX SOCK_SEQPACKET socket pair
  TcpConnection, // standard output: a loopback TCP connection; a reader that leaves resets it
};

struct StreamPlan {
  Stream input;  // standard input
  Stream output; // standard output
  Stream error;  // standard error
  std::optional<std::size_t>
      readerLeavesAfter;            // standard output's reader goes after this many bytes
  std::filesystem::path outputFile; // where Stream::File writes
};

// Runs the program in `workDirectory` with `input` as standard input (when
// it is a pipe) and the streams set up as `plan` says. A closed or full
// stream shows as empty in the result.
RunResult runWithStreams(std::string_view input, const std::filesystem::path& workDirectory,
                         const StreamPlan& plan, const ResourceLimits& limits = {});

// A run on a pseudo-terminal whose input queue holds `typed` before the
// program starts, with what is left in the queue once it has ended.
struct TypedAheadRun {
  RunResult result;       // the screen, standard error and exit status
  std::string leftUnread; // the terminal's input that the program did not take
};

// How the terminal hands typed input over.
enum class LineMode : std::uint8_t {
  Canonical,    // a finished line per read, as a user's terminal
  NonCanonical, // -icanon -echo with VMIN 1: whatever was typed, several lines at once
};

// subtle: the test holds the terminal open itself, so the lines the program
// leaves behind stay queued, as they would for the shell that started it.
TypedAheadRun runWithTypedAhead(std::string_view typed, const std::filesystem::path& workDirectory,
                                LineMode mode = LineMode::Canonical);

} // namespace niz::testing
