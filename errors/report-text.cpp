// Assembling and writing a report.
#include "errors/report-text.h"

#include <charconv>

namespace niz {

// Builds a report in a fixed area without allocating, then sends it in one write. The length never
// exceeds the area's size, so the subtraction for the room left cannot wrap, and a full area takes
// nothing more.
void ReportText::add(std::string_view part) {
  const std::size_t room{text.size() - length};
  const std::size_t taken{part.size() < room ? part.size() : room};
  part.copy(text.data() + length, taken);
  length += taken;
}

void ReportText::addNumber(int value, int digits) {
  // Twelve characters hold any 32-bit int, sign included: -2147483648 takes 11.
  std::array<char, 12> scratch{};
  const char* const end{std::to_chars(scratch.data(), scratch.data() + scratch.size(), value).ptr};
  const auto written{static_cast<std::size_t>(end - scratch.data())};
  // Value 4 with 2 digits gives "04"; a longer number is not cut.
  for (auto pad{static_cast<int>(written)}; pad < digits; ++pad) {
    add("0");
  }
  add({scratch.data(), written});
}

void ReportText::writeTo(platform::Handle handle) const {
  (void)platform::os().write(handle, {text.data(), length});
}

} // namespace niz
