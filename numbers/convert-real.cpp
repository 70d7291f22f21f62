// Real conversion: plain texts straight from their digits; the rest scanned
// into digits and a power of ten, then rounded with from_chars.
#include "numbers/convert-real.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <system_error>

#include "numbers/decimal-digits.h"
#include "numbers/digit-words.h"
#include "platform/real-chars.h"

namespace niz {

namespace {

constexpr std::size_t longestRealText{100};
constexpr int keptDigits{18};
// Far beyond any double in either direction, yet small enough never to wrap.
constexpr std::int64_t powerLimit{99999};

// What the scan of a real text found.
struct RealScan {
  std::array<char, keptDigits> digits; // the first significant digits of the mantissa
  int digitCount;                      // how many of `digits` are filled
  std::int64_t pointShift; // power of ten that puts the point back after the kept digits
  std::int64_t exponent;   // the written exponent, signed and clamped
  bool hasPoint;           // the mantissa has a decimal point
  bool negative;           // the text begins with a minus sign
  std::size_t stop;        // index of the first character not taken
  ErrorId error;           // None, or RealIndefinite for two leading points
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isSign(char c) { return c == '+' || c == '-'; }

bool isExponentLetter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// Keeps a significant digit while there is room; a digit that does not fit
// still moves the point when it stands before it.
void takeDigit(RealScan& scan, char c) {
  const bool significant{scan.digitCount > 0 || c != '0'};
  if (!significant || scan.digitCount < keptDigits) {
    if (significant) {
      scan.digits[static_cast<std::size_t>(scan.digitCount)] = c;
      ++scan.digitCount;
    }
    if (scan.hasPoint) {
      --scan.pointShift;
    }
    return;
  }
  if (!scan.hasPoint) {
    ++scan.pointShift;
  }
}

// Takes digits and at most one point from scan.stop on.
void scanMantissa(std::string_view text, RealScan& scan) {
  bool sawDigit{false};
  for (; scan.stop < text.size(); ++scan.stop) {
    const char c{text[scan.stop]};
    if (c == '.' && !scan.hasPoint) {
      scan.hasPoint = true;
      continue;
    }
    if (c == '.' && !sawDigit) {
      scan.error = ErrorId::RealIndefinite;
      return;
    }
    if (!isDigit(c)) {
      return;
    }
    sawDigit = true;
    takeDigit(scan, c);
  }
}

// Takes an exponent from scan.stop on; one without digits is not taken at
// all, so that its letter or sign is left over.
void scanExponent(std::string_view text, RealScan& scan) {
  std::size_t at{scan.stop};
  if (at < text.size() && isExponentLetter(text[at])) {
    ++at;
  }
  bool negative{false};
  if (at < text.size() && isSign(text[at])) {
    negative = text[at] == '-';
    ++at;
  }
  if (at == scan.stop || at == text.size() || !isDigit(text[at])) {
    return;
  }
  std::int64_t exponent{0};
  for (; at < text.size() && isDigit(text[at]); ++at) {
    // subtle: clamp, so that a long run of exponent digits cannot wrap.
    if (exponent < powerLimit) {
      exponent = exponent * 10 + (text[at] - '0');
    }
  }
  scan.exponent = negative ? -exponent : exponent;
  scan.stop = at;
}

RealScan scanReal(std::string_view text) {
  RealScan scan{{}, 0, 0, 0, false, false, 0, ErrorId::None};
  if (!text.empty() && isSign(text[0])) {
    scan.negative = text[0] == '-';
    scan.stop = 1;
  }
  scanMantissa(text, scan);
  if (scan.error != ErrorId::None) {
    return scan;
  }
  scanExponent(text, scan);
  return scan;
}

// Rounds digits x 10^power to the nearest double.
RealConversion roundToDouble(const RealScan& scan, std::int64_t power) {
  std::array<char, 48> buffer{};
  char* end{buffer.data()};
  if (scan.negative) {
    *end++ = '-';
  }
  for (int i{0}; i < scan.digitCount; ++i) {
    *end++ = scan.digits[static_cast<std::size_t>(i)];
  }
  *end++ = 'e';
  end = std::to_chars(end, buffer.data() + buffer.size(), power).ptr;

  double value{0.0};
  const auto [ptr, ec]{platform::realFromChars(buffer.data(), end, value)};
  if (ec == std::errc{}) {
    return RealConversion{value, ErrorId::None};
  }
  // Out of range either way; the place of the leading digit tells which.
  if (scan.digitCount + power > 0) {
    return RealConversion{0.0, ErrorId::RealOverflow};
  }
  return RealConversion{0.0, ErrorId::None};
}

// subtle: one rounding needs doubles computed as doubles. The x87 unit
// (32-bit x86 without SSE2 math) rounds to 64 bits of significand first and
// to 53 on a store, now and then to the other neighbour; CMakeLists.txt
// builds 32-bit x86 with SSE2 math.
static_assert(FLT_EVAL_METHOD == 0 || FLT_EVAL_METHOD == 1,
              "doubles must be computed as doubles: on 32-bit x86, -msse2 -mfpmath=sse");

// Powers of ten that a double holds exactly.
constexpr std::array<double, 23> exactPowers{1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::size_t plainDigits{15};

// What a plain text converted to.
struct PlainReal {
  double value; // the real, when taken
  bool taken;   // the text was plain: a sign, digits and at most one point
};

// Where the point of `text` (the sign taken off) stands, or nullptr. The
// usual text has it where `digitsAfterPoint` puts it, as when the field
// was written with the same d: one look, and a search only otherwise.
// subtle: a loop rather than memchr: around a call every plain text would
// save and restore registers.
const char* findPoint(const char* at, std::size_t count, int digitsAfterPoint) {
  // subtle: a negative d becomes too large here, and is not looked at.
  const auto expected{static_cast<std::size_t>(digitsAfterPoint)};
  if (expected < count && at[count - 1 - expected] == '.') {
    return at + count - 1 - expected;
  }
  for (const char* c{at}; c != at + count; ++c) {
    if (*c == '.') {
      return c;
    }
  }
  return nullptr;
}

// digits / 10^shift (digits x 10^-shift for a negative shift), rounded
// once: the digits are below 10^16 and the shift at most 22 either way.
PlainReal scaled(std::uint64_t digits, std::int64_t shift, bool negative) {
  if (digits == 0) {
    return {0.0, true}; // no nonzero digit: +0 whatever the sign
  }
  // subtle: through a signed integer, which converts in one instruction.
  const auto magnitude{static_cast<double>(static_cast<std::int64_t>(digits))};
  const double value{shift >= 0 ? magnitude / exactPowers[static_cast<std::size_t>(shift)]
                                : magnitude * exactPowers[static_cast<std::size_t>(-shift)]};
  return {negative ? -value : value, true};
}

// A text of a sign, at most 15 digits and at most one point, whose power
// of ten is at most 22 either way: both the digits and the power are exact
// doubles, so one multiplication or division rounds once, to the same
// double as from_chars. Anything else is not taken.
// subtle: this reads the text a second way beside scanReal on purpose, as
// every record read back takes one: the digits before and after the point
// are read as two runs, a word or two at a time. Texts it does not take
// (leading zeros past fifteen digits among them), and its agreement with
// the scan, are checked against convertRealByScan.
PlainReal convertPlainReal(std::string_view text, int digitsAfterPoint) {
  const char* at{text.data()};
  std::size_t count{text.size()};
  bool negative{false};
  if (count != 0 && isSign(*at)) {
    negative = *at == '-';
    ++at;
    --count;
  }
  if (count == 0) {
    return {0.0, false};
  }
  const char* const point{findPoint(at, count, digitsAfterPoint)};
  if (point == nullptr) {
    // subtle: widened first, so that no digitsAfterPoint can overflow here.
    const std::int64_t shift{digitsAfterPoint};
    const auto largest{static_cast<std::int64_t>(exactPowers.size()) - 1};
    if (count > plainDigits || shift < -largest || shift > largest) {
      return {0.0, false};
    }
    const DigitRun run{readDigitRun(at, count)};
    if (run.strays != 0) {
      return {0.0, false};
    }
    return scaled(run.value, shift, negative);
  }
  // A lone point has no digit; with a point the power is at most 15.
  const auto before{static_cast<std::size_t>(point - at)};
  const std::size_t after{count - before - 1};
  if (count == 1 || count > plainDigits + 1) {
    return {0.0, false};
  }
  const DigitRun whole{readDigitRun(at, before)};
  const DigitRun fraction{readDigitRun(point + 1, after)};
  if ((whole.strays | fraction.strays) != 0) {
    return {0.0, false};
  }
  return scaled(whole.value * decimalPowers[after] + fraction.value,
                static_cast<std::int64_t>(after), negative);
}

} // namespace

RealConversion convertReal(std::string_view text, int digitsAfterPoint) {
  if (const PlainReal plain{convertPlainReal(text, digitsAfterPoint)}; plain.taken) {
    return RealConversion{plain.value, ErrorId::None};
  }
  return convertRealByScan(text, digitsAfterPoint);
}

// Not inlined into convertReal: its frame would burden every plain text.
[[gnu::noinline]] RealConversion convertRealByScan(std::string_view text, int digitsAfterPoint) {
  const RealScan scan{scanReal(text)};
  if (scan.error != ErrorId::None) {
    return RealConversion{0.0, scan.error};
  }
  if (text.size() > longestRealText || scan.stop != text.size()) {
    return RealConversion{0.0, ErrorId::InvalidReal};
  }
  if (scan.digitCount == 0) {
    return RealConversion{0.0, ErrorId::None};
  }
  const std::int64_t impliedPoint{scan.hasPoint ? 0 : digitsAfterPoint};
  const std::int64_t power{
      std::clamp(scan.pointShift + scan.exponent - impliedPoint, -powerLimit, powerLimit)};
  return roundToDouble(scan, power);
}

} // namespace niz
