// Conversion of a value text to an 8-byte real.
#pragma once

#include <string_view>

#include "errors/error-report.h"

namespace niz {

// What a real text converted to.
struct RealConversion {
  double value;  // the real; 0 when error is set
  ErrorId error; // None, RealIndefinite, InvalidReal or RealOverflow
};

// Converts `text`: a sign, a mantissa with at most one point, and an exponent
// led by E, D or a bare sign ("1.5-3" is 1.5E-3). The first 18 significant
// digits count. A text without a point is divided by 10^digitsAfterPoint.
// A mantissa with no nonzero digit is +0. Two leading points are
// RealIndefinite; more than 100 characters or anything left over is
// InvalidReal; a value rounding past the largest double is RealOverflow;
// values too small for a double become 0. Keeps no state between calls.
RealConversion convertReal(std::string_view text, int digitsAfterPoint);

// The same conversion without the shortcut for plain texts such as "-12.5",
// which must give the same bits; kept apart so the shortcut can be checked.
// The shortcut reads a plain text's digits a word at a time rather than
// through the scan: an F15.4 field read back takes about 101 instructions,
// against 163 digit by digit (callgrind, a 9999-record read-back).
RealConversion convertRealByScan(std::string_view text, int digitsAfterPoint);

} // namespace niz
