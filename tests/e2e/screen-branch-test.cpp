// Whole runs of the program that list the sequence on the screen.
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
using testing::TerminalSides;
using testing::WorkDirectory;

TEST(ScreenRun, TerminalShowsTheWholeRunByteForByte) {
  std::string why;
  if (!testing::terminalsCanBeHad(why)) {
    GTEST_SKIP() << why;
  }
  const WorkDirectory directory;
  const auto result{runOnTerminal({"2", "1 0", "1"}, directory.path())};

  // The echo of each typed line ends in a bare line feed: the terminal's
  // output post-processing is off, so no carriage return is added to it.
  const std::string expected{"unesite broj elemenata niza"
                             "\r\n"
                             "2\n"
                             "d(i+1)=b+d(i) i d(0)=k"
                             "\r\nunesite b i k "
                             "\r\n"
                             "1 0\n"
                             "ako zelite ispis na ekran pritisni 1"
                             "\r\nako zelite ispis u datoteku 'nizovi' pritisni 2"
                             "\r\n"
                             "1\n"
                             "       i=    1         d=         1.0000"
                             "\r\n       i=    2         d=         2.0000"
                             "\r\nStop - Program terminated.\r\n"
                             "\r\n"};
  EXPECT_EQ(result.standardOutput, expected);
  EXPECT_EQ(result.standardError, "");
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_FALSE(std::filesystem::exists(directory / "nizovi"));
}

TEST(ScreenRun, PipesPutALineEndBeforeEveryRecordButTheFirst) {
  const WorkDirectory directory;
  const auto result{runWithPipes("2\n1 0\n1\n", directory.path())};

  const std::string expected{"unesite broj elemenata niza"
                             "\r\nd(i+1)=b+d(i) i d(0)=k"
                             "\r\nunesite b i k "
                             "\r\nako zelite ispis na ekran pritisni 1"
                             "\r\nako zelite ispis u datoteku 'nizovi' pritisni 2"
                             "\r\n       i=    1         d=         1.0000"
                             "\r\n       i=    2         d=         2.0000"
                             "\r\nStop - Program terminated.\r\n"
                             "\r\n"};
  EXPECT_EQ(result.standardOutput, expected);
  EXPECT_EQ(result.standardError, "");
  EXPECT_EQ(result.exitStatus, 0);
}

// With only one of the two streams at the terminal the console has two
// units, and standard output shows exactly what it shows through pipes.
TEST(ScreenRun, OneStreamAtTheTerminalWritesAsThroughPipes) {
  std::string why;
  if (!testing::terminalsCanBeHad(why)) {
    GTEST_SKIP() << why;
  }
  struct Case {
    TerminalSides sides; // which stream is the terminal
    const char* name;    // for the failure message
  };
  // sides, name
  const Case cases[] = {
      {TerminalSides::InputOnly, "input at the terminal, output redirected"},
      {TerminalSides::OutputOnly, "output at the terminal, input redirected"},
  };
  const std::string expected{concat({redirectedDialogue(), crlf, screenLine(1, "1.0000"), crlf,
                                     screenLine(2, "2.0000"), crlf, stopMessage, crlf})};
  for (const Case& row : cases) {
    const WorkDirectory directory;
    const auto result{runOnTerminal({"2", "1 0", "1"}, directory.path(), row.sides)};
    EXPECT_EQ(result.standardOutput, expected) << row.name;
    EXPECT_EQ(result.standardError, "") << row.name;
    EXPECT_EQ(result.exitStatus, 0) << row.name;
  }
}

// A count below 1 lists nothing; the last console statement is then the
// read of the choice, so no line is open at the stop on a terminal, and the
// stop ends the output there. Through pipes the prompt line is still open.
TEST(ScreenRun, CountBelowOneListsNothing) {
  std::string why;
  if (!testing::terminalsCanBeHad(why)) {
    GTEST_SKIP() << why;
  }
  struct Case {
    bool terminal;        // both streams at the terminal, else pipes
    const char* count;    // the answer for n
    std::string expected; // standard output
  };
  // terminal, answer for n, expected standard output
  const Case cases[] = {
      {true, "0", concat({terminalDialogue("0", "1 0", "1"), stopMessage})},
      {true, "-3", concat({terminalDialogue("-3", "1 0", "1"), stopMessage})},
      {false, "0", concat({redirectedDialogue(), crlf, stopMessage})},
      {false, "-3", concat({redirectedDialogue(), crlf, stopMessage})},
  };
  for (const Case& row : cases) {
    const WorkDirectory directory;
    const auto result{row.terminal
                          ? runOnTerminal({row.count, "1 0", "1"}, directory.path())
                          : runWithPipes(concat({row.count, "\n1 0\n1\n"}), directory.path())};
    const std::string input{concat({row.terminal ? "terminal" : "pipes", ", n=", row.count})};
    EXPECT_EQ(result.standardOutput, row.expected) << input;
    EXPECT_EQ(result.standardError, "") << input;
    EXPECT_EQ(result.exitStatus, 0) << input;
  }
}

// Only 2 takes the file branch; every other choice lists on the screen and
// leaves no file behind.
TEST(ScreenRun, EveryChoiceButTwoListsOnTheScreen) {
  // the answer for the choice
  const char* const choices[] = {"1", "0", "3", "-2", "65538"};
  const std::string expected{
      concat({redirectedDialogue(), crlf, screenLine(1, "-.5000"), crlf, screenLine(2, "1.0000"),
              crlf, screenLine(3, "2.5000"), crlf, stopMessage, crlf})};
  for (const char* choice : choices) {
    const WorkDirectory directory;
    const auto result{runWithPipes(concat({"3\n1.5 -2\n", choice, "\n"}), directory.path())};
    EXPECT_EQ(result.standardOutput, expected) << "choice " << choice;
    EXPECT_EQ(result.standardError, "") << "choice " << choice;
    EXPECT_EQ(result.exitStatus, 0) << "choice " << choice;
    EXPECT_FALSE(readFileBytes(directory / "nizovi").has_value()) << "choice " << choice;
  }
}

// Counts above the old limit of 9999 work: the sequence storage grows.
TEST(ScreenRun, TenThousandElementsAreAllListed) {
  const WorkDirectory directory;
  const auto result{runWithPipes("10000\n1 0\n1\n", directory.path())};

  std::string expected{redirectedDialogue()};
  for (int i{1}; i <= 10000; ++i) {
    expected += concat({crlf, screenLine(i, std::to_string(i) + ".0000")});
  }
  expected += concat({crlf, stopMessage, crlf});
  EXPECT_EQ(result.standardOutput.size(), expected.size());
  EXPECT_TRUE(result.standardOutput == expected)
      << "the listing differs; its last 200 bytes are\n"
      << visible(result.standardOutput.substr(
             result.standardOutput.size() -
             std::min<std::size_t>(200, result.standardOutput.size())));
  EXPECT_NE(
      result.standardOutput.find(concat({crlf, "       i=10000         d=     10000.0000", crlf})),
      std::string::npos);
  EXPECT_EQ(result.standardError, "");
  EXPECT_EQ(result.exitStatus, 0);
}

} // namespace
} // namespace niz::e2e
