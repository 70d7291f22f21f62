// Random texts shaped like the numeric fields a record read back holds, and
// just beyond them, for comparing the conversions' shortcuts with their
// general paths; and storage that holds a text and nothing after it.
#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace niz::testing {

// Bytes that are no digit: those next to the digits, a point, signs,
// exponent letters, white space, a zero byte and bytes from 0x80 on whose
// low bits are those of a digit.
inline constexpr char nearDigitBytes[]{"/:.+-eEdD #\t\0\x80\xB0\xB9\xFF"};
inline constexpr std::string_view nearDigits{nearDigitBytes, sizeof nearDigitBytes - 1};

// A byte that is no digit: one next to the digits, or any from 0x80 on.
inline char strayByte(std::mt19937_64& random) {
  if (random() % 2 == 0) {
    return nearDigits[static_cast<std::size_t>(random() % nearDigits.size())];
  }
  return static_cast<char>(0x80 + random() % 0x80);
}

// A sign or none, leading zeros now and then, 1 to `mostDigits` digits
// (the longest two counts often), a point anywhere or none when `point`,
// and now and then a stray byte put anywhere or in place of a character.
inline std::string fieldText(std::mt19937_64& random, int mostDigits, bool point) {
  std::string text;
  switch (random() % 8) {
  case 0:
  case 1:
    text += '-';
    break;
  case 2:
    text += '+';
    break;
  default:
    break;
  }
  if (random() % 4 == 0) {
    text.append(1 + random() % 4, '0');
  }
  const auto most{static_cast<unsigned>(mostDigits)};
  const auto digits{random() % 4 == 0 ? most - random() % 2 : 1 + random() % most};
  for (std::size_t digit{0}; digit < digits; ++digit) {
    text += static_cast<char>('0' + random() % 10);
  }
  if (point && random() % 4 != 0) {
    const auto at{static_cast<std::ptrdiff_t>(random() % (text.size() + 1))};
    text.insert(text.begin() + at, '.');
  }
  if (random() % 4 == 0) {
    const auto at{static_cast<std::size_t>(random() % (text.size() + 1))};
    if (at < text.size() && random() % 2 == 0) {
      text[at] = strayByte(random);
    } else {
      text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), strayByte(random));
    }
  }
  return text;
}

// A text in storage of exactly its size: a read past its end is caught by
// the address sanitizer, where a std::string has room after its characters.
class ExactText {
public:
  explicit ExactText(std::string_view text) : bytes(text.begin(), text.end()) {}
  std::string_view view() const { return {bytes.data(), bytes.size()}; }

private:
  std::vector<char> bytes;
};

} // namespace niz::testing
