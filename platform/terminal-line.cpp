// The CR LF form of a typed terminal line.
#include "platform/terminal-line.h"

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

} // namespace niz::platform
