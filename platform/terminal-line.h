// A typed terminal line as the layer takes it, for every platform whose
// terminal hands over lines ending in a bare line feed.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include "platform/platform.h"

namespace niz::platform {

// A terminal hands over a typed line ending in a bare line feed; the layer
// counts a line end as carriage return and line feed. Rewrites the `count`
// bytes at the start of `line` (whose size is the request's capacity) in
// place and returns the count presented. A line whose CR LF form does not
// fit loses its line feed, so the layer sees an overflowing line.
std::size_t presentTerminalLine(std::span<char> line, std::size_t count);

// Typed bytes that a read of the terminal delivered after its first line
// end. A terminal out of line mode (raw, or -icanon) hands over whatever was
// typed or pasted, several lines at once; the lines after the first are the
// answers to come, and wait here for the next reads, as they would in the
// terminal.
struct TypedAhead {
  std::array<char, 256> bytes; // the bytes kept, oldest first
  std::size_t length;          // how many are kept
};

// Hands over at most into.size() of the bytes kept, oldest first, as a read
// would; returns how many, 0 when nothing is kept.
std::size_t takeTypedAhead(TypedAhead& ahead, std::span<char> into);

// Of the `count` bytes at the start of `delivered`, keeps those after the
// first line end in `ahead`, before what it holds (they were typed first),
// and returns the count up to and with that line end. A request never asks
// for more than `ahead` can keep.
std::size_t keepAfterFirstLine(std::span<const char> delivered, std::size_t count,
                               TypedAhead& ahead);

// The `count` bytes delivered end inside a typed line: the rest of it is
// still waiting, and is dropped at the exit so that nothing run after the
// program reads it.
inline bool endsInsideLine(std::span<const char> delivered, std::size_t count) {
  return count > 0 && delivered[count - 1] != '\n';
}

// What a platform keeps of standard input between its reads, the same on
// every platform whose terminal hands over lines ending in a bare line feed.
struct TerminalInput {
  std::optional<bool> isTerminal; // standard input is a terminal, once asked
  TypedAhead typedAhead;          // lines a read delivered after its first
  bool lineUnfinished;            // the last read took part of a typed line
};

// Whether standard input is a terminal: `ask()` of the system the first
// time, the same answer after it.
template <typename Ask> bool inputIsTerminal(TerminalInput& input, Ask ask) {
  if (!input.isTerminal.has_value()) {
    input.isTerminal = ask();
  }
  return *input.isTerminal;
}

// One line of the terminal: what was typed ahead, or else `read(into)`, the
// system's own read of at most into.size() bytes (a ReadOutcome). In line
// mode every read is one line; otherwise the lines after the first of a
// read are kept for the reads after it. The line is presented as the layer
// takes it, and whether it ended inside a typed line noted.
template <typename Read>
ReadOutcome readTerminalLine(TerminalInput& input, std::span<char> into, Read read) {
  into = into.first(std::min(into.size(), input.typedAhead.bytes.size()));
  std::size_t count{takeTypedAhead(input.typedAhead, into)};
  if (count == 0) {
    const ReadOutcome got{read(into)};
    if (got.failed) {
      return got;
    }
    count = got.count;
  }
  count = keepAfterFirstLine(into, count, input.typedAhead);
  input.lineUnfinished = endsInsideLine(into, count);
  return {presentTerminalLine(into, count), false};
}

} // namespace niz::platform
