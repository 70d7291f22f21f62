// A report assembled in a fixed area and written in one unchecked request.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/platform.h"

namespace niz {

inline constexpr std::string_view lineEnd{"\r\n"};

class ReportText {
public:
  // Appends `part`; what does not fit the area is dropped.
  void add(std::string_view part);
  // Appends `value` in decimal, with leading zeros up to `digits` digits.
  void addNumber(int value, int digits);
  // Not checked: the run ends the same way whether the report got out.
  void writeTo(platform::Handle handle) const;

private:
  std::array<char, 512> text{}; // the report so far
  std::size_t length{0};        // characters in text
};

} // namespace niz
