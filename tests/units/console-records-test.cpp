// What console records put on standard output: carriage control, the line
// end written before the next record, one console unit against two.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/program-formats.h"
#include "runtime/start-and-stop.h"
#include "statement/statement.h"
#include "support/fresh-run.h"
#include "units/held-output.h"

namespace niz {
namespace {

using testing::FreshRun;

// Write sends one text to the console, Read queues its line and then reads one integer, Listing
// writes a fixed index and element, and Stop ends the program. Listing and Stop ignore the text of
// their step, so the tables leave it empty.
enum class Act { Write, Read, Listing, Stop };

struct Step {
  Act act;          // what the program does
  // A line for a read carries its own line end: CR LF in the terminal cases, LF alone in the
  // redirected ones.
  std::string text; // the text written, or the line typed for a read
};

struct ConsoleCase {
  const char* name;        // what the case shows
  // Paired cases expect the same bytes either way. What differs is who ends a prompt line: the
  // read itself on one unit, the next record on two.
  bool terminals;          // standard input and output both terminals (one unit)
  std::vector<Step> steps; // the statements in order
  std::string expected;    // all of standard output
};

// The parentheses matter: with braces the count would be taken as a character of an initializer
// list.
std::string repeated(char c, std::size_t count) { return std::string(count, c); }

class ConsoleRecords : public FreshRun {
protected:
  void run(const std::vector<Step>& steps) {
    std::int32_t answer{0};
    std::int32_t index{1};
    const double value{1.5};
    for (const Step& step : steps) {
      switch (step.act) {
      case Act::Write:
        // The record starts with a blank that is taken as carriage control and not shown, and it
        // holds 80 characters. So 100 characters go out as blank plus 79, then blank plus 21; 79
        // fill one record exactly and leave a second with only its blank, seen as a bare line end.
        beginWrite(console, freeForm, noRecord, {item(std::string_view{step.text})},
                   ItemBatchEnd::EndOfStatement);
        break;
      case Act::Read:
        // The line must be queued before the read starts, since the read takes its input from
        // there.
        fake.input.push_back(step.text);
        beginRead(console, freeForm, noRecord, {into(answer)}, ItemBatchEnd::EndOfStatement);
        break;
      case Act::Listing:
        beginWrite(console, ListingFormat, noRecord, {item(index), item(value)},
                   ItemBatchEnd::EndOfStatement);
        break;
      case Act::Stop:
        stopProgram();
      }
    }
  }
};

// Matches the values fixed in run: 1 right-justified in five columns, 1.5 in fifteen with four
// decimals.
const std::string listing{"       i=    1         d=         1.5000"};
// Holds only its own line end; the one that closes an open line before it, and the extra one after
// a listing, are added in each case.
const std::string stop{"Stop - Program terminated.\r\n"};

// name | one unit | steps | standard output
const std::vector<ConsoleCase> consoleCases{
    {"two writes: the second starts a new line",
     true,
     {{Act::Write, "ab"}, {Act::Write, "cd"}},
     "ab\r\ncd"},
    {"a read ends the open prompt line",
     true,
     {{Act::Write, "prompt"}, {Act::Read, "5\r\n"}, {Act::Write, "next"}},
     "prompt\r\nnext"},
    {"redirected: the read writes nothing, the next record gets the line end",
     false,
     {{Act::Write, "prompt"}, {Act::Read, "5\n"}, {Act::Write, "next"}},
     "prompt\r\nnext"},
    {"trailing blank of a constant is kept",
     false,
     {{Act::Write, "unesite b i k "}},
     "unesite b i k "},
    {"apostrophes of a constant are shown as they are",
     false,
     {{Act::Write, "ako zelite ispis u datoteku 'nizovi' pritisni 2"}},
     "ako zelite ispis u datoteku 'nizovi' pritisni 2"},
    {"79 characters: a full line, then a record of only its blank",
     false,
     {{Act::Write, repeated('x', 79)}},
     repeated('x', 79) + "\r\n"},
    {"100 characters: records of 80 and 22 characters",
     false,
     {{Act::Write, repeated('y', 100)}},
     repeated('y', 79) + "\r\n" + repeated('y', 21)},
    {"an empty constant is a record of its blank", false, {{Act::Write, ""}}, ""},
    {"a listing record shows 7 leading blanks", true, {{Act::Listing, ""}}, listing},
    {"one unit, listing last: stop, then one more line end",
     true,
     {{Act::Listing, ""}, {Act::Stop, ""}},
     listing + "\r\n" + stop + "\r\n"},
    {"two units, listing last: the same ending",
     false,
     {{Act::Listing, ""}, {Act::Stop, ""}},
     listing + "\r\n" + stop + "\r\n"},
    {"one unit, read last: the stop text follows directly",
     true,
     {{Act::Write, "q"}, {Act::Read, "0\r\n"}, {Act::Stop, ""}},
     "q\r\n" + stop},
    {"two units, read last: the prompt line is ended, nothing after the stop",
     false,
     {{Act::Write, "q"}, {Act::Read, "0\n"}, {Act::Stop, ""}},
     "q\r\n" + stop},
};

TEST_F(ConsoleRecords, StandardOutputIsExact) {
  for (const ConsoleCase& example : consoleCases) {
    restart();
    // Both flags are set before startConsole, so the console starts with the case's kind of input
    // and output in place.
    fake.inputTerminal = example.terminals;
    fake.outputTerminal = example.terminals;
    startConsole();
    // Output held back goes out, as before the next read of standard input.
    const std::optional<int> status{exitOf([&] {
      run(example.steps);
      writeOutHeldBefore(HeldOutputEvent::Exit);
    })};
    // The emptiness test must come first, because back() on an empty vector is undefined. Looking
    // at the last step is enough as long as Stop is only used there.
    const bool stops{!example.steps.empty() && example.steps.back().act == Act::Stop};
    // No value means the steps ran through without an exit, which is distinct from an exit with
    // status 0.
    EXPECT_EQ(status, stops ? std::optional<int>{0} : std::nullopt) << example.name;
    EXPECT_EQ(fake.standardOutput, example.expected) << example.name;
    EXPECT_EQ(fake.standardError, "") << example.name;
  }
}

struct WriteFault {
  const char* name;          // the fault
  bool refuse;               // the write is refused outright
  // The text written has 27 characters, so room for 5 cuts it short.
  std::size_t room;          // bytes that still fit when not refused
  std::string expectedError; // standard error
};

// fault | refused | room | report
const std::vector<WriteFault> writeFaults{
    {"refused write", true, 0,
     "\r\nrun-time error F6421: WRITE(CON)\r\n- file read-only or locked against writing\r\n"},
    {"short write", false, 5,
     "\r\nrun-time error F6422: WRITE(CON)\r\n- no space left on device\r\n"},
    {"nothing stored", false, 0,
     "\r\nrun-time error F6422: WRITE(CON)\r\n- no space left on device\r\n"},
};

TEST_F(ConsoleRecords, FailedRecordWriteIsReported) {
  for (const WriteFault& fault : writeFaults) {
    restart();
    startConsole();
    fake.refuseOutput = fault.refuse;
    fake.outputRoom = fault.room;
    const std::optional<int> status{exitOf([&] {
      run({{Act::Write, "unesite broj elemenata niza"}});
      // Kept inside exitOf with the write, so the exit is caught whether the fault shows at the
      // write or only when held output goes out.
      writeOutHeldBefore(HeldOutputEvent::Exit);
    })};
    EXPECT_EQ(status, 1) << fault.name;
    EXPECT_EQ(fake.standardError, fault.expectedError) << fault.name;
  }
}

} // namespace
} // namespace niz
