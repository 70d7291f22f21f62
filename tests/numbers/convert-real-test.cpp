// Tests of the conversion of value texts to 8-byte reals.
#include "numbers/convert-real.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>

namespace niz {
namespace {

struct RealCase {
  std::string_view text; // the value text
  int digitsAfterPoint;  // the digits-after-point argument
  double value;          // the real expected, compared bit for bit
  ErrorId error;         // the error expected
};

constexpr ErrorId ok{ErrorId::None};
constexpr double largest{std::numeric_limits<double>::max()};
constexpr double smallest{std::numeric_limits<double>::denorm_min()};

// text, digits after the point, expected value, expected error
const RealCase realCases[] = {
    {"1e3", 0, 1000.0, ok},
    {"1E3", 0, 1000.0, ok},
    {"1d3", 0, 1000.0, ok},
    {"1D3", 0, 1000.0, ok},
    {"1+3", 0, 1000.0, ok},
    {"1.5e+2", 0, 150.0, ok},
    {"1.5-2", 0, 0.015, ok},
    {"-1.5D-1", 0, -0.15, ok},
    // Rounded twice by the x87 unit of 32-bit x86, to the double above.
    {"55621476215686e21", 0, 55621476215686e21, ok},
    {".5", 0, 0.5, ok},
    {"5.", 0, 5.0, ok},
    {"5", 0, 5.0, ok},
    {"+2.5", 0, 2.5, ok},
    {"-2.5", 0, -2.5, ok},
    {"0.1", 0, 0.1, ok},
    {"1e0003", 0, 1000.0, ok},
    {"000000000000000000000001.5", 0, 1.5, ok},
    // A mantissa without a nonzero digit is +0, whatever sign or exponent.
    {".", 0, 0.0, ok},
    {"E5", 0, 0.0, ok},
    {"e-5", 0, 0.0, ok},
    {"-0", 0, 0.0, ok},
    {"--5", 0, 0.0, ok},
    {"+-5", 0, 0.0, ok},
    {"+", 0, 0.0, ok},
    {"-", 0, 0.0, ok},
    {"", 0, 0.0, ok},
    {"-0.000", 0, 0.0, ok},
    {"-0e999999999999", 0, 0.0, ok},
    // Leftovers and exponents without digits.
    {"1e", 0, 0.0, ErrorId::InvalidReal},
    {"1e+", 0, 0.0, ErrorId::InvalidReal},
    {"1+", 0, 0.0, ErrorId::InvalidReal},
    {"E", 0, 0.0, ErrorId::InvalidReal},
    {"---5", 0, 0.0, ErrorId::InvalidReal},
    {"1.2.3", 0, 0.0, ErrorId::InvalidReal},
    {"0..5", 0, 0.0, ErrorId::InvalidReal},
    {"1e5.5", 0, 0.0, ErrorId::InvalidReal},
    {"1e5e5", 0, 0.0, ErrorId::InvalidReal},
    {"1.5x", 0, 0.0, ErrorId::InvalidReal},
    {"1L", 0, 0.0, ErrorId::InvalidReal},
    {" 1", 0, 0.0, ErrorId::InvalidReal},
    {"1 ", 0, 0.0, ErrorId::InvalidReal},
    {"1.5\xC2", 0, 0.0, ErrorId::InvalidReal},
    // Two points before any digit.
    {"..", 0, 0.0, ErrorId::RealIndefinite},
    {"..5", 0, 0.0, ErrorId::RealIndefinite},
    {"-..5x", 0, 0.0, ErrorId::RealIndefinite},
    // Out of range.
    {"1e309", 0, 0.0, ErrorId::RealOverflow},
    {"-1e309", 0, 0.0, ErrorId::RealOverflow},
    {"1e999999999999999999999999", 0, 0.0, ErrorId::RealOverflow},
    {"1e-400", 0, 0.0, ok},
    {"-1e-400", 0, 0.0, ok},
    {"1e-999999999999999999999999", 0, 0.0, ok},
    {"2e-324", 0, 0.0, ok},
    {"4.9406564584124654e-324", 0, smallest, ok},
    {"1.7976931348623158e308", 0, largest, ok},
    {"17976931348623158e292", 0, largest, ok},
    {"1.79769313486231580e308", 0, largest, ok},
    {"1.7976931348623159e308", 0, 0.0, ErrorId::RealOverflow},
    {"1.79769313486231581e308", 0, 0.0, ErrorId::RealOverflow},
    {"-1.7976931348623159e308", 0, 0.0, ErrorId::RealOverflow},
    // Only 18 significant digits count: the 19th would push these over a rounding boundary.
    {"1.797693134862315809e308", 0, largest, ok},
    {"9007199254740993.0001", 0, 9007199254740992.0, ok},
    {"1152921504606847105", 0, 1152921504606846976.0, ok},
    // Digits beyond the 18th still place the point.
    {"12345678901234567890123", 0, 1.23456789012345678e22, ok},
    {"0.00000000000000000000001234567890123456789", 0, 1.23456789012345678e-23, ok},
    // The digits-after-point argument applies only to a text without a point.
    {"12345", 2, 123.45, ok},
    {"-12345", 2, -123.45, ok},
    {"12", 4, 0.0012, ok},
    {"1.5", 2, 1.5, ok},
    {"1e3", 2, 10.0, ok},
    {"1.e3", 2, 1000.0, ok},
};

std::string describe(double value, ErrorId error) {
  std::ostringstream text{};
  text << std::setprecision(17) << value << " error " << static_cast<int>(error);
  return text.str();
}

void expectConversion(std::string_view text, int digitsAfterPoint, double value, ErrorId error) {
  const RealConversion got{convertReal(text, digitsAfterPoint)};
  const bool sameBits{std::bit_cast<std::uint64_t>(got.value) ==
                      std::bit_cast<std::uint64_t>(value)};
  EXPECT_TRUE(sameBits && got.error == error)
      << "input \"" << text << "\" with " << digitsAfterPoint
      << " digits after the point: expected " << describe(value, error) << ", got "
      << describe(got.value, got.error);
}

TEST(ConvertReal, ConvertsEachText) {
  for (const RealCase& c : realCases) {
    expectConversion(c.text, c.digitsAfterPoint, c.value, c.error);
  }
}

TEST(ConvertReal, RefusesTextsLongerThanAHundredCharacters) {
  const std::string hundredZeros(100, '0');
  const std::string hundredOne{std::string(99, '0') + "1"};
  const std::string longPoints{".." + std::string(99, '5')};
  // text, expected value, expected error
  const struct {
    std::string text;
    double value;
    ErrorId error;
  } cases[] = {
      {hundredZeros, 0.0, ok},
      {hundredOne, 1.0, ok},
      {hundredZeros + "0", 0.0, ErrorId::InvalidReal},
      {hundredOne + "0", 0.0, ErrorId::InvalidReal},
      {longPoints, 0.0, ErrorId::RealIndefinite},
  };
  for (const auto& c : cases) {
    expectConversion(c.text, 0, c.value, c.error);
  }
}

} // namespace
} // namespace niz
