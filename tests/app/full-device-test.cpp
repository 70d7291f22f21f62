// Standard output or the disk full, or refusing writes, at every byte of a
// whole run: the bytes that reach them and the report are those of one
// write per record, however the output is gathered into system calls.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/sequence-program.h"
#include "support/fresh-run.h"

namespace niz {
namespace {

using testing::FreshRun;

const std::string consoleFull{
    "\r\nrun-time error F6422: WRITE(CON)\r\n- no space left on device\r\n"};
const std::string consoleRefused{
    "\r\nrun-time error F6421: WRITE(CON)\r\n- file read-only or locked against writing\r\n"};
const std::string diskFull{
    "\r\nrun-time error F6422: WRITE(nizovi)\r\n- no space left on device\r\n"};
const std::string choicePrompt{"ako zelite ispis u datoteku 'nizovi' pritisni 2"};

struct RunCase {
  const char* name;              // what the run shows
  bool terminals;                // standard input and output terminals: one console unit
  std::deque<std::string> input; // what each read of standard input delivers
  bool fileBranch;               // the answers take the file branch
};

// name | terminals | input chunks | file branch
const std::vector<RunCase> runCases{
    {"screen, answers one line at a time", false, {"3\n", "1 0\n", "1\n"}, false},
    // Later answers come from the buffer without reading standard input.
    {"screen, all answers in one read", false, {"3\n1 0\n1\n"}, false},
    {"screen, terminals", true, {"3\r\n", "1 0\r\n", "1\r\n"}, false},
    {"file, all answers in one read", false, {"3\n1 0\n2\n3\n1\n"}, true},
    {"file, terminals", true, {"3\r\n", "1 0\r\n", "2\r\n", "3\r\n", "1\r\n"}, true},
};

struct Outcome {
  std::optional<int> status;       // exit status
  std::string output;              // standard output
  std::string error;               // standard error
  std::optional<std::string> file; // "nizovi", when it was created
};

class FullDevice : public FreshRun {
protected:
  // One run of the program on `example` with the fake as `limit` leaves it.
  template <typename Limit> Outcome run(const RunCase& example, Limit limit) {
    restart();
    fake.inputTerminal = example.terminals;
    fake.outputTerminal = example.terminals;
    fake.input = example.input;
    limit(fake);
    startConsole();
    SequenceProgram program{};
    Outcome outcome{};
    outcome.status = exitOf([&] { runSequenceProgram(program); });
    // Every run ends through the exit, which gives back all it took.
    EXPECT_EQ(fake.liveAllocations, 0U) << example.name;
    outcome.output = fake.standardOutput;
    outcome.error = fake.standardError;
    if (const testing::FakeFile * file{fake.file("nizovi")}; file != nullptr) {
      outcome.file = file->bytes;
    }
    return outcome;
  }
};

TEST_F(FullDevice, StandardOutputFullAtEveryByte) {
  for (const RunCase& example : runCases) {
    const Outcome full{run(example, [](testing::FakePlatform&) {})};
    ASSERT_EQ(full.status, 0) << example.name << ": " << full.error;
    // The last record's text ends where the stop's line end begins; only the
    // line ends and the stop message follow, and they are never checked.
    const std::size_t textEnd{full.output.rfind("\r\nStop - Program terminated.")};
    const std::size_t choiceEnd{full.output.find(choicePrompt) + choicePrompt.size()};
    ASSERT_NE(textEnd, std::string::npos) << example.name;
    for (std::size_t room{0}; room <= full.output.size(); ++room) {
      const Outcome got{run(example, [room](testing::FakePlatform& f) { f.outputRoom = room; })};
      const std::string trace{std::string{example.name} + ", room " + std::to_string(room)};
      const bool reported{room < textEnd};
      EXPECT_EQ(got.output, full.output.substr(0, room)) << trace;
      EXPECT_EQ(got.status, reported ? 1 : 0) << trace;
      EXPECT_EQ(got.error, reported ? consoleFull : "") << trace;
      // The file is created only after the answer to the choice, which
      // follows the prompt's text.
      if (example.fileBranch && room >= choiceEnd) {
        EXPECT_EQ(got.file, full.file) << trace;
      } else {
        EXPECT_EQ(got.file, std::nullopt) << trace;
      }
    }
    const Outcome refused{run(example, [](testing::FakePlatform& f) { f.refuseOutput = true; })};
    EXPECT_EQ(refused.output, "") << example.name;
    EXPECT_EQ(refused.status, 1) << example.name;
    EXPECT_EQ(refused.error, consoleRefused) << example.name;
    EXPECT_EQ(refused.file, std::nullopt) << example.name;
  }
}

TEST_F(FullDevice, DiskFullAtEveryByteOfTheRecords) {
  for (const RunCase& example : runCases) {
    if (!example.fileBranch) {
      continue;
    }
    const Outcome full{run(example, [](testing::FakePlatform&) {})};
    ASSERT_TRUE(full.file.has_value()) << example.name;
    // A failing record ends the run before the next prompt is written; the
    // exit still ends an open console line.
    const std::string before{full.output.substr(0, full.output.find("koliko"))};
    for (std::size_t room{0}; room < full.file->size(); ++room) {
      const Outcome got{run(example, [room](testing::FakePlatform& f) { f.fileRoom = room; })};
      const std::string trace{std::string{example.name} + ", room " + std::to_string(room)};
      EXPECT_EQ(got.file, full.file->substr(0, room)) << trace;
      EXPECT_EQ(got.status, 1) << trace;
      EXPECT_EQ(got.error, diskFull) << trace;
      EXPECT_EQ(got.output, before) << trace;
    }
    const Outcome refused{
        run(example, [](testing::FakePlatform& f) { f.refuseFileWrites = true; })};
    EXPECT_EQ(refused.file, "") << example.name;
    EXPECT_EQ(refused.status, 1) << example.name;
    EXPECT_EQ(refused.error,
              "\r\nrun-time error F6421: WRITE(nizovi)\r\n- file read-only or locked against "
              "writing\r\n")
        << example.name;
    EXPECT_EQ(refused.output, before) << example.name;
  }
}

TEST_F(FullDevice, HeldOutputGoesOutBeforeEveryReport) {
  struct Case {
    const char* name;      // the report
    std::string input;     // all answers, in one read of standard input
    int status;            // exit status
    std::string outputEnd; // how standard output ends
    std::string report;    // standard error
  };
  const std::string bToK{"unesite b i k "};
  // report | answers | status | end of standard output | report
  const std::vector<Case> cases{
      {"overflow", "0\n1.0E308 1.0E308\n", 132, bToK,
       "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n"},
      {"a bad choice", "2\n1 0\nx\n", 1, choicePrompt,
       "\r\nrun-time error F6101: READ(CON)\r\n- invalid INTEGER\r\n"},
      {"a record beyond the file", "2\n1 0\n2\n1\n3\n", 1, "od kog sloga zelite citanje ",
       "\r\nrun-time error F6501: READ(nizovi)\r\n- end of file encountered\r\n"},
  };
  for (const Case& c : cases) {
    const Outcome got{run(RunCase{c.name, false, {c.input}, false}, [](testing::FakePlatform&) {})};
    EXPECT_EQ(got.status, c.status) << c.name;
    EXPECT_EQ(got.error, c.report) << c.name;
    ASSERT_GE(got.output.size(), c.outputEnd.size()) << c.name;
    EXPECT_EQ(got.output.substr(got.output.size() - c.outputEnd.size()), c.outputEnd) << c.name;
    EXPECT_EQ(fake.transcript, got.output + got.error) << c.name << ": the report comes last";
  }
}

// A file system that refuses a whole read request reaching a place it
// cannot read: the read-back lists the records before that place and
// reports the record that holds it as a refused read does, in a constant
// number of refused reads, however many records lie before it.
TEST_F(FullDevice, AnUnreadablePlaceCostsAFewRefusedReads) {
  struct Case {
    std::int64_t unreadable; // the byte no read may reach
    int firstLost;           // the first record not listed: the one that holds it
  };
  // unreadable byte | its record
  const Case cases[]{{255000, 3110}, {0, 1}, {262144, 3197}, {300000, 3659}};
  const RunCase example{
      "file, 4000 records read back from 1", false, {"4000\n1 0\n2\n4000\n1\n"}, true};
  const Outcome whole{run(example, [](testing::FakePlatform&) {})};
  ASSERT_EQ(whole.status, 0) << whole.error;
  for (const Case& c : cases) {
    const Outcome got{
        run(example, [&](testing::FakePlatform& f) { f.unreadableByte = c.unreadable; })};
    const std::string trace{"byte " + std::to_string(c.unreadable)};
    const std::string lost{"i=" + std::string(5 - std::to_string(c.firstLost).size(), ' ') +
                           std::to_string(c.firstLost) + " "};
    EXPECT_EQ(got.status, 1) << trace;
    EXPECT_EQ(got.error, "\r\nrun-time error F6500: READ(nizovi)\r\n- file not open for "
                         "reading or file locked\r\n")
        << trace;
    // Up to the line end before the record's line, which is not written.
    const std::size_t listed{whole.output.find(lost) - std::string_view{"\r\n       "}.size()};
    EXPECT_EQ(got.output.size(), listed) << trace;
    EXPECT_TRUE(got.output == whole.output.substr(0, listed)) << trace;
    EXPECT_TRUE(got.file == whole.file) << trace;
    // The read-ahead that reaches the place, and the record alone.
    EXPECT_EQ(fake.refusedFileReads, 2) << trace;
  }
}

} // namespace
} // namespace niz
