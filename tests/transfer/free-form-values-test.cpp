// Free-form reads of typed answers: values, separators, repeats, nulls and
// the errors of the values themselves.
#include "transfer/free-form-reader.h"

#include "transfer/free-form-reader-fixture.h"

namespace niz {
namespace {

// One row of the single-integer test. Magnitude 2147483648 is rejected with either sign, although
// -2147483648 would fit std::int32_t.
struct IntegerCase {
  // Several entries make the read go on past blank lines: "" then "5" still gives 5.
  Lines typed;             // lines typed at the terminal
  // `unchanged` where nothing may be stored. A repeat only has to cover n: "3*7" stores 7 and its
  // other two values go unused. A radix comes before the mark, so "16#FF" is 15 * 16 + 15 = 255.
  std::int32_t value;      // n afterwards
  // Tells a null from a failure, since both leave n alone: "''" expects noReport, "1.5" expects
  // invalidInteger.
  std::string_view report; // what standard error holds afterwards
};

// typed lines, n afterwards, report
const IntegerCase integerCases[] = {
    {{"", "5"}, 5, noReport},
    {{"   ", "\t", "5"}, 5, noReport},
    {{"5"}, 5, noReport},
    {{"  +5  "}, 5, noReport},
    {{"5 6"}, 5, noReport},
    {{"5,6"}, 5, noReport},
    {{"5/"}, 5, noReport},
    {{"3*7"}, 7, noReport},
    {{"''"}, unchanged, noReport},
    {{"'5'"}, unchanged, invalidListNumber},
    {{"(5)"}, unchanged, invalidListNumber},
    {{"*5"}, unchanged, repeatNotPositive},
    {{"0*5"}, unchanged, repeatNotPositive},
    {{"2*3*4"}, unchanged, multipleRepeat},
    {{"2.5*3"}, unchanged, invalidInteger},
    {{"1.5"}, unchanged, invalidInteger},
    {{"1e3"}, unchanged, invalidInteger},
    {{"12abc"}, unchanged, invalidInteger},
    {{"abc"}, unchanged, invalidInteger},
    {{"5L"}, unchanged, invalidInteger},
    {{"5l"}, 5, noReport},
    {{"-"}, 0, noReport},
    {{"+"}, 0, noReport},
    {{"2147483647"}, 2147483647, noReport},
    {{"2147483648"}, unchanged, integerOverflow},
    {{"-2147483648"}, unchanged, integerOverflow},
    {{"16#FF"}, 255, noReport},
    {{"#ff"}, 255, noReport},
    {{"16#0xff"}, 255, noReport},
    {{"+16#FF"}, 255, noReport},
    {{"16#-FF"}, -255, noReport},
    {{"10#"}, 0, noReport},
    {{"1#0"}, unchanged, illegalRadix},
    {{"37#1"}, unchanged, illegalRadix},
    {{"-16#FF"}, unchanged, illegalRadix},
    {{"16#1#2"}, unchanged, multipleRadix},
    {{"\x1a"}, unchanged, endOfFile},
    {{"12\x1a"}, unchanged, endOfFile},
};

TEST_F(FreeFormReaderTest, ReadsAnIntegerAnswer) {
  for (const IntegerCase& row : integerCases) {
    restart(true, true, typed(row.typed));
    const std::string input{shown(fake.input)};
    // Starts at the sentinel, so a row that expects `unchanged` fails if the read stores anything,
    // even 0 as "-" does.
    std::int32_t n{unchanged};
    const std::optional<int> status{read({into(n)})};
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch.
    EXPECT_EQ(n, row.value) << "input " << input << ": expected n " << row.value << ", got " << n;
    expectReport(input, status, row.report);
  }
}

// Two variables show how separators, nulls and repeats pass from one value to the next, which a
// single variable cannot.
struct RealCase {
  Lines typed;             // lines typed at the terminal
  // Stored before k is read, so "1 1e309" leaves 1.0 here though the statement then fails. An
  // exponent needs no letter: "1.5-2" is 1.5 * 10^-2 = 0.015.
  double b;                // b afterwards
  // In "1,,2" the empty place between the commas is k's value, a null, and the 2 is never reached.
  // In "2* 7" the two nulls use up both variables before the 7.
  double k;                // k afterwards
  std::string_view report; // what standard error holds afterwards
};

// Must not be a NaN: the rows are checked with ==, which a NaN never satisfies.
constexpr double same{unchangedReal};

// typed lines, b afterwards, k afterwards, report
const RealCase realCases[] = {
    {{"1 2"}, 1.0, 2.0, noReport},
    {{"1,2"}, 1.0, 2.0, noReport},
    {{"1 , 2"}, 1.0, 2.0, noReport},
    {{"1", "2"}, 1.0, 2.0, noReport},
    {{"", "  ", "1 2"}, 1.0, 2.0, noReport},
    {{"1", ",2"}, 1.0, 2.0, noReport},
    {{"1,", "2"}, 1.0, 2.0, noReport},
    {{"1,,2"}, 1.0, same, noReport},
    {{",2"}, same, 2.0, noReport},
    {{"1/"}, 1.0, same, noReport},
    {{"2*3.5"}, 3.5, 3.5, noReport},
    {{"3*7"}, 7.0, 7.0, noReport},
    {{"2*"}, same, same, noReport},
    {{"2*,"}, same, same, noReport},
    {{"2* 7"}, same, same, noReport},
    {{"1e3 7"}, 1000.0, 7.0, noReport},
    {{"1E3 7"}, 1000.0, 7.0, noReport},
    {{"1d3 7"}, 1000.0, 7.0, noReport},
    {{"1+3 7"}, 1000.0, 7.0, noReport},
    {{"1.5-2 7"}, 0.015, 7.0, noReport},
    {{".5 7"}, 0.5, 7.0, noReport},
    {{"5. 7"}, 5.0, 7.0, noReport},
    {{"5 7"}, 5.0, 7.0, noReport},
    {{". 7"}, 0.0, 7.0, noReport},
    {{"E5 7"}, 0.0, 7.0, noReport},
    {{"1e-400 7"}, 0.0, 7.0, noReport},
    {{"1e 7"}, same, same, invalidReal},
    {{"1.2.3 7"}, same, same, invalidReal},
    {{".. 7"}, same, same, realIndefinite},
    {{"1e309 7"}, same, same, realOverflow},
    {{std::string(101, '0') + " 7"}, same, same, invalidReal},
    {{"1 1e309"}, 1.0, same, realOverflow},
};

TEST_F(FreeFormReaderTest, ReadsTwoRealAnswers) {
  for (const RealCase& row : realCases) {
    restart(true, true, typed(row.typed));
    const std::string input{shown(fake.input)};
    double b{unchangedReal};
    double k{unchangedReal};
    // Both items go in one statement, so that a repeat such as "2*3.5" can fill b and k from one
    // typed value.
    const std::optional<int> status{read({into(b), into(k)})};
    // Compared exactly, with no tolerance, so the conversion must give the very double the literal
    // in the row gives.
    EXPECT_EQ(b, row.b) << "input " << input << ": expected b " << row.b << ", got " << b;
    EXPECT_EQ(k, row.k) << "input " << input << ": expected k " << row.k << ", got " << k;
    expectReport(input, status, row.report);
  }
}

// Has no report field because each row is expected to read without an error.
struct CharacterCase {
  Lines typed;            // lines typed at the terminal
  // Must be exactly six characters long, blanks included: "abcd" is padded to "abcd  ", "abcdefgh"
  // is cut to "abcdef".
  std::string_view value; // the six characters afterwards
};

// typed lines, the variable afterwards
const CharacterCase characterCases[] = {
    {{"'ab", "cd'"}, "abcd  "}, {{"'it''s'"}, "it's  "}, {{"'a b,c/'"}, "a b,c/"},
    {{"abcdefgh"}, "abcdef"},   {{"(a,b)"}, "a,b   "},   {{"''"}, "xxxxxx"},
};

TEST_F(FreeFormReaderTest, ReadsACharacterVariable) {
  for (const CharacterCase& row : characterCases) {
    restart(true, true, typed(row.typed));
    const std::string input{shown(fake.input)};
    // Filled with a character other than a blank, so that the null "''" leaving it alone differs
    // from a value padded with blanks.
    std::array<char, 6> text{'x', 'x', 'x', 'x', 'x', 'x'};
    const std::optional<int> status{read({into(text)})};
    // The length comes from the array, as nothing ends the text with a zero byte.
    const std::string_view got{text.data(), text.size()};
    EXPECT_EQ(got, row.value) << "input " << input << ": expected [" << row.value << "], got ["
                              << got << "]";
    expectReport(input, status, noReport);
  }
}

} // namespace
} // namespace niz
