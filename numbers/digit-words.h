// Decimal digits four or eight at a time in a word: the plain integer and
// real texts are checked and valued a word at a time, not digit by digit.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace niz {

// Byte i of the words here (bits 8i to 8i+7) holds the character i places
// on from the word's start, so a right-aligned text ends in the top byte.

// `byte` in every byte of a `Word`.
template <typename Word> constexpr Word everyByte(std::uint8_t byte) {
  return static_cast<Word>(static_cast<Word>(~Word{0}) / 255 * byte);
}

// `Word`'s bytes from `at` in that order.
template <typename Word> Word loadWord(const char* at) {
  Word word{};
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&word, at, sizeof word);
  } else {
    for (std::size_t i{sizeof word}; i-- > 0;) {
      word = static_cast<Word>(word << 8 | static_cast<unsigned char>(at[i]));
    }
  }
  return word;
}

// The `count` (1 to sizeof(Word)) characters from `at` as the last bytes of
// a word, "0" before them, so that every count has the weights of a full word.
// subtle: no byte past the text may be read, so the word is made of two
// overlapping half-word reads, or for fewer characters of the first, the
// middle and the last. Always inlined, as readDigitRun.
template <typename Word>
[[gnu::always_inline]] inline Word loadDigitsRight(const char* at, std::size_t count) {
  using Half = std::conditional_t<sizeof(Word) == 8, std::uint32_t, std::uint16_t>;
  constexpr std::size_t size{sizeof(Word)};
  if (count == size) {
    return loadWord<Word>(at); // a full word needs neither a second read nor "0"s
  }
  const auto gap{static_cast<unsigned>(8 * (size - count))}; // bits before the text
  Word word{0};
  if (count >= size / 2) {
    word = static_cast<Word>(Word{loadWord<Half>(at)} << gap |
                             Word{loadWord<Half>(at + count - size / 2)} << (4 * size));
  } else {
    const auto byteAt{
        [at](std::size_t index) { return Word{static_cast<unsigned char>(at[index])}; }};
    word = static_cast<Word>(byteAt(0) << gap | byteAt(count / 2) << (gap + 8 * (count / 2)) |
                             byteAt(count - 1) << (8 * size - 8));
  }
  constexpr Word zeros{everyByte<Word>('0')};
  return static_cast<Word>(word | (zeros ^ static_cast<Word>(zeros << gap)));
}

// The high bit of every byte of `word` that is no digit, or more: zero
// exactly when every byte is "0" to "9".
// subtle: a byte above "9" sets its high bit in word + 0x46, one below "0"
// in word - 0x30, one from 0x80 on in word itself; a carry or borrow into
// the next byte can only come from a byte that has already failed.
template <typename Word> Word strayBits(Word word) {
  const Word above{static_cast<Word>(word + everyByte<Word>(0x46))};
  const Word below{static_cast<Word>(word - everyByte<Word>('0'))};
  return static_cast<Word>((above | below | word) & everyByte<Word>(0x80));
}

// The value of the digits of `word`, its first byte the leading one.
// subtle: multiply-shift steps join neighbours into pairs (one step), pairs
// into fours and, in eight bytes, fours into eight (one step): each product
// lands in its own lane, and the lanes not kept are masked or shifted out.
template <typename Word> Word digitsValue(Word word) {
  Word value{static_cast<Word>(word - everyByte<Word>('0'))};
  value = static_cast<Word>(value * 10 + (value >> 8));
  if constexpr (sizeof(Word) == 4) {
    return static_cast<Word>((value & 0x00FF00FFU) * (1 + (100U << 16)) >> 16);
  } else {
    constexpr Word lanes{0x000000FF000000FFU};
    return ((value & lanes) * (100 + (1000000ULL << 32)) +
            ((value >> 16) & lanes) * (1 + (10000ULL << 32))) >>
           32;
  }
}

// What a run of characters read as decimal digits gave.
struct DigitRun {
  std::uint64_t value;  // the value of the digits, when all are digits
  std::uint64_t strays; // zero when every character of the run is "0" to "9"
};

// The run of `count` (0 to 16) characters from `at`, a word or two at a
// time: four or fewer, the usual part of a field, in the narrower word.
// Always inlined: a call would cost about as much as a short run.
[[gnu::always_inline]] inline DigitRun readDigitRun(const char* at, std::size_t count) {
  if (count == 0) {
    return {0, 0};
  }
  if (count <= 4) {
    const std::uint32_t word{loadDigitsRight<std::uint32_t>(at, count)};
    return {digitsValue(word), strayBits(word)};
  }
  if (count <= 8) {
    const std::uint64_t word{loadDigitsRight<std::uint64_t>(at, count)};
    return {digitsValue(word), strayBits(word)};
  }
  const std::uint64_t high{loadDigitsRight<std::uint64_t>(at, count - 8)};
  const std::uint64_t low{loadWord<std::uint64_t>(at + count - 8)};
  return {digitsValue(high) * 100000000U + digitsValue(low), strayBits(high) | strayBits(low)};
}

} // namespace niz
