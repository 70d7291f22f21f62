// The fixed area in which a numeric field's text is kept as it is taken.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace niz {

inline constexpr std::int16_t editAreaSize{256};

// A field's text. Characters beyond the area are not stored but still
// counted, up to one past the area, so a text too long for the area is
// measured as too long instead of being cut short unnoticed.
struct EditArea {
  std::array<char, editAreaSize> text; // the characters of the field
  std::int16_t length;                 // characters the text needs; above 256: did not fit
};

constexpr void append(EditArea& area, char character) {
  if (area.length < editAreaSize) [[likely]] {
    area.text[static_cast<std::size_t>(area.length++)] = character;
  } else if (area.length == editAreaSize) {
    ++area.length;
  }
}

constexpr void append(EditArea& area, std::string_view characters) {
  for (const char character : characters) {
    append(area, character);
  }
}

// The characters stored: all of them unless the area overflowed.
constexpr std::string_view keptText(const EditArea& area) {
  const std::int16_t stored{area.length < editAreaSize ? area.length : editAreaSize};
  return {area.text.data(), static_cast<std::size_t>(stored)};
}

} // namespace niz
