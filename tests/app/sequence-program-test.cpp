// The whole dialogue on the fake platform: prompts, answers, listing, end.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/sequence-program.h"
#include "support/fresh-run.h"

namespace niz {
namespace {

using testing::FreshRun;

const std::string prompts{"unesite broj elemenata niza\r\n"
                          "d(i+1)=b+d(i) i d(0)=k\r\n"
                          "unesite b i k \r\n"
                          "ako zelite ispis na ekran pritisni 1\r\n"
                          "ako zelite ispis u datoteku 'nizovi' pritisni 2\r\n"};

std::string listingLine(const std::string& index, const std::string& value) {
  return std::string(7, ' ') + "i=" + std::string(5 - index.size(), ' ') + index +
         std::string(9, ' ') + "d=" + std::string(15 - value.size(), ' ') + value;
}

const std::string stop{"Stop - Program terminated.\r\n"};

struct DialogueCase {
  const char* name;               // what the run shows
  std::vector<std::string> typed; // one terminal line per answer
  int status;                     // exit status
  std::string output;             // all of standard output
  std::string error;              // all of standard error
};

// name | typed lines | status | standard output | standard error
const std::vector<DialogueCase> dialogueCases{
    {"two elements on the screen",
     {"2\r\n", "1 0\r\n", "1\r\n"},
     0,
     prompts + listingLine("1", "1.0000") + "\r\n" + listingLine("2", "2.0000") + "\r\n" + stop +
         "\r\n",
     ""},
    {"n = 0 lists nothing; the stop follows the answer",
     {"0\r\n", "1 0\r\n", "1\r\n"},
     0,
     prompts + stop,
     ""},
    {"n negative", {"-3\r\n", "1 0\r\n", "1\r\n"}, 0, prompts + stop, ""},
    {"any choice but 2 takes the screen",
     {"1\r\n", "0.5 -1\r\n", "65538\r\n"},
     0,
     prompts + listingLine("1", "-.5000") + "\r\n" + stop + "\r\n",
     ""},
    {"overflow in the sequence",
     {"0\r\n", "1.0E308 1.0E308\r\n"},
     132,
     "unesite broj elemenata niza\r\nd(i+1)=b+d(i) i d(0)=k\r\nunesite b i k \r\n",
     "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n"},
    {"a bad answer for n",
     {"abc\r\n"},
     1,
     "unesite broj elemenata niza\r\n",
     "\r\nrun-time error F6101: READ(CON)\r\n- invalid INTEGER\r\n"},
    // The read began with the prompt's line still open and never ended it,
    // so closing the console at the exit ends that line once more.
    {"input ends",
     {},
     1,
     "unesite broj elemenata niza\r\n\r\n",
     "\r\nrun-time error F6501: READ(CON)\r\n- end of file encountered\r\n"},
};

class Dialogue : public FreshRun {
protected:
  std::optional<int> runProgram() {
    SequenceProgram program{};
    return exitOf([&] { runSequenceProgram(program); });
  }
  void startTerminal() {
    fake.inputTerminal = true;
    fake.outputTerminal = true;
    startConsole();
  }
};

TEST_F(Dialogue, OnTheTerminal) {
  for (const DialogueCase& example : dialogueCases) {
    restart();
    startTerminal();
    fake.input.assign(example.typed.begin(), example.typed.end());
    EXPECT_EQ(runProgram(), example.status) << example.name;
    EXPECT_EQ(fake.standardOutput, example.output) << example.name;
    EXPECT_EQ(fake.standardError, example.error) << example.name;
  }
}

TEST_F(Dialogue, MoreThanTenThousandElements) {
  startTerminal();
  fake.input = {"10002\r\n", "1 0\r\n", "1\r\n"};
  EXPECT_EQ(runProgram(), 0);
  const std::string last{listingLine("10002", "10002.0000") + "\r\n" + stop + "\r\n"};
  ASSERT_GE(fake.standardOutput.size(), last.size());
  EXPECT_EQ(fake.standardOutput.substr(fake.standardOutput.size() - last.size()), last);
}

// The sequence is never stored: the screen branch takes no memory at all,
// and the file branch only what its unit takes.
TEST_F(Dialogue, TheSequenceTakesNoMemory) {
  startTerminal();
  fake.allocationLimit = 0;
  fake.input = {"20000\r\n", "1 0\r\n", "1\r\n"};
  EXPECT_EQ(runProgram(), 0) << fake.standardError;
  const std::string last{listingLine("20000", "20000.0000") + "\r\n" + stop + "\r\n"};
  ASSERT_GE(fake.standardOutput.size(), last.size());
  EXPECT_EQ(fake.standardOutput.substr(fake.standardOutput.size() - last.size()), last);
}

TEST_F(Dialogue, FileBranchStoresAndReadsBack) {
  startTerminal();
  fake.input = {"2\r\n", "1 0\r\n", "2\r\n", "1\r\n", "2\r\n"};
  EXPECT_EQ(runProgram(), 0);
  const testing::FakeFile* file{fake.file("nizovi")};
  ASSERT_NE(file, nullptr);
  const std::string record2{std::string(8, ' ') + "i=    2" + std::string(9, ' ') +
                            "d=" + std::string(9, ' ') + "2.0000" + std::string(39, ' ') + "\r\n"};
  EXPECT_EQ(file->bytes.size(), 164U);
  EXPECT_EQ(file->bytes.substr(82), record2);
  EXPECT_FALSE(file->open);
  EXPECT_EQ(fake.standardOutput, prompts +
                                     "koliko slogova zelite \r\nod kog sloga zelite citanje \r\n" +
                                     listingLine("2", "2.0000") + "\r\n" + stop + "\r\n");
}

TEST_F(Dialogue, FileBranchTakesOnlyTheMemoryOfItsUnit) {
  startTerminal();
  fake.allocationLimit = 1024; // the unit's buffer is the largest block it needs
  fake.input = {"20000\r\n", "1 0\r\n", "2\r\n", "1\r\n", "20000\r\n"};
  EXPECT_EQ(runProgram(), 0) << fake.standardError;
  const testing::FakeFile* file{fake.file("nizovi")};
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->bytes.size(), 20000U * 82U);
  const std::string last{listingLine("20000", "20000.0000") + "\r\n" + stop + "\r\n"};
  ASSERT_GE(fake.standardOutput.size(), last.size());
  EXPECT_EQ(fake.standardOutput.substr(fake.standardOutput.size() - last.size()), last);
  EXPECT_EQ(fake.liveAllocations, 0U);
}

// Another program rewrites "nizovi" while this one asks which records to
// read back: whatever index a record holds only says where its element goes,
// and the echo shows the record as it stands.
TEST_F(Dialogue, ReadBackOfRecordsChangedBehindTheProgram) {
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
  startTerminal();
  const std::size_t count{std::size(cases)};
  fake.input = {"3\r\n", "1 0\r\n", "2\r\n", std::to_string(count) + "\r\n", "1\r\n"};
  fake.beforeInputRead = [&records](testing::FakePlatform& system) {
    for (auto& [handle, file] : system.files) {
      if (file.name == "nizovi" && file.bytes.size() == 3 * 82) {
        file.bytes = records;
      }
    }
  };
  EXPECT_EQ(runProgram(), 0) << fake.standardError;
  EXPECT_EQ(fake.standardOutput, prompts +
                                     "koliko slogova zelite \r\nod kog sloga zelite citanje \r\n" +
                                     screen + stop + "\r\n");
}

} // namespace
} // namespace niz
