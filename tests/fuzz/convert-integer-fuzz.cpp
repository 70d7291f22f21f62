// Fuzz target: convertInteger on arbitrary text.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "fuzz/fuzz-run.h"
#include "numbers/convert-integer.h"

namespace niz::fuzz {
namespace {

// Each text is converted twice and the two results must match, so state kept between calls would
// show. For any text the error must come from a fixed set, an error goes with value 0, and the
// lowest int32 never appears. A text of only an optional sign and digits is also worked out by
// plainValue, and both must agree in value and error.
bool allowed(ErrorId error) {
  return error == ErrorId::None || error == ErrorId::IntegerOverflow ||
         error == ErrorId::InvalidInteger || error == ErrorId::MultipleRadix ||
         error == ErrorId::IllegalRadix;
}

// A sign and decimal digits only: the value is plain to see.
bool plainDecimal(std::string_view text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    text.remove_prefix(1);
  }
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Needs a text that plainDecimal accepted, as front() on an empty view is undefined.
IntegerConversion plainValue(std::string_view text) {
  const bool negative{text.front() == '-'};
  if (text.front() == '+' || text.front() == '-') {
    text.remove_prefix(1);
  }
  const std::size_t first{text.find_first_not_of('0')};
  // A text of zeros only becomes empty here and keeps magnitude 0; from_chars would fail on it and
  // make it an overflow.
  text = first == std::string_view::npos ? std::string_view{} : text.substr(first);
  std::uint64_t magnitude{0};
  // Digits are counted after the leading zeros are gone, so 00000000000012 is 12. One limit serves
  // both signs: -2147483648 has magnitude 2147483648, above 2147483647, and overflows.
  if (text.size() > 10 ||
      (!text.empty() &&
       std::from_chars(text.data(), text.data() + text.size(), magnitude).ec != std::errc{}) ||
      magnitude > std::numeric_limits<std::int32_t>::max()) {
    return {0, ErrorId::IntegerOverflow};
  }
  const auto value{static_cast<std::int32_t>(magnitude)};
  return {negative ? -value : value, ErrorId::None};
}

} // namespace
} // namespace niz::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace niz;
  using fuzz::require;
  const std::string_view text{fuzz::textOf(data, size)};
  const IntegerConversion got{convertInteger(text)};
  require(fuzz::allowed(got.error), "an error the integer conversion cannot give");
  require(got.error == ErrorId::None || got.value == 0, "a value beside an error");
  require(got.value != std::numeric_limits<std::int32_t>::min(), "-2147483648 is out of range");
  const IntegerConversion again{convertInteger(text)};
  require(again.value == got.value && again.error == got.error, "a second conversion differs");
  if (fuzz::plainDecimal(text)) {
    const IntegerConversion want{fuzz::plainValue(text)};
    require(want.value == got.value && want.error == got.error, "a plain decimal converts wrong");
  }
  return 0;
}
