// The whole dialogue on the fake platform, in both console modes: prompts,
// answers, listing, the file left behind, the end.
#include <iterator>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "support/in-process-run.h"

namespace niz {
namespace {

using testing::ConsoleMode;
using testing::FakePlatform;
using testing::InProcessRun;
using testing::runInProcess;

const std::string prompts{"unesite broj elemenata niza\r\n"
                          "d(i+1)=b+d(i) i d(0)=k\r\n"
                          "unesite b i k \r\n"
                          "ako zelite ispis na ekran pritisni 1\r\n"
                          "ako zelite ispis u datoteku 'nizovi' pritisni 2\r\n"};
const std::string fileQuestions{"koliko slogova zelite \r\nod kog sloga zelite citanje \r\n"};

std::string listingLine(const std::string& index, const std::string& value) {
  return std::string(7, ' ') + "i=" + std::string(5 - index.size(), ' ') + index +
         std::string(9, ' ') + "d=" + std::string(15 - value.size(), ' ') + value;
}

std::string record(const std::string& index, const std::string& value) {
  return " " + listingLine(index, value) + std::string(39, ' ') + "\r\n";
}

const std::string stop{"Stop - Program terminated.\r\n"};

std::string tail(const std::string& text, std::size_t length) {
  return text.substr(text.size() - std::min(length, text.size()));
}

std::string modeName(ConsoleMode mode) {
  return mode == ConsoleMode::Terminal ? "terminal" : "redirected";
}

struct DialogueCase {
  const char* name;       // what the run shows
  std::string input;      // standard input, one line per answer
  int status;             // exit status
  std::string onTerminal; // standard output with both streams at the terminal
  std::string redirected; // standard output with both redirected
  std::string error;      // all of standard error
};

const std::string twoLines{listingLine("1", "1.0000") + "\r\n" + listingLine("2", "2.0000") +
                           "\r\n" + stop + "\r\n"};

// The terminal's reads end each prompt's line; redirected, a record's line
// end comes before the next record. The close at the exit ends the line once
// more only when the last statement wrote.
// name | input | status | terminal output | redirected output | standard error
const DialogueCase dialogueCases[] = {
    {"two elements on the screen", "2\n1 0\n1\n", 0, prompts + twoLines, prompts + twoLines, ""},
    {"n = 0 lists nothing; the stop follows the answer", "0\n1 0\n1\n", 0, prompts + stop,
     prompts + stop, ""},
    {"n negative", "-3\n1 0\n1\n", 0, prompts + stop, prompts + stop, ""},
    {"any choice but 2 takes the screen", "1\n0.5 -1\n65538\n", 0,
     prompts + listingLine("1", "-.5000") + "\r\n" + stop + "\r\n",
     prompts + listingLine("1", "-.5000") + "\r\n" + stop + "\r\n", ""},
    {"overflow in the sequence", "0\n1.0E308 1.0E308\n1\n", 132,
     "unesite broj elemenata niza\r\nd(i+1)=b+d(i) i d(0)=k\r\nunesite b i k \r\n",
     "unesite broj elemenata niza\r\nd(i+1)=b+d(i) i d(0)=k\r\nunesite b i k ",
     "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n"},
    {"overflow at once for the largest n", "2147483647\n1.0E308 1.0E308\n1\n", 132,
     "unesite broj elemenata niza\r\nd(i+1)=b+d(i) i d(0)=k\r\nunesite b i k \r\n",
     "unesite broj elemenata niza\r\nd(i+1)=b+d(i) i d(0)=k\r\nunesite b i k ",
     "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n"},
    // The check adds b to the element before, as the listing does: from k =
    // -b the elements are 0 and b, and only the one after them overflows.
    {"no overflow up to d(n+1)", "1\n1.0E308 -1.0E308\n1\n", 0,
     prompts + listingLine("1", ".0000") + "\r\n" + stop + "\r\n",
     prompts + listingLine("1", ".0000") + "\r\n" + stop + "\r\n", ""},
    {"overflow in d(n+1)", "2\n1.0E308 -1.0E308\n1\n", 132,
     "unesite broj elemenata niza\r\nd(i+1)=b+d(i) i d(0)=k\r\nunesite b i k \r\n",
     "unesite broj elemenata niza\r\nd(i+1)=b+d(i) i d(0)=k\r\nunesite b i k ",
     "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n"},
    // Sums that cannot overflow are not added one by one: these reach the
    // bound of that only with the sign of each value and every step counted.
    {"overflow from a start below the largest step", "0\n-1.79E308 -4.0E307\n1\n", 132,
     "unesite broj elemenata niza\r\nd(i+1)=b+d(i) i d(0)=k\r\nunesite b i k \r\n",
     "unesite broj elemenata niza\r\nd(i+1)=b+d(i) i d(0)=k\r\nunesite b i k ",
     "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n"},
    {"overflow a few steps on", "4\n-1.0E307 -1.5E308\n1\n", 132,
     "unesite broj elemenata niza\r\nd(i+1)=b+d(i) i d(0)=k\r\nunesite b i k \r\n",
     "unesite broj elemenata niza\r\nd(i+1)=b+d(i) i d(0)=k\r\nunesite b i k ",
     "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n"},
    {"a bad answer for n", "abc\n", 1, "unesite broj elemenata niza\r\n",
     "unesite broj elemenata niza", "\r\nrun-time error F6101: READ(CON)\r\n- invalid INTEGER\r\n"},
    // On the terminal the read began with the prompt's line still open and
    // never ended it, so closing the console at the exit ends that line.
    {"input ends", "", 1, "unesite broj elemenata niza\r\n\r\n", "unesite broj elemenata niza",
     "\r\nrun-time error F6501: READ(CON)\r\n- end of file encountered\r\n"},
};

TEST(Dialogue, InBothConsoleModes) {
  for (const DialogueCase& example : dialogueCases) {
    for (const ConsoleMode mode : {ConsoleMode::Terminal, ConsoleMode::Redirected}) {
      const InProcessRun run{runInProcess(example.input, mode)};
      const std::string name{std::string{example.name} + ", " + modeName(mode)};
      EXPECT_EQ(run.status, example.status) << name;
      EXPECT_EQ(run.standardOutput,
                mode == ConsoleMode::Terminal ? example.onTerminal : example.redirected)
          << name;
      EXPECT_EQ(run.standardError, example.error) << name;
      EXPECT_TRUE(run.files.empty()) << name;
    }
  }
}

// The sequence is never stored: any n, beyond the 10,001 elements the
// dialogue was made for too, lists without memory on the screen branch, and
// the file branch takes only what its unit takes.
TEST(Dialogue, MoreThanTenThousandElementsTakeNoMemory) {
  const InProcessRun run{runInProcess("20000\n1 0\n1\n", ConsoleMode::Terminal,
                                      [](FakePlatform& fake) { fake.allocationLimit = 0; })};
  EXPECT_EQ(run.status, 0) << run.standardError;
  const std::string last{listingLine("20000", "20000.0000") + "\r\n" + stop + "\r\n"};
  EXPECT_EQ(tail(run.standardOutput, last.size()), last);
}

TEST(Dialogue, FileBranchTakesOnlyTheMemoryOfItsUnit) {
  // The unit's buffer is the largest block it needs.
  const InProcessRun run{runInProcess("20000\n1 0\n2\n1\n20000\n", ConsoleMode::Terminal,
                                      [](FakePlatform& fake) { fake.allocationLimit = 1024; })};
  EXPECT_EQ(run.status, 0) << run.standardError;
  ASSERT_TRUE(run.files.contains("nizovi"));
  EXPECT_EQ(run.files.at("nizovi").size(), 20000U * 82U);
  EXPECT_EQ(tail(run.files.at("nizovi"), 82), record("20000", "20000.0000"));
  const std::string last{listingLine("20000", "20000.0000") + "\r\n" + stop + "\r\n"};
  EXPECT_EQ(tail(run.standardOutput, last.size()), last);
  EXPECT_EQ(run.allocationsLeft, 0U);
}

TEST(Dialogue, FileBranchStoresAndReadsBack) {
  for (const ConsoleMode mode : {ConsoleMode::Terminal, ConsoleMode::Redirected}) {
    const InProcessRun run{runInProcess("2\n1 0\n2\n1\n2\n", mode)};
    EXPECT_EQ(run.status, 0) << modeName(mode);
    ASSERT_TRUE(run.files.contains("nizovi")) << modeName(mode);
    EXPECT_EQ(run.files.at("nizovi"), record("1", "1.0000") + record("2", "2.0000"))
        << modeName(mode);
    EXPECT_TRUE(run.filesClosed) << modeName(mode);
    EXPECT_EQ(run.allocationsLeft, 0U) << modeName(mode);
    // Redirected, the questions' lines are ended by the record after them;
    // the last statement closed the file, so the exit leaves the screen's
    // line as the stop left it.
    const std::string last{mode == ConsoleMode::Terminal ? "\r\n" : ""};
    EXPECT_EQ(run.standardOutput,
              prompts + fileQuestions + listingLine("2", "2.0000") + "\r\n" + stop + last)
        << modeName(mode);
  }
}

// A file system that stores data only at the close (a network one) tells
// there what it lost: the close is reported as a write would be, and ends
// the run; after an earlier report the close at the exit reports nothing.
TEST(Dialogue, AFailedCloseOfTheRecordFileIsReported) {
  const std::string closeFull{
      "\r\nrun-time error F6422: CLOSE(nizovi)\r\n- no space left on device\r\n"};
  const std::string closeRefused{"\r\nrun-time error F6421: CLOSE(nizovi)\r\n- file read-only "
                                 "or locked against writing\r\n"};
  const std::string writeFull{
      "\r\nrun-time error F6422: WRITE(nizovi)\r\n- no space left on device\r\n"};
  struct Case {
    const char* name;                // the failure
    platform::CloseOutcome closed;   // how closing "nizovi" comes out
    std::optional<std::size_t> room; // bytes the file takes before it is full
    std::string error;               // standard error
    std::string records;             // "nizovi" afterwards
  };
  const std::string both{record("1", "1.0000") + record("2", "2.0000")};
  // failure | close outcome | room | standard error | records
  const Case cases[] = {
      {"no room at the close", platform::CloseOutcome::NoRoom, std::nullopt, closeFull, both},
      {"refused at the close", platform::CloseOutcome::Refused, std::nullopt, closeRefused, both},
      {"the disk full before", platform::CloseOutcome::Refused, 82, writeFull,
       record("1", "1.0000")},
  };
  for (const Case& row : cases) {
    for (const ConsoleMode mode : {ConsoleMode::Terminal, ConsoleMode::Redirected}) {
      const std::string what{std::string{row.name} + ", " + modeName(mode)};
      const InProcessRun run{runInProcess("2\n1 0\n2\n1\n2\n", mode, [&row](FakePlatform& fake) {
        fake.fileCloseOutcome = row.closed;
        fake.fileRoom = row.room;
      })};
      EXPECT_EQ(run.status, 1) << what;
      EXPECT_EQ(run.standardError, row.error) << what;
      EXPECT_EQ(run.files.at("nizovi"), row.records) << what;
      EXPECT_TRUE(run.filesClosed) << what;
      // The failed close closed the handle: the exit must not close it again.
      EXPECT_EQ(run.fileCloses.at("nizovi"), 1) << what << ": closes of the handle";
      EXPECT_EQ(run.allocationsLeft, 0U) << what;
      EXPECT_EQ(run.standardOutput.find(stop), std::string::npos) << what << ": no stop message";
    }
  }
}

// Another program rewrites "nizovi" while this one asks which records to
// read back: whatever index a record holds only says where its element goes,
// and the echo shows the record as it stands.
TEST(Dialogue, ReadBackOfRecordsChangedBehindTheProgram) {
  struct Case {
    const char* index; // columns 11-15 of the record
    const char* value; // columns 27-41
    std::string echo;  // the screen line of the record
  };
  // index field | element field | echoed line
  const Case cases[] = {
      {"    3", "         3.5000", listingLine("3", "3.5000")},
      {"    0", "        -1.0000", listingLine("0", "-1.0000")},
      {"10000", "     10000.0000", listingLine("10000", "10000.0000")},
      {"10001", "        12.2500", listingLine("10001", "12.2500")},
      {"99999", "         7.0000", listingLine("99999", "7.0000")},
      {"   -1", "          .5000", listingLine("-1", ".5000")},
      {"-9999", "         2.0000", listingLine("-9999", "2.0000")},
      {"     ", "         4.0000", listingLine("0", "4.0000")},
  };
  std::string records;
  std::string screen;
  for (const Case& row : cases) {
    records += std::string(8, ' ') + "i=" + row.index + std::string(9, ' ') + "d=" + row.value +
               std::string(39, ' ') + "\r\n";
    screen += row.echo + "\r\n";
  }
  const std::string count{std::to_string(std::size(cases))};
  const auto rewrite{[&records](FakePlatform& fake) {
    fake.beforeInputRead = [&records](FakePlatform& system) {
      for (auto& [handle, file] : system.files) {
        if (file.name == "nizovi" && file.bytes.size() == 3 * 82) {
          file.bytes = records;
        }
      }
    };
  }};
  const InProcessRun run{
      runInProcess("3\n1 0\n2\n" + count + "\n1\n", ConsoleMode::Terminal, rewrite)};
  EXPECT_EQ(run.status, 0) << run.standardError;
  EXPECT_EQ(run.standardOutput, prompts + fileQuestions + screen + stop + "\r\n");
}

} // namespace
} // namespace niz
