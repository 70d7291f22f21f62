// Fuzz target: convertReal on arbitrary text.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz-run.h"
#include "numbers/convert-real.h"
#include "support/real-reference.h"

namespace niz::fuzz {
namespace {

// Checks a conversion in three ways: rules that hold for any text, comparisons with related
// conversions, and a reference value. The rules cover the error set, a zero value beside an error,
// finite values and no negative zero. The related conversions use implied decimals or a leading
// minus. Where asStrtodText can rewrite the text, value bits and error must both match the
// reference; an empty rewrite skips that step.
bool allowed(ErrorId error) {
  return error == ErrorId::None || error == ErrorId::RealIndefinite ||
         error == ErrorId::InvalidReal || error == ErrorId::RealOverflow;
}

// Comparing bits tells 0.0 from -0.0, which == calls equal.
bool same(const RealConversion& one, const RealConversion& other) {
  return one.error == other.error &&
         std::bit_cast<std::uint64_t>(one.value) == std::bit_cast<std::uint64_t>(other.value);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t digitsFrom(std::string_view text, std::size_t at) {
  while (at < text.size() && isDigit(text[at])) {
    ++at;
  }
  return at;
}

// The text in the C library's syntax when it is a plain decimal number of at
// most 18 significant digits and a short exponent; empty otherwise.
std::string asStrtodText(std::string_view text) {
  std::size_t at{0};
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    ++at;
  }
  const std::size_t mantissaStart{at};
  at = digitsFrom(text, at);
  if (at < text.size() && text[at] == '.') {
    at = digitsFrom(text, at + 1);
  }
  const std::string_view mantissa{text.substr(mantissaStart, at - mantissaStart)};
  const std::size_t firstSignificant{mantissa.find_first_of("123456789")};
  const std::size_t point{mantissa.find('.')};
  // Counts digits from the first nonzero one on, trailing zeros included; the point is taken off
  // only when it comes after that digit. 12.50 gives 5 - 0 - 1 = 4, and 0.050 gives 5 - 3 = 2.
  const std::size_t significant{
      firstSignificant == std::string_view::npos
          ? 0
          : mantissa.size() - firstSignificant -
                (point != std::string_view::npos && point > firstSignificant ? 1 : 0)};
  if (mantissa.find_first_of("0123456789") == std::string_view::npos || significant > 18) {
    return {};
  }
  std::string converted{text.substr(0, at)};
  if (at == text.size()) {
    return converted;
  }
  // The exponent letter may be missing or a D, which strtod does not take, so an e is written in
  // its place: 1.5D+3 and 1.5+3 both become 1.5e+3.
  if (text[at] == 'e' || text[at] == 'E' || text[at] == 'd' || text[at] == 'D') {
    ++at;
  }
  converted += 'e';
  const std::size_t exponentStart{at};
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    ++at;
  }
  const std::size_t exponentEnd{digitsFrom(text, at)};
  // Turns away trailing characters, as in 1.5E3x, and an exponent without digits, as in 1.5E.
  if (exponentEnd != text.size() || exponentEnd == at || exponentEnd - at > 5) {
    return {};
  }
  converted += text.substr(exponentStart);
  return converted;
}

} // namespace
} // namespace niz::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace niz;
  using fuzz::require;
  const std::string_view text{fuzz::textOf(data, size)};
  const RealConversion got{convertReal(text, 0)};
  require(fuzz::allowed(got.error), "an error the real conversion cannot give");
  require(got.error == ErrorId::None || got.value == 0.0, "a value beside an error");
  require(std::isfinite(got.value), "a value that is not finite");
  require(!std::signbit(got.value) || got.value != 0.0, "a negative zero");
  if (text.size() > 100) {
    require(got.error == ErrorId::InvalidReal || got.error == ErrorId::RealIndefinite,
            "a text over 100 characters converted");
  }
  // Implied decimals apply only to a text without a point.
  if (text.find('.') != std::string_view::npos) {
    require(fuzz::same(convertReal(text, 4), got), "implied decimals changed a text with a point");
  }
  // A minus sign in front changes the sign of the value only.
  if (!text.empty() && text.size() < 100 && text.front() != '+' && text.front() != '-') {
    // The size test above keeps the text within 100 characters once the minus is added. For a
    // zero, -got.value is -0.0, which == still accepts against 0.0.
    const RealConversion negated{convertReal("-" + std::string{text}, 0)};
    require(negated.error == got.error && negated.value == -got.value,
            "a leading minus did more than change the sign");
  }
  const std::string plain{text.size() <= 100 ? fuzz::asStrtodText(text) : std::string{}};
  if (!plain.empty()) {
    require(fuzz::same(got, testing::referenceConversion(plain)), "differs from strtod");
  }
  return 0;
}
