// Whole runs of the file branch: records stored and ranges read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/transcript.h"
#include "support/program-runner.h"

namespace niz::e2e {
namespace {

using testing::readFileBytes;
using testing::runOnTerminal;
using testing::runWithPipes;
using testing::WorkDirectory;

// Standard output through pipes once both read-back questions are asked.
std::string redirectedFileDialogue() {
  return joinedLines({redirectedDialogue(), askRecordCount, askFirstRecord});
}

TEST(FileBranch, TwoElementsMakeTheExact164Bytes) {
  const WorkDirectory directory;
  const auto result{runWithPipes("2\n1 0\n2\n0\n1\n", directory.path())};

  const std::string expected{"        i=    1         d=         1.0000"
                             "                                       \r\n"
                             "        i=    2         d=         2.0000"
                             "                                       \r\n"};
  ASSERT_EQ(expected.size(), 164U);
  EXPECT_EQ(readFileBytes(directory / "nizovi"), expected);
  EXPECT_EQ(result.standardOutput, concat({redirectedFileDialogue(), crlf, stopMessage}));
  EXPECT_EQ(result.standardError, "");
  EXPECT_EQ(result.exitStatus, 0);
}

// Nothing is read back (count 0), so the run ends normally whatever the file
// holds.
TEST(FileBranch, EachElementIsOneRecord) {
  struct Case {
    const char* count;    // answer for n
    const char* bAndK;    // answer for b and k
    std::string contents; // the file expected
  };
  // n, b and k, contents of "nizovi"
  const Case cases[] = {
      {"1", "-1 0.5", fileRecord(1, "-.5000")},
      {"3", "0.25 -1",
       concat({fileRecord(1, "-.7500"), fileRecord(2, "-.5000"), fileRecord(3, "-.2500")})},
      {"1", "0 1e10", fileRecord(1, "***************")},
      {"1", "0 -1e9", fileRecord(1, "***************")},
      {"1", "0 -999999999.99994", fileRecord(1, "-999999999.9999")},
      {"0", "1 0", ""},
      {"-3", "1 0", ""},
  };
  for (const Case& row : cases) {
    const WorkDirectory directory;
    const auto result{
        runWithPipes(concat({row.count, "\n", row.bAndK, "\n2\n0\n1\n"}), directory.path())};
    const std::string input{concat({"n=", row.count, ", b and k=", row.bAndK})};
    EXPECT_EQ(readFileBytes(directory / "nizovi"), row.contents) << input;
    EXPECT_EQ(result.standardOutput, concat({redirectedFileDialogue(), crlf, stopMessage}))
        << input;
    EXPECT_EQ(result.standardError, "") << input;
    EXPECT_EQ(result.exitStatus, 0) << input;
  }
}

// With b = 1.5 and k = -2 the elements d(1) to d(5) are these.
const char* const elements[] = {"-.5000", "1.0000", "2.5000", "4.0000", "5.5000"};

std::string storedRecords(int count) {
  std::string records;
  for (int r{1}; r <= count; ++r) {
    records += fileRecord(r, elements[r - 1]);
  }
  return records;
}

// Each record read back is shown as the screen branch shows that element.
TEST(FileBranch, ReadBackListsTheChosenRange) {
  const std::string pastTheEnd{report("F6501", "READ(nizovi)", "end of file encountered")};
  const std::string illegalRecord{report("F6311", "READ(nizovi)", "illegal record number")};
  struct Case {
    int count;               // n, the records written
    const char* first;       // answer for the first record
    const char* howMany;     // answer for the record count
    std::vector<int> listed; // records shown before the end
    std::string error;       // standard error; empty for a normal end
  };
  // n, first, count, records listed, standard error
  const Case cases[] = {
      {5, "3", "2", {3, 4}, ""},
      {5, "1", "5", {1, 2, 3, 4, 5}, ""},
      {5, "4", "5", {4, 5}, pastTheEnd},
      {5, "6", "1", {}, pastTheEnd},
      {0, "1", "1", {}, pastTheEnd},
      {5, "0", "1", {}, illegalRecord},
      {5, "-1", "3", {}, illegalRecord},
      {5, "2", "0", {}, ""},
      {5, "2", "-4", {}, ""},
      {5, "2147483647", "2", {}, ""},
  };
  for (const Case& row : cases) {
    const WorkDirectory directory;
    const std::string input{
        concat({std::to_string(row.count), "\n1.5 -2\n2\n", row.howMany, "\n", row.first, "\n"})};
    const auto result{runWithPipes(input, directory.path())};

    std::string expected{redirectedFileDialogue()};
    for (const int r : row.listed) {
      expected += concat({crlf, screenLine(r, elements[r - 1])});
    }
    if (row.error.empty()) {
      expected += concat({crlf, stopMessage});
    }
    const std::string shown{"input \"" + visible(input) + "\""};
    EXPECT_EQ(result.standardOutput, expected) << shown;
    EXPECT_EQ(result.standardError, row.error) << shown;
    EXPECT_EQ(result.exitStatus, row.error.empty() ? 0 : 1) << shown;
    EXPECT_EQ(readFileBytes(directory / "nizovi"), storedRecords(row.count)) << shown;
  }
}

// A value too wide for F15.4 is shown and stored as asterisks, which do not
// read back as a number.
TEST(FileBranch, AsterisksDoNotReadBack) {
  const WorkDirectory screen;
  const auto listed{runWithPipes("1\n0 1e10\n1\n", screen.path())};
  EXPECT_EQ(listed.standardOutput,
            concat({redirectedDialogue(), crlf, screenLine(1, "***************"), crlf, stopMessage,
                    crlf}));
  EXPECT_EQ(listed.exitStatus, 0);

  const WorkDirectory file;
  const auto readBack{runWithPipes("1\n0 1e10\n2\n1\n1\n", file.path())};
  EXPECT_EQ(readBack.standardOutput, redirectedFileDialogue());
  EXPECT_EQ(readBack.standardError, report("F6103", "READ(nizovi)", "invalid REAL"));
  EXPECT_EQ(readBack.exitStatus, 1);
  EXPECT_EQ(readFileBytes(file / "nizovi"), fileRecord(1, "***************"));
}

// Values of six digits and more before the point fit F15.4 on the screen
// and in the records, and read back as they were stored.
TEST(FileBranch, WideValuesFitOnTheScreenAndInTheRecords) {
  struct Case {
    const char* count;               // answer for n
    const char* bAndK;               // answer for b and k
    std::vector<const char*> values; // d(1) to d(n) as listed and stored
  };
  // n, b and k, the elements' fields
  const Case cases[] = {
      {"2", "0.5 123456", {"123456.5000", "123457.0000"}},
      {"1", "1 99999", {"100000.0000"}},
      {"2", "-0.25 -999999", {"-999999.2500", "-999999.5000"}},
      {"1", "0 9999999999", {"9999999999.0000"}},
      {"1", "0.0001 -99999999.0001", {"-99999999.0000"}},
  };
  for (const Case& row : cases) {
    const std::string input{concat({"n=", row.count, ", b and k=", row.bAndK})};
    std::string listing;
    std::string records;
    for (std::size_t i{0}; i < row.values.size(); ++i) {
      const int index{static_cast<int>(i) + 1};
      listing += concat({crlf, screenLine(index, row.values[i])});
      records += fileRecord(index, row.values[i]);
    }
    const WorkDirectory screen;
    const auto listed{runWithPipes(concat({row.count, "\n", row.bAndK, "\n1\n"}), screen.path())};
    EXPECT_EQ(listed.standardOutput,
              concat({redirectedDialogue(), listing, crlf, stopMessage, crlf}))
        << input;
    EXPECT_EQ(listed.exitStatus, 0) << input;

    const WorkDirectory file;
    const auto readBack{runWithPipes(
        concat({row.count, "\n", row.bAndK, "\n2\n", row.count, "\n1\n"}), file.path())};
    EXPECT_EQ(readFileBytes(file / "nizovi"), records) << input;
    EXPECT_EQ(readBack.standardOutput,
              concat({redirectedFileDialogue(), listing, crlf, stopMessage}))
        << input;
    EXPECT_EQ(readBack.standardError, "") << input;
    EXPECT_EQ(readBack.exitStatus, 0) << input;
  }
}

// On the terminal (one console unit) the read-back listing is followed by
// the stop and one more line end; after a count of 0 the stop starts right
// below the typed answer and ends the output.
TEST(FileBranch, TerminalShowsTheReadBackDialogue) {
  std::string why;
  if (!testing::terminalsCanBeHad(why)) {
    GTEST_SKIP() << why;
  }
  struct Case {
    const char* howMany; // answer for the record count
    const char* first;   // answer for the first record
    std::string ending;  // what follows the echo of the first record's answer
    std::string error;   // standard error; empty for a normal end
  };
  // count, first, output after the answers, standard error
  const Case cases[] = {
      {"2", "3",
       concat({screenLine(3, "2.5000"), crlf, screenLine(4, "4.0000"), crlf, stopMessage, crlf}),
       ""},
      {"0", "1", std::string{stopMessage}, ""},
      {"5", "4", concat({screenLine(4, "4.0000"), crlf, screenLine(5, "5.5000"), crlf}),
       report("F6501", "READ(nizovi)", "end of file encountered")},
  };
  for (const Case& row : cases) {
    const WorkDirectory directory;
    const auto result{
        runOnTerminal({"5", "1.5 -2", "2", row.howMany, row.first}, directory.path())};
    const std::string expected{
        concat({terminalDialogue("5", "1.5 -2", "2"), askRecordCount, crlf, row.howMany, "\n",
                askFirstRecord, crlf, row.first, "\n", row.ending})};
    const std::string input{concat({"count ", row.howMany, ", first ", row.first})};
    EXPECT_EQ(result.standardOutput, expected) << input;
    EXPECT_EQ(result.standardError, row.error) << input;
    EXPECT_EQ(result.exitStatus, row.error.empty() ? 0 : 1) << input;
    EXPECT_EQ(readFileBytes(directory / "nizovi"), storedRecords(5)) << input;
  }
}

} // namespace
} // namespace niz::e2e
