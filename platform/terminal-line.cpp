// The CR LF form of a typed terminal line, and the lines typed after it.
#include "platform/terminal-line.h"

#include <algorithm>

namespace niz::platform {

std::size_t presentTerminalLine(std::span<char> line, std::size_t count) {
  if (count == 0 || line[count - 1] != '\n') {
    return count; // a line cut short by the end-of-input key, or too long
  }
  if (count < line.size()) {
    line[count - 1] = '\r';
    line[count] = '\n';
    return count + 1;
  }
  // subtle: CR LF would not fit; presenting the full request without its
  // line feed is exactly the overflowing line that the layer rejects.
  line[count - 1] = '\r';
  return count;
}

std::size_t takeTypedAhead(TypedAhead& ahead, std::span<char> into) {
  const std::size_t count{std::min(ahead.length, into.size())};
  std::copy_n(ahead.bytes.begin(), count, into.begin());
  std::copy(ahead.bytes.begin() + count, ahead.bytes.begin() + ahead.length, ahead.bytes.begin());
  ahead.length -= count;
  return count;
}

std::size_t keepAfterFirstLine(std::span<const char> delivered, std::size_t count,
                               TypedAhead& ahead) {
  const auto lineEnd{std::find(delivered.begin(), delivered.begin() + count, '\n')};
  if (lineEnd == delivered.begin() + count) {
    return count;
  }
  const auto lineLength{static_cast<std::size_t>(lineEnd - delivered.begin()) + 1};
  const std::size_t rest{std::min(count - lineLength, ahead.bytes.size() - ahead.length)};
  std::copy_backward(ahead.bytes.begin(), ahead.bytes.begin() + ahead.length,
                     ahead.bytes.begin() + ahead.length + rest);
  std::copy_n(delivered.begin() + lineLength, rest, ahead.bytes.begin());
  ahead.length += rest;
  return lineLength;
}

} // namespace niz::platform
