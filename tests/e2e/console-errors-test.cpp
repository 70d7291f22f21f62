// Runs that end with a run-time error during the dialogue.
#include <gtest/gtest.h>

#include <iostream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "e2e/transcript.h"
#include "support/program-runner.h"

namespace niz::e2e {
namespace {

using testing::ResourceLimits;
using testing::runOnTerminal;
using testing::runWithPipes;
using testing::WorkDirectory;

// Standard output through pipes up to the failing read: the prompts
// written so far, and no line end after the last one.
const std::string beforeCount{askCount};
const std::string beforeStep{joinedLines({askCount, formula, askStepAndStart})};
const std::string beforeChoice{redirectedDialogue()};

std::string consoleReport(std::string_view code, std::string_view text) {
  return report(code, "READ(CON)", text);
}

TEST(ConsoleErrors, BadAnswersThroughPipesEndTheRunWithTheirReport) {
  struct Case {
    std::string input;         // the whole of standard input
    const std::string& output; // standard output expected
    std::string error;         // standard error expected
  };
  // input, standard output, standard error (the exit status is 1)
  const Case cases[] = {
      {"abc\n", beforeCount, consoleReport("F6101", "invalid INTEGER")},
      {"abc 5\n", beforeCount, consoleReport("F6101", "invalid INTEGER")},
      {"", beforeCount, consoleReport("F6501", "end of file encountered")},
      {"5", beforeCount, consoleReport("F6501", "end of file encountered")},
      // A value past 256 characters is reported there, before input ends.
      {std::string(300, '7'), beforeCount, consoleReport("F6101", "invalid INTEGER")},
      {"2147483648\n", beforeCount, consoleReport("F6100", "INTEGER overflow on input")},
      {"16#1#2\n", beforeCount, consoleReport("F6302", "multiple radix specifiers")},
      {"37#1\n", beforeCount, consoleReport("F6303", "illegal radix specifier")},
      {"*5\n", beforeCount, consoleReport("F6502", "positive integer expected in repeat field")},
      {"2*3*4\n", beforeCount, consoleReport("F6503", "multiple repeat field")},
      {"'5'\n", beforeCount, consoleReport("F6504", "invalid number in list-directed input")},
      {"2\n1e309 0\n", beforeStep, consoleReport("F6104", "REAL math overflow")},
      {"2\n1.2.3 0\n", beforeStep, consoleReport("F6103", "invalid REAL")},
      {"2\n.. 0\n", beforeStep,
       consoleReport("F6102", "REAL indefinite ( uninitialized or previous error )")},
      {"2\n1 0\n", beforeChoice, consoleReport("F6501", "end of file encountered")},
      {"2\n1 0\n1.5\n", beforeChoice, consoleReport("F6101", "invalid INTEGER")},
  };
  for (const Case& row : cases) {
    const WorkDirectory directory;
    const auto result{runWithPipes(row.input, directory.path())};
    const std::string input{"input \"" + visible(row.input) + "\""};
    EXPECT_EQ(result.standardOutput, row.output) << input;
    EXPECT_EQ(result.standardError, row.error) << input;
    EXPECT_EQ(result.exitStatus, 1) << input;
  }
}

// Input that never ends a value: the value passes 256 characters and is
// reported there, well within the runner's time limit.
TEST(ConsoleErrors, EndlessZeroBytesEndTheRun) {
  const WorkDirectory directory;
  const auto result{testing::runWithInputFrom("/dev/zero", directory.path())};
  EXPECT_EQ(result.standardOutput, beforeCount) << describe(result);
  EXPECT_EQ(result.standardError, consoleReport("F6101", "invalid INTEGER")) << describe(result);
  EXPECT_EQ(result.exitStatus, 1) << describe(result);
}

// On a terminal the read of n ends the prompt's line first. A value that
// fails before the end of its line leaves that line open, so the shutdown
// ends it; one ended by the line end has already closed it.
TEST(ConsoleErrors, BadAnswersAtTheTerminalEndTheRunWithTheirReport) {
  std::string why;
  if (!testing::terminalsCanBeHad(why)) {
    GTEST_SKIP() << why;
  }
  struct Case {
    std::vector<std::string> typed; // the lines typed
    std::string output;             // what the terminal shows
    std::string error;              // standard error expected
  };
  const std::string fits(127, ' ');
  const std::string overflows(128, ' ');
  // lines typed, terminal, standard error (the exit status is 1)
  const Case cases[] = {
      {{"abc"}, concat({askCount, crlf, "abc\n"}), consoleReport("F6101", "invalid INTEGER")},
      {{"abc 5"},
       concat({askCount, crlf, "abc 5\n", crlf}),
       consoleReport("F6101", "invalid INTEGER")},
      {{std::string{testing::endOfInputKey}},
       concat({askCount, crlf, crlf}),
       consoleReport("F6501", "end of file encountered")},
      {{fits + "abc"},
       concat({askCount, crlf, fits, "abc\n"}),
       consoleReport("F6101", "invalid INTEGER")},
      {{overflows + "abc"},
       concat({askCount, crlf, overflows, "abc\n", crlf}),
       consoleReport("F6407", "terminal buffer overflow")},
      {{"2", "1 0", std::string{testing::endOfInputKey}},
       concat({askCount, crlf, "2\n", formula, crlf, askStepAndStart, crlf, "1 0\n", offerScreen,
               crlf, offerFile, crlf, crlf}),
       consoleReport("F6501", "end of file encountered")},
  };
  for (const Case& row : cases) {
    const WorkDirectory directory;
    const auto result{runOnTerminal(row.typed, directory.path())};
    const std::string input{"typed \"" + visible(row.typed.back()) + "\" (" +
                            std::to_string(row.typed.back().size()) + " characters)"};
    EXPECT_EQ(result.standardOutput, row.output) << input;
    EXPECT_EQ(result.standardError, row.error) << input;
    EXPECT_EQ(result.exitStatus, 1) << input;
  }
}

// The first addition beyond the largest double ends the run with the
// floating-point report before anything further is written.
TEST(ConsoleErrors, OverflowingSequenceEndsWithTheMathReport) {
  std::string why;
  if (!testing::terminalsCanBeHad(why)) {
    GTEST_SKIP() << why;
  }
  const std::string mathReport{report("M6104", "MATH", "floating-point error: overflow")};
  struct Case {
    bool terminal;      // both streams at the terminal, else pipes
    const char* count;  // answer for n
    const char* bAndK;  // answer for b and k
    std::string output; // standard output expected
  };
  // terminal, n, b and k, standard output (standard error is the report)
  const Case cases[] = {
      {false, "0", "1.0E308 1.0E308", beforeStep},
      {false, "5", "1.0E308 0", beforeStep},
      {true, "0", "1.0E308 1.0E308",
       concat({askCount, crlf, "0\n", formula, crlf, askStepAndStart, crlf, "1.0E308 1.0E308\n"})},
  };
  for (const Case& row : cases) {
    const WorkDirectory directory;
    const auto result{row.terminal ? runOnTerminal({row.count, row.bAndK, "1"}, directory.path())
                                   : runWithPipes(concat({row.count, "\n", row.bAndK, "\n1\n"}),
                                                  directory.path())};
    const std::string input{
        concat({row.terminal ? "terminal" : "pipes", ", n=", row.count, ", b and k=", row.bAndK})};
    EXPECT_EQ(result.standardOutput, row.output) << input;
    EXPECT_EQ(result.standardError, mathReport) << input;
    EXPECT_EQ(result.exitStatus, 132) << input;
  }
}

// The sequence is never stored, so under a memory limit far below what n
// elements would take the answers alone decide the end: the first addition
// overflows at once even for the largest n, and a sequence that does not
// overflow is checked in full and the run goes on to the next question
// (whose answer is missing here: listing that many lines takes too long).
TEST(ConsoleErrors, LargeCountsUnderAMemoryLimit) {
  if (testing::builtWithAddressSanitizer()) {
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit an address-space limit";
  }
  const ResourceLimits limits{std::nullopt, 64U << 20U};
  struct Case {
    std::string input;  // the whole of standard input
    std::string output; // standard output expected
    std::string error;  // standard error expected
    int status;         // exit status expected
  };
  // input, standard output, standard error, exit status
  const Case cases[] = {
      {"2147483647\n1.0E308 1.0E308\n1\n", beforeStep,
       report("M6104", "MATH", "floating-point error: overflow"), 132},
      {"100000000\n1 0\n", beforeChoice, consoleReport("F6501", "end of file encountered"), 1},
      // The check runs its counter up to 2147483647 and stops there.
      {"2147483647\n0 0\n", beforeChoice, consoleReport("F6501", "end of file encountered"), 1},
  };
#if defined(NIZ_EMULATOR)
  // subtle: emulated, the 2^31 additions of the last row take 15 to 30 s,
  // past the run's time limit; the native build runs it.
  const std::span<const Case> rows{cases, std::size(cases) - 1};
  std::cout << "[          ] under qemu-user the row for n = 2147483647 with b = 0 is not run: "
               "its 2^31 additions outlast the run's time limit there\n";
#else
  const std::span<const Case> rows{cases};
#endif
  for (const Case& row : rows) {
    const WorkDirectory directory;
    const auto result{runWithPipes(row.input, directory.path(), limits)};
    const std::string input{"input \"" + visible(row.input) + "\""};
    EXPECT_EQ(result.standardOutput, row.output) << input;
    EXPECT_EQ(result.standardError, row.error) << input;
    EXPECT_EQ(result.exitStatus, row.status) << input;
  }
}

} // namespace
} // namespace niz::e2e
