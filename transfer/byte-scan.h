// Short runs of a record's characters, asked about a word at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace niz {

// True when a byte of `text` lies below `limit` (at most 128). Eight bytes
// at a time, four for a shorter run, the last word overlapping those
// before: subtle: (word - limit in every byte) & ~word keeps a byte's high
// bit for some byte below `limit` whenever there is one, and never when
// there is none.
inline bool holdsBelow(std::string_view text, std::uint8_t limit) {
  const auto below{[limit](const char* at, auto word) {
    using Word = decltype(word);
    constexpr Word ones{static_cast<Word>(~Word{0}) / 255};
    std::memcpy(&word, at, sizeof word);
    return ((word - ones * limit) & ~word & (ones * 128)) != 0;
  }};
  const char* const at{text.data()};
  const std::size_t size{text.size()};
  if (size >= 8) {
    std::size_t from{0};
    for (; from + 8 <= size; from += 8) {
      if (below(at + from, std::uint64_t{})) {
        return true;
      }
    }
    return from < size && below(at + size - 8, std::uint64_t{});
  }
  if (size >= 4) {
    return below(at, std::uint32_t{}) || below(at + size - 4, std::uint32_t{});
  }
  // One to three: the first, the middle and the last.
  const auto belowAt{
      [&](std::size_t index) { return static_cast<std::uint8_t>(at[index]) < limit; }};
  return size > 0 && (belowAt(0) || belowAt(size / 2) || belowAt(size - 1));
}

// A line end ends every field and stays in the record for the end-of-record
// step.
constexpr bool isLineEnd(char character) { return character == '\r' || character == '\n'; }

// True when `text` holds a line end; only a run with a byte below 14 is
// looked at byte by byte.
inline bool holdsLineEnd(std::string_view text) {
  if (!holdsBelow(text, '\r' + 1)) {
    return false;
  }
  for (const char character : text) {
    if (isLineEnd(character)) {
      return true;
    }
  }
  return false;
}

} // namespace niz
