// A typed terminal line as the layer takes it, for every platform whose
// terminal hands over lines ending in a bare line feed.
#pragma once

#include <cstddef>
#include <span>

namespace niz::platform {

// A terminal hands over a typed line ending in a bare line feed; the layer
// counts a line end as carriage return and line feed. Rewrites the `count`
// bytes at the start of `line` (whose size is the request's capacity) in
// place and returns the count presented. A line whose CR LF form does not
// fit loses its line feed, so the layer sees an overflowing line.
std::size_t presentTerminalLine(std::span<char> line, std::size_t count);

// The `count` bytes delivered end inside a typed line: the rest of it is
// still waiting, and is dropped at the exit so that nothing run after the
// program reads it.
inline bool endsInsideLine(std::span<const char> delivered, std::size_t count) {
  return count > 0 && delivered[count - 1] != '\n';
}

} // namespace niz::platform
