// A typed terminal line as the layer takes it, for every platform whose
// terminal hands over lines ending in a bare line feed.
#pragma once

#include <array>
#include <cstddef>
#include <span>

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

} // namespace niz::platform
