// Conversion of a value text to a 32-bit signed integer, with radix prefixes.
#pragma once

#include <cstdint>
#include <string_view>

#include "errors/error-report.h"

namespace niz {

// What an integer text converted to.
struct IntegerConversion {
  std::int32_t value; // the integer; 0 when error is set
  ErrorId error;      // None, IntegerOverflow, InvalidInteger, MultipleRadix or IllegalRadix
};

// Converts `text` in radix 10, or in the radix written before a "#"
// ("16#FF", "#ff", "2#101"). Leading white space, a sign, "0x" in radix 16
// and a trailing lowercase "l" are taken; anything else left over is
// InvalidInteger. Magnitudes above 2147483647 are IntegerOverflow, so
// -2147483648 is refused too. Keeps no state between calls.
IntegerConversion convertInteger(std::string_view text);

// The same conversion without the shortcut for plain texts such as "-12",
// which must give the same result; kept apart so the shortcut can be checked.
IntegerConversion convertIntegerByPasses(std::string_view text);

} // namespace niz
