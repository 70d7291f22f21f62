// Tests of formatted reading: fields taken from a record, values stored,
// batches, failures.
#include "transfer/formatted-input.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/program-formats.h"
#include "errors/error-report.h"
#include "support/fresh-run.h"
#include "support/memory-record.h"
#include "transfer/format-walk.h"
#include "units/io-state.h"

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
    EXPECT_EQ(keptText(field), test.text)
        << "[" << test.record << "] w " << test.w << ": expected [" << test.text << "] got ["
        << keptText(field) << "]";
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

constexpr EditItem twoIntegerItems[] = {editI(5), editI(5), endOfList()};
static_assert(wellFormed(twoIntegerItems));
constexpr FormatList twoIntegers{twoIntegerItems};

// The statement is the process-wide one, so that a failure is reported
// against it as in a run.
class FormattedInput : public testing::FreshRun {
protected:
  IoStatement& start(const FormatList& list, std::string_view text) {
    IoStatement& statement{ioState().statement};
    testing::startReading(record, statement, &list, text);
    return statement;
  }

  testing::MemoryRecord record{};
};

// A record of the system's file as written with the listing format.
const std::string systemRecord{"        i=    1         d=         1.5000" + std::string(39, ' ') +
                               "\r\n"};

TEST_F(FormattedInput, SystemRecord) {
  IoStatement& statement{start(ReadBackFormat, systemRecord)};
  std::array<char, 2> first{};
  std::array<char, 2> second{};
  std::int32_t index{-1};
  double value{-1.0};
  readFormattedItems(statement, std::array{into(first), into(index), into(second), into(value)});
  finishFormat(statement);
  EXPECT_EQ(std::string_view(first.data(), 2), "i=");
  EXPECT_EQ(index, 1);
  EXPECT_EQ(std::string_view(second.data(), 2), "d=");
  EXPECT_EQ(value, 1.5);
  EXPECT_EQ(statement.recordLength, 41);
  EXPECT_EQ(testing::untaken(record), std::string(39, ' ') + "\r\n");
}

TEST_F(FormattedInput, ABatchGoesOnInTheSameRecord) {
  IoStatement& statement{start(ReadBackFormat, systemRecord)};
  std::array<char, 2> first{};
  std::array<char, 2> second{};
  std::int32_t index{-1};
  std::array<double, 3> values{};
  readFormattedItems(statement, std::array{into(first), into(index)});
  ASSERT_EQ(index, 1);
  readFormattedItems(statement,
                     std::array{into(second), into(values[static_cast<std::size_t>(index)])});
  EXPECT_EQ(values[1], 1.5);
  EXPECT_EQ(values[0], 0.0);
}

struct IntegerCase {
  std::string_view record; // the record's text
  std::int32_t first;      // value of the first I5 field
  std::int32_t second;     // value of the second I5 field
};

// record text, first I5, second I5
const IntegerCase integerCases[] = {
    {"1 2  00003", 12, 3}, {"12,34", 12, 34},     {"  7\r\n", 7, 0},     {"\r\n", 0, 0},
    {"          ", 0, 0},  {"-0007    5", -7, 5}, {"+0012    0", 12, 0},
};

TEST_F(FormattedInput, IntegerFields) {
  for (const IntegerCase& test : integerCases) {
    IoStatement& statement{start(twoIntegers, test.record)};
    std::int32_t first{-1};
    std::int32_t second{-1};
    readFormattedItems(statement, std::array{into(first), into(second)});
    EXPECT_EQ(first, test.first) << "[" << test.record << "]";
    EXPECT_EQ(second, test.second) << "[" << test.record << "]";
  }
}

struct RealCase {
  std::string_view record; // the record's text
  std::int32_t w;          // field width
  std::int32_t d;          // digits after the point
  double value;            // value expected
};

// record text, w, d, value
const RealCase realCases[] = {
    {"00.50", 5, 2, 0.5},      {"12345   ", 8, 2, 123.45},    {"1.5     ", 8, 2, 1.5},
    {"1.5E+02 ", 8, 2, 150.0}, {"1.5+02  ", 8, 2, 150.0},     {"1.5D2   ", 8, 2, 150.0},
    {"1.5D2   ", 8, 5, 150.0}, {"     .3333", 10, 4, 0.3333}, {"        ", 8, 2, 0.0},
    {"\r\n", 8, 2, 0.0},       {"   -1 5", 7, 1, -1.5},
};

TEST_F(FormattedInput, RealFields) {
  for (const RealCase& test : realCases) {
    const EditItem items[] = {editF(test.w, test.d), endOfList()};
    const FormatList list{items};
    IoStatement& statement{start(list, test.record)};
    double value{-1.0};
    readFormattedItems(statement, std::array{into(value)});
    EXPECT_EQ(value, test.value) << "[" << test.record << "] F" << test.w << "." << test.d
                                 << ": expected " << testing::shown(test.value) << " got "
                                 << testing::shown(value);
  }
}

struct FailureCase {
  std::string_view name;   // what the case shows
  std::string_view record; // the record's text
  std::string_view report; // standard error expected
  std::int32_t index;      // the index afterwards: -1 when its field failed
};

// name, record text, report, index afterwards
const FailureCase failureCases[] = {
    {"real asterisks", "        i=    1         d=***************",
     "\r\nrun-time error F6103: READ(memory)\r\n- invalid REAL\r\n", 1},
    {"integer asterisks", "        i=*****         d=         1.5000",
     "\r\nrun-time error F6101: READ(memory)\r\n- invalid INTEGER\r\n", -1},
};

TEST_F(FormattedInput, AFailedFieldEndsTheRunAndStoresNothing) {
  for (const FailureCase& test : failureCases) {
    restart();
    IoStatement& statement{start(ReadBackFormat, test.record)};
    std::array<char, 2> first{'#', '#'};
    std::array<char, 2> second{'#', '#'};
    std::int32_t index{-1};
    double value{-1.0};
    const std::optional<int> status{exitOf([&] {
      readFormattedItems(statement,
                         std::array{into(first), into(index), into(second), into(value)});
    })};
    EXPECT_EQ(status, 1) << test.name;
    EXPECT_EQ(fake.standardError, test.report) << test.name;
    EXPECT_EQ(std::string_view(first.data(), 2), "i=") << test.name << ": stored before";
    EXPECT_EQ(index, test.index) << test.name;
    EXPECT_EQ(value, -1.0) << test.name << ": a failed or later value stays as it was";
  }
}

// While the run is already ending after an earlier report, the hand-off
// returns; the failed field must still store nothing.
TEST_F(FormattedInput, AFailedFieldStoresNothingAfterAnEarlierReport) {
  (void)exitOf([] { reportError(ErrorId::EndOfFile, ": READ(", "memory"); });
  IoStatement& statement{start(twoIntegers, "*****    7")};
  std::int32_t first{-1};
  std::int32_t second{-1};
  readFormattedItems(statement, std::array{into(first), into(second)});
  EXPECT_EQ(first, -1);
  EXPECT_EQ(second, 7);
}

} // namespace
} // namespace niz
