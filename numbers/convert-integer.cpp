// Integer conversion: plain decimal texts a word at a time; the rest in one or two
// radix passes over the text, then the checks.
#include "numbers/convert-integer.h"

#include <cstddef>

#include "numbers/digit-words.h"

namespace niz {

namespace {

constexpr std::int64_t largestMagnitude{2147483647};

// What one pass took from the text.
struct IntegerPass {
  std::size_t stop;   // index of the first character the pass did not take
  std::int32_t value; // the signed value; 0 without digits or on overflow
  bool overflowed;    // the magnitude went above largestMagnitude
};

bool isWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The value of `c` as a digit in radix 36, or 36 when it is none.
// subtle: bytes outside 7 bits are negative chars and must fall through here.
int digitValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'A' && c <= 'Z') {
    return c - 'A' + 10;
  }
  if (c >= 'a' && c <= 'z') {
    return c - 'a' + 10;
  }
  return 36;
}

bool hasHexPrefix(std::string_view text, std::size_t at) {
  return at + 1 < text.size() && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X');
}

// Takes white space, a sign, "0x" in radix 16, digits below `radix` and a
// lowercase "l" from `from` on, and stops at the first character it cannot take.
IntegerPass scanPass(std::string_view text, std::size_t from, int radix) {
  std::size_t at{from};
  while (at < text.size() && isWhiteSpace(text[at])) {
    ++at;
  }
  bool negative{false};
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  if (radix == 16 && hasHexPrefix(text, at)) {
    at += 2;
  }
  // subtle: stop growing once past the limit, so long digit runs cannot wrap.
  std::int64_t magnitude{0};
  bool overflowed{false};
  while (at < text.size() && digitValue(text[at]) < radix) {
    if (!overflowed) {
      magnitude = magnitude * radix + digitValue(text[at]);
      overflowed = magnitude > largestMagnitude;
    }
    ++at;
  }
  if (at < text.size() && text[at] == 'l') {
    ++at;
  }
  if (overflowed) {
    return IntegerPass{at, 0, true};
  }
  const auto value{static_cast<std::int32_t>(negative ? -magnitude : magnitude)};
  return IntegerPass{at, value, false};
}

bool stopsAtRadixMark(std::string_view text, const IntegerPass& pass) {
  return pass.stop < text.size() && text[pass.stop] == '#';
}

// The overflow and leftover checks shared by both passes.
IntegerConversion finishPass(std::string_view text, const IntegerPass& pass) {
  if (pass.overflowed) {
    return IntegerConversion{0, ErrorId::IntegerOverflow};
  }
  if (pass.stop != text.size()) {
    return IntegerConversion{0, ErrorId::InvalidInteger};
  }
  return IntegerConversion{pass.value, ErrorId::None};
}

// The common text: a sign or none and one to eight decimal digits, which
// cannot pass the limit, read as one word. False, with nothing done, for
// any other text. Always inlined: a call of its own, with the value passed
// back through memory, would cost a third of a plain text.
[[gnu::always_inline]] inline bool convertPlainInteger(std::string_view text, std::int32_t& value) {
  const char* at{text.data()};
  std::size_t count{text.size()};
  bool negative{false};
  if (count != 0 && (*at == '+' || *at == '-')) {
    negative = *at == '-';
    ++at;
    --count;
  }
  if (count == 0 || count > 8) {
    return false;
  }
  const DigitRun run{readDigitRun(at, count)};
  if (run.strays != 0) {
    return false;
  }
  const auto magnitude{static_cast<std::int32_t>(run.value)};
  value = negative ? -magnitude : magnitude;
  return true;
}

} // namespace

IntegerConversion convertInteger(std::string_view text) {
  if (std::int32_t value{0}; convertPlainInteger(text, value)) {
    return IntegerConversion{value, ErrorId::None};
  }
  return convertIntegerByPasses(text);
}

// A decimal pass, and a second one in the radix the first named before a "#".
// Not inlined into convertInteger: its frame would burden every plain text.
[[gnu::noinline]] IntegerConversion convertIntegerByPasses(std::string_view text) {
  const IntegerPass first{scanPass(text, 0, 10)};
  if (first.overflowed || !stopsAtRadixMark(text, first)) {
    return finishPass(text, first);
  }
  // A "#" opening the text means hexadecimal; otherwise the first pass named the radix.
  const std::int32_t radix{first.stop == 0 ? 16 : first.value};
  if (radix < 2 || radix > 36) {
    return IntegerConversion{0, ErrorId::IllegalRadix};
  }
  const IntegerPass second{scanPass(text, first.stop + 1, static_cast<int>(radix))};
  if (second.overflowed) {
    return IntegerConversion{0, ErrorId::IntegerOverflow};
  }
  if (stopsAtRadixMark(text, second)) {
    return IntegerConversion{0, ErrorId::MultipleRadix};
  }
  return finishPass(text, second);
}

} // namespace niz
