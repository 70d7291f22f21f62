// Tests of the conversion of value texts to 32-bit integers.
#include "numbers/convert-integer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "support/field-texts.h"

namespace niz {
namespace {

// Checks convertInteger by value and error code together, in three ways: a table of chosen texts,
// random decimal texts whose expected result is worked out with std::stoll, and a view that stops
// short of the characters behind it. The calls are independent of one another, so rows can be
// added or reordered freely.
struct IntegerCase {
  std::string_view text; // the value text
  // Rows with an error expect 0, but 0 is also a proper result for "-", "" and "10#", so the value
  // alone does not show whether a conversion worked. For a radix example, "36#zz" is 35 * 36 + 35
  // = 1295.
  std::int32_t value;    // the integer expected
  // Where a text has several faults, the row fixes which one wins: "99999999999x" is an overflow,
  // not an invalid integer, and "1#0#1" is an illegal radix, not a multiple one.
  ErrorId error;         // the error expected
};

constexpr ErrorId ok{ErrorId::None};

// text, expected value, expected error
constexpr IntegerCase integerCases[] = {
    {"5", 5, ok},
    {"+5", 5, ok},
    {"-5", -5, ok},
    {"5l", 5, ok},
    {"007", 7, ok},
    {" \t\n\v\f\r+5", 5, ok},
    {"+5 ", 0, ErrorId::InvalidInteger},
    {"- 5", 0, ErrorId::InvalidInteger},
    {"1.5", 0, ErrorId::InvalidInteger},
    {"1e3", 0, ErrorId::InvalidInteger},
    {"12abc", 0, ErrorId::InvalidInteger},
    {"abc", 0, ErrorId::InvalidInteger},
    {"5L", 0, ErrorId::InvalidInteger},
    {"5ll", 0, ErrorId::InvalidInteger},
    {"0xff", 0, ErrorId::InvalidInteger},
    {"--5", 0, ErrorId::InvalidInteger},
    {"-", 0, ok},
    {"+", 0, ok},
    {"", 0, ok},
    {"+0", 0, ok},
    {"-0", 0, ok},
    {"999999999", 999999999, ok},
    {"-999999999", -999999999, ok},
    {"+000000001", 1, ok},
    {"1000000000", 1000000000, ok},
    {"9999999999", 0, ErrorId::IntegerOverflow},
    {"12#", 0, ok},
    {"2147483647", 2147483647, ok},
    {"-2147483647", -2147483647, ok},
    {"0000000000002147483647", 2147483647, ok},
    {"2147483648", 0, ErrorId::IntegerOverflow},
    {"-2147483648", 0, ErrorId::IntegerOverflow},
    {"99999999999999999999999999999999999999999", 0, ErrorId::IntegerOverflow},
    {"99999999999x", 0, ErrorId::IntegerOverflow},
    {"16#FF", 255, ok},
    {"#ff", 255, ok},
    {"16#0xff", 255, ok},
    {"16#0XFF", 255, ok},
    {"+16#FF", 255, ok},
    {"16#-FF", -255, ok},
    {"16# FF", 255, ok},
    {"16#FFl", 255, ok},
    {"2#101", 5, ok},
    {"36#zz", 1295, ok},
    {"8#777", 511, ok},
    {"10#", 0, ok},
    {"#", 0, ok},
    {"#0x", 0, ok},
    {"16#7FFFFFFF", 2147483647, ok},
    {"16#80000000", 0, ErrorId::IntegerOverflow},
    {"16#-80000000", 0, ErrorId::IntegerOverflow},
    {"2#102", 0, ErrorId::InvalidInteger},
    {"8#9", 0, ErrorId::InvalidInteger},
    {"10#0x5", 0, ErrorId::InvalidInteger},
    {"16#FF.", 0, ErrorId::InvalidInteger},
    {"1#0", 0, ErrorId::IllegalRadix},
    {"37#1", 0, ErrorId::IllegalRadix},
    {"-16#FF", 0, ErrorId::IllegalRadix},
    {"0#1", 0, ErrorId::IllegalRadix},
    {" #ff", 0, ErrorId::IllegalRadix},
    {"+#ff", 0, ErrorId::IllegalRadix},
    {"1#0#1", 0, ErrorId::IllegalRadix},
    {"16#1#2", 0, ErrorId::MultipleRadix},
    {"##", 0, ErrorId::MultipleRadix},
    {"99999999999#1", 0, ErrorId::IntegerOverflow},
    {"16#FFFFFFFFFF#1", 0, ErrorId::IntegerOverflow},
    // Bytes outside 7 bits are neither white space nor digits.
    {"\xA0"
     "5",
     0, ErrorId::InvalidInteger},
    {"\x85"
     "5",
     0, ErrorId::InvalidInteger},
    {"5\xC3\xA9", 0, ErrorId::InvalidInteger},
    {"36#\xE1", 0, ErrorId::InvalidInteger},
};

std::string describe(std::int32_t value, ErrorId error) {
  return std::to_string(value) + " error " + std::to_string(static_cast<int>(error));
}

TEST(ConvertInteger, ConvertsEachText) {
  for (const IntegerCase& c : integerCases) {
    const IntegerConversion got{convertInteger(c.text)};
    // One expectation covers both parts, so a bad row gives a single message showing the whole
    // pair.
    EXPECT_TRUE(got.value == c.value && got.error == c.error)
        << "input \"" << c.text << "\": expected " << describe(c.value, c.error) << ", got "
        << describe(got.value, got.error);
  }
}

// Decimal texts of every length around the limit, with and without a sign
// and leading zeros, against the value of their digits.
TEST(ConvertInteger, DecimalTextsGiveTheirValue) {
  // The fixed seed lets a failing text turn up again when the same build is rerun.
  std::mt19937_64 random{20261216};
  long mismatches{0};
  for (int round{0}; round < 200000; ++round) {
    std::string text{round % 3 == 0 ? "" : (round % 3 == 1 ? "-" : "+")};
    // One to twelve digits fall on both sides of the limit, which has ten.
    const auto digits{static_cast<int>(1 + random() % 12)};
    for (int digit{0}; digit < digits; ++digit) {
      // About one digit in four is forced to 0, which makes leading zeros common, so long texts
      // with small values occur too.
      text += static_cast<char>('0' + random() % (random() % 4 == 0 ? 1 : 10));
    }
    // The sign is cut off first, and twelve digits at most cannot overflow long long, so stoll
    // does not throw here.
    const long long magnitude{std::stoll(text.substr(text[0] == '-' || text[0] == '+' ? 1 : 0))};
    const IntegerConversion got{convertInteger(text)};
    // The limit applies to the magnitude, so -2147483648 counts as not fitting, just as in the
    // table.
    const bool fits{magnitude <= 2147483647};
    const std::int32_t expected{
        fits ? static_cast<std::int32_t>(text[0] == '-' ? -magnitude : magnitude) : 0};
    const ErrorId error{fits ? ok : ErrorId::IntegerOverflow};
    // The counter moves only on a mismatch, because && skips it otherwise. Ten are printed, and
    // the rest still count towards the check after the loop.
    if ((got.value != expected || got.error != error) && ++mismatches <= 10) {
      ADD_FAILURE() << "input \"" << text << "\": expected " << describe(expected, error)
                    << ", got " << describe(got.value, got.error);
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// Fields as a record read back holds them and just beyond (up to ten
// digits, stray bytes anywhere) against the passes without the shortcut,
// each read from storage of exactly its size.
TEST(ConvertInteger, RandomFieldTextsGiveTheResultOfThePasses) {
  std::mt19937_64 random{20270102};
  long mismatches{0};
  constexpr long texts{4000000};
  for (long round{0}; round < texts; ++round) {
    const testing::ExactText text{testing::fieldText(random, 10, false)};
    const IntegerConversion got{convertInteger(text.view())};
    const IntegerConversion expected{convertIntegerByPasses(text.view())};
    if ((got.value != expected.value || got.error != expected.error) && ++mismatches <= 10) {
      ADD_FAILURE() << "input \"" << text.view() << "\": the passes give "
                    << describe(expected.value, expected.error) << ", got "
                    << describe(got.value, got.error);
    }
  }
  EXPECT_EQ(mismatches, 0) << "of " << texts << " texts";
}

TEST(ConvertInteger, StopsAtTheGivenLength) {
  // The text is the characters handed over, not up to a terminator.
  const std::string_view text{"12#34", 2};
  const IntegerConversion got{convertInteger(text)};
  EXPECT_EQ(got.value, 12);
  EXPECT_EQ(got.error, ErrorId::None);
}

} // namespace
} // namespace niz
