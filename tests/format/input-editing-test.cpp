// Tests of taking fields from a record: moves, numeric and character fields.
#include "format/input-editing.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "memory-record.h"

namespace niz {
namespace {

struct SkipCase {
  std::string_view record;   // the record's text
  std::int16_t pending;      // characters owed before the field
  std::int16_t recordLength; // characters taken expected
  std::string_view untaken;  // what stays in the record
};

// record text, characters to skip, recordLength, untaken
constexpr SkipCase skipCases[] = {
    {"abcd", 2, 2, "cd"}, {"abcd", 0, 0, "abcd"}, {"a\r\nb", 3, 1, "\r\nb"},
    {"\nb", 2, 0, "\nb"}, {"ab", 4, 4, ""}, // past the text the record gives blanks
};

TEST(SkipPending, SkipsUpToALineEnd) {
  for (const SkipCase& test : skipCases) {
    testing::MemoryRecord record{};
    testing::startReading(record, record.statement, nullptr, test.record);
    record.statement.pendingBlanks = test.pending;
    skipPending(record.statement);
    EXPECT_EQ(record.statement.pendingBlanks, 0) << "[" << test.record << "]";
    EXPECT_EQ(record.statement.recordLength, test.recordLength) << "[" << test.record << "]";
    EXPECT_EQ(testing::untaken(record), test.untaken) << "[" << test.record << "]";
  }
}

struct NumericCase {
  std::string_view record;   // the record's text
  std::int32_t w;            // field width
  std::string_view text;     // field text expected
  std::int16_t recordLength; // characters taken expected
  std::string_view untaken;  // what stays in the record
};

// record text, w, field text, recordLength, untaken
constexpr NumericCase numericCases[] = {
    {"1 2  ", 5, "12", 5, ""},
    {"1\t2", 3, "12", 3, ""},
    {"12,34", 5, "12", 3, "34"},
    {",5", 5, "", 1, "5"},
    {"  7\r\n", 5, "7", 3, "\r\n"},
    {"7\n", 5, "7", 1, "\n"},
    {"\r\n", 5, "", 0, "\r\n"},
    {"     ", 5, "", 5, ""},
    {"00000", 5, "", 5, ""},
    {"-0007", 5, "-0007", 5, ""},
    {"00.50", 5, ".50", 5, ""},
    {"0 0 5", 5, "5", 5, ""},
    {"123456", 5, "12345", 5, "6"},
    {"1.5E+02 ", 8, "1.5E+02", 8, ""},
    {"12", 5, "12", 5, ""}, // past the text the record gives blanks
    {"***************", 15, "***************", 15, ""},
};

TEST(ReadNumericField, KeepsTheCharactersThatCount) {
  for (const NumericCase& test : numericCases) {
    testing::MemoryRecord record{};
    testing::startReading(record, record.statement, nullptr, test.record);
    const EditArea field{readNumericField(record.statement, test.w)};
    EXPECT_EQ(textOf(field), test.text) << "[" << test.record << "] w " << test.w << ": expected ["
                                        << test.text << "] got [" << textOf(field) << "]";
    EXPECT_EQ(record.statement.recordLength, test.recordLength) << "[" << test.record << "]";
    EXPECT_EQ(testing::untaken(record), test.untaken) << "[" << test.record << "]";
  }
}

struct CharacterCase {
  std::string_view record;   // the record's text
  std::int32_t w;            // field width
  std::string_view value;    // the two-character item expected
  std::int16_t recordLength; // characters taken expected
  std::string_view untaken;  // what stays in the record
};

// record text, w, item (length 2), recordLength, untaken
constexpr CharacterCase characterCases[] = {
    {"i=xx", 2, "i=", 2, "xx"},   {" ,", 2, " ,", 2, ""},
    {"aB", 2, "aB", 2, ""},       {"x\r\n", 2, "x ", 1, "\r\n"},
    {"\r\n", 2, "  ", 0, "\r\n"}, {"", 2, "  ", 2, ""}, // past the text the record gives blanks
    {"abc", 3, "ab", 3, ""},      {"ab", 1, "a ", 1, "b"},
};

TEST(ReadCharacterField, TakesCharactersAsTheyAre) {
  for (const CharacterCase& test : characterCases) {
    testing::MemoryRecord record{};
    testing::startReading(record, record.statement, nullptr, test.record);
    std::array<char, 2> variable{'#', '#'};
    readCharacterField(record.statement, into(variable), test.w);
    const std::string_view got{variable.data(), variable.size()};
    EXPECT_EQ(got, test.value) << "[" << test.record << "] w " << test.w << ": expected ["
                               << test.value << "] got [" << got << "]";
    EXPECT_EQ(record.statement.recordLength, test.recordLength) << "[" << test.record << "]";
    EXPECT_EQ(testing::untaken(record), test.untaken) << "[" << test.record << "]";
  }
}

} // namespace
} // namespace niz
