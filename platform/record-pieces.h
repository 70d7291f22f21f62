// Output cut back into the records it was held from, for a stream that
// cannot carry a large write in one piece (a message socket).
//
// Why the platform knows a console record's framing: only its own write
// learns that a piece is too large, in the middle of a write-out, and must
// go on from there at once; handing the bytes back up to the console unit
// to cut would make every write-out ready for a second round that happens
// only on such a socket. The knowledge is one rule, a record's text after
// its line end, written here once.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace niz::platform {

// The length of the first record of `bytes`: a console record goes out as
// its line end followed by its text, so a piece runs from the start up to
// the next line end that is not its own leading one.
inline std::size_t firstRecordLength(std::span<const char> bytes) {
  const std::string_view text{bytes.data(), bytes.size()};
  constexpr std::string_view lineEnd{"\r\n"};
  const std::size_t from{text.starts_with(lineEnd) ? lineEnd.size() : 0};
  const std::size_t next{text.find(lineEnd, from)};
  return next == std::string_view::npos ? text.size() : next;
}

} // namespace niz::platform
