// A typed terminal line as the layer takes it, for every platform whose
// terminal hands over lines ending in a bare line feed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/platform.h"

namespace niz::platform {

// What standard input is, asked once.
enum class InputKind : std::uint8_t {
  Stream,        // a file, a pipe or a device other than a terminal
  LineMode,      // a terminal with its line input: one finished line a read
  OutOfLineMode, // a terminal a parent left raw or -icanon: bytes as typed
};

// A terminal hands over a typed line ending in a bare line feed; the layer
// counts a line end as carriage return and line feed. Rewrites the `count`
// bytes at the start of `line` (whose size is the request's capacity) in
// place and returns the count presented. A line whose CR LF form does not
// fit loses its line feed, so the layer sees an overflowing line.
std::size_t presentTerminalLine(std::span<char> line, std::size_t count);

// Whether `byte` ends a typed line. Out of line mode Enter may arrive as a
// carriage return: the terminal turns it into a line feed only with ICRNL,
// and a parent that left it raw has that off.
constexpr bool endsTypedLine(char byte, InputKind kind) {
  return byte == '\n' || (byte == '\r' && kind == InputKind::OutOfLineMode);
}

// What a platform keeps of standard input between its reads.
struct TerminalInput {
  std::optional<InputKind> kind; // what standard input is, once asked
  bool lineUnfinished;           // the last read took part of a typed line
};

// What standard input is: `ask()` of the system the first time, the same
// answer after it.
template <typename Ask> InputKind inputKindOf(TerminalInput& input, Ask ask) {
  if (!input.kind.has_value()) {
    input.kind = ask();
  }
  return *input.kind;
}

// Out of line mode a read hands over whatever was typed, several lines at
// once; the bytes after the line the program needs belong to whoever reads
// the terminal next (the next answer, or the shell after the exit), so the
// line is taken one byte at a time, up to and with its line end, which is
// presented as a line feed.
template <typename Read> ReadOutcome takeLineByBytes(std::span<char> into, Read read) {
  std::size_t count{0};
  while (count < into.size()) {
    const ReadOutcome got{read(into.subspan(count, 1))};
    if (got.failed) {
      return got;
    }
    if (got.count == 0) {
      break;
    }
    if (endsTypedLine(into[count++], InputKind::OutOfLineMode)) {
      into[count - 1] = '\n';
      break;
    }
  }
  return {count, false};
}

// One line of a terminal of `input.kind` (LineMode or OutOfLineMode), read
// with `read(into)`, the system's own read of at most into.size() bytes
// (a ReadOutcome): out of line mode it waits for at least one byte and
// delivers nothing only at the end of input. In line mode every read is one
// line. The line is presented as the layer takes it, and whether it ended
// inside a typed line noted.
template <typename Read>
ReadOutcome readTerminalLine(TerminalInput& input, std::span<char> into, Read read) {
  const ReadOutcome got{input.kind == InputKind::OutOfLineMode ? takeLineByBytes(into, read)
                                                               : read(into)};
  if (got.failed) {
    return got;
  }
  input.lineUnfinished = got.count > 0 && !endsTypedLine(into[got.count - 1], *input.kind);
  return {presentTerminalLine(into, got.count), false};
}

} // namespace niz::platform
