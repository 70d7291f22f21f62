// Decimal digits of fixed width, four or two at a time from a table: the
// fields of Iw and Fw.d and the 16-digit form need a known number of digits
// at a known place, leading zeros kept, which std::to_chars does not write.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace niz {

inline constexpr std::string_view digitPairs{"0001020304050607080910111213141516171819"
                                             "2021222324252627282930313233343536373839"
                                             "4041424344454647484950515253545556575859"
                                             "6061626364656667686970717273747576777879"
                                             "8081828384858687888990919293949596979899"};

// 10^0 to 10^19, all of them that 64 bits hold.
inline constexpr std::array<std::uint64_t, 20> decimalPowers{[] {
  std::array<std::uint64_t, 20> powers{1U};
  for (std::size_t index{1}; index < powers.size(); ++index) {
    powers[index] = powers[index - 1] * 10U;
  }
  return powers;
}()};

// Puts the two digits of `pair` (below 100) at `at`.
inline void putPair(char* at, std::size_t pair) {
  std::memcpy(at, digitPairs.data() + 2 * pair, 2);
}

// Every group of four digits, "0000" to "9999": one load and one store
// for four digits of a field.
inline constexpr std::array<std::array<char, 4>, 10000> digitQuads{[] {
  std::array<std::array<char, 4>, 10000> quads{};
  for (std::size_t value{0}; value < quads.size(); ++value) {
    quads[value] = {static_cast<char>('0' + value / 1000),
                    static_cast<char>('0' + value / 100 % 10),
                    static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
  }
  return quads;
}()};

// Puts the four digits of `quad` (below 10^4) at `at`.
inline void putQuad(char* at, std::size_t quad) { std::memcpy(at, digitQuads[quad].data(), 4); }

// Writes the last `count` digits of `value` so that they end just before
// `end`, and returns what is left of the value above them.
template <typename Unsigned>
Unsigned putDigitsBefore(char* end, Unsigned value, std::int32_t count) {
  for (; count >= 4; count -= 4) {
    end -= 4;
    putQuad(end, static_cast<std::size_t>(value % 10000U));
    value /= 10000U;
  }
  for (; count >= 2; count -= 2) {
    end -= 2;
    putPair(end, static_cast<std::size_t>(value % 100U));
    value /= 100U;
  }
  if (count == 1) {
    *--end = static_cast<char>('0' + value % 10U);
    value /= 10U;
  }
  return value;
}

// Writes all the digits of `value` (one for 0) so that they end just
// before `end`, and returns where they begin: a right-justified number
// needs no digit count first.
template <typename Unsigned> char* putAllDigitsBefore(char* end, Unsigned value) {
  while (value >= 10000U) {
    end -= 4;
    putQuad(end, static_cast<std::size_t>(value % 10000U));
    value /= 10000U;
  }
  if (value >= 100U) {
    end -= 2;
    putPair(end, static_cast<std::size_t>(value % 100U));
    value /= 100U;
  }
  if (value >= 10U) {
    end -= 2;
    putPair(end, static_cast<std::size_t>(value));
    return end;
  }
  *--end = static_cast<char>('0' + value);
  return end;
}

// The values of at most `room` digits are those below this: none in no
// room, and every one but the largest from 20 digits on.
constexpr std::uint64_t digitsBelow(std::int32_t room) {
  if (room <= 0) {
    return 0;
  }
  return room >= 20 ? UINT64_MAX : decimalPowers[static_cast<std::size_t>(room)];
}

} // namespace niz
