// Short runs of a record's characters, asked about and copied a word at a
// time.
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

// Copies `count` characters from `from` to `to` (apart): a run as short as a
// field's is copied in at most two words, the second overlapping the first,
// instead of by a call.
inline void copyRun(const char* from, std::size_t count, char* to) {
  const auto words{[&](auto word) {
    std::memcpy(&word, from, sizeof word);
    auto last{word};
    std::memcpy(&last, from + count - sizeof last, sizeof last);
    std::memcpy(to, &word, sizeof word);
    std::memcpy(to + count - sizeof last, &last, sizeof last);
  }};
  if (count > 16) {
    std::memcpy(to, from, count);
  } else if (count >= 8) {
    words(std::uint64_t{});
  } else if (count >= 4) {
    words(std::uint32_t{});
  } else if (count > 0) {
    // One to three: the first, the middle and the last.
    to[0] = from[0];
    to[count / 2] = from[count / 2];
    to[count - 1] = from[count - 1];
  }
}

} // namespace niz
