// Free-form reads and their records: terminal against redirected input,
// failed and ended input, statements in a row, continued reads, prompts.
#include "transfer/free-form-reader.h"

#include "transfer/free-form-reader-fixture.h"

namespace niz {
namespace {

struct StreamCase {
  bool terminal;           // standard input is a terminal
  Chunks chunks;           // what each read of standard input delivers
  std::int32_t value;      // n afterwards
  std::string_view report; // what standard error holds afterwards
};

// terminal, input chunks, n afterwards, report
const StreamCase streamCases[] = {
    {true, {std::string(132, '1')}, unchanged, bufferOverflow},
    {true, {std::string(130, '0') + "5\r\n"}, unchanged, bufferOverflow},
    {true, {std::string(129, '0') + "5\r\n"}, 5, noReport},
    {false, {}, unchanged, endOfFile},
    {false, {"5"}, unchanged, endOfFile},
    {false, {"\n\r\n \t \n5\n"}, 5, noReport},
    {false, {"1", "2\n"}, 12, noReport},
    {false, {std::string(200, ' ') + "5\n"}, 5, noReport},
    {false, {std::string(255, '0') + "5\n"}, 5, noReport},
    {false, {std::string(256, '0') + "5\n"}, unchanged, invalidInteger},
};

TEST_F(FreeFormReaderTest, TakesRecordsFromTheTerminalOrARedirectedStream) {
  for (const StreamCase& row : streamCases) {
    restart(row.terminal, row.terminal, row.chunks);
    const std::string input{(row.terminal ? "terminal " : "redirected ") + shown(fake.input)};
    std::int32_t n{unchanged};
    const std::optional<int> status{read({into(n)})};
    EXPECT_EQ(n, row.value) << "input " << input << ": expected n " << row.value << ", got " << n;
    expectReport(input, status, row.report);
  }
}

TEST_F(FreeFormReaderTest, AFailedReadOfStandardInputIsReported) {
  restart(true, true, {"5\r\n"});
  fake.failInputRead = true;
  std::int32_t n{unchanged};
  const std::optional<int> status{read({into(n)})};
  EXPECT_EQ(n, unchanged);
  expectReport("[5\\r\\n] after a failing read", status, readFailed);
}

TEST_F(FreeFormReaderTest, InputRunningOutMidStatementKeepsTheValuesRead) {
  restart(false, false, {"1\n"});
  double b{unchangedReal};
  double k{unchangedReal};
  const std::optional<int> status{read({into(b), into(k)})};
  EXPECT_EQ(b, 1.0);
  EXPECT_EQ(k, unchangedReal);
  expectReport("redirected [1\\n]", status, endOfFile);
}

struct OverlongCase {
  bool terminal;           // standard input is a terminal
  bool real;               // the item is a real, else an integer
  Chunks chunks;           // the value's input; a chunk never taken follows it
  std::string_view report; // what standard error holds afterwards
};

const std::string digits257(257, '7');
const std::string zeros300(300, '\0');

// terminal, real item, input chunks, report
const OverlongCase overlongCases[] = {
    {false, false, {digits257}, invalidInteger},
    {false, true, {digits257}, invalidReal},
    {false, false, {zeros300}, invalidInteger},
    {false, false, {"'" + digits257}, invalidListNumber},
    {false, true, {"(" + digits257}, invalidListNumber},
    {false, false, {"2*" + digits257}, invalidInteger},
    {true,
     true,
     {"'" + std::string(120, 'a') + "\r\n", std::string(120, 'a') + "\r\n",
      std::string(20, 'a') + "\r\n"},
     invalidListNumber},
};

// A value for a number that passes 256 characters is reported there, without
// reading on: input that never ends a value (all zero bytes) ends the run.
TEST_F(FreeFormReaderTest, ValueOverItsRoomIsReportedWithoutReadingOn) {
  const std::string untouched{"5\n"};
  for (const OverlongCase& row : overlongCases) {
    Chunks chunks{row.chunks};
    chunks.push_back(untouched);
    restart(row.terminal, row.terminal, chunks);
    const std::string input{(row.terminal ? "terminal " : "redirected ") + shown(row.chunks) +
                            (row.real ? " into a real" : " into an integer")};
    std::int32_t n{unchanged};
    double b{unchangedReal};
    const std::optional<int> status{row.real ? read({into(b)}) : read({into(n)})};
    EXPECT_EQ(n, unchanged) << "input " << input;
    EXPECT_EQ(b, unchangedReal) << "input " << input;
    expectReport(input, status, row.report);
    EXPECT_FALSE(fake.input.empty() || fake.input.back() != untouched)
        << "input " << input << ": read on past the value";
  }
}

struct TwoReadsCase {
  bool terminal;       // standard input is a terminal
  Chunks chunks;       // what each read of standard input delivers
  std::int32_t first;  // n after the first statement
  std::int32_t second; // m after the second statement
};

// terminal, input chunks, n after the first read, m after the second
const TwoReadsCase twoReadsCases[] = {
    {false, {"5\r\n7\r\n"}, 5, 7},       {false, {"5\n\n7\n"}, 5, 7},
    {false, {"5 6\n7\n"}, 5, 7},         {false, {"\n5 6\n7\n"}, 5, 7},
    {true, {"5 6\r\n", "7\r\n"}, 5, 7},  {true, {"5,6\r\n", "7\r\n"}, 5, 7},
    {true, {"5/ 6\r\n", "7\r\n"}, 5, 7}, {true, {"\r\n", "5 6\r\n", "7\r\n"}, 5, 7},
};

TEST_F(FreeFormReaderTest, DropsTheRestOfTheLineAtTheEndOfTheStatement) {
  for (const TwoReadsCase& row : twoReadsCases) {
    restart(row.terminal, row.terminal, row.chunks);
    const std::string input{(row.terminal ? "terminal " : "redirected ") + shown(fake.input)};
    std::int32_t n{unchanged};
    std::int32_t m{unchanged};
    const std::optional<int> first{read({into(n)})};
    const std::optional<int> second{read({into(m)})};
    EXPECT_EQ(n, row.first) << "input " << input << ": expected n " << row.first << ", got " << n;
    EXPECT_EQ(m, row.second) << "input " << input << ": expected m " << row.second << ", got " << m;
    expectReport(input, first.has_value() ? first : second, noReport);
  }
}

struct ContinueCase {
  bool terminal;  // standard input is a terminal
  Chunks chunks;  // what each read of standard input delivers
  std::int32_t i; // the index read by the first batch
  double element; // d[i] after the continued batch
};

// terminal, input chunks, i, d[i] afterwards
const ContinueCase continueCases[] = {
    {true, {"3 7.5\r\n"}, 3, 7.5}, {true, {"3\r\n", "7.5\r\n"}, 3, 7.5},
    {true, {"2*4\r\n"}, 4, 4.0},   {true, {"3/ 7.5\r\n"}, 3, unchangedReal},
    {false, {"3,7.5\n"}, 3, 7.5},
};

TEST_F(FreeFormReaderTest, ContinuedReadGoesOnInTheSameRecord) {
  for (const ContinueCase& row : continueCases) {
    restart(row.terminal, row.terminal, row.chunks);
    const std::string input{(row.terminal ? "terminal " : "redirected ") + shown(fake.input)};
    std::array<double, 6> d{};
    d.fill(unchangedReal);
    std::int32_t i{unchanged};
    beginRead(console, freeForm, noRecord, {into(i)}, ItemBatchEnd::MoreItemsFollow);
    ASSERT_EQ(i, row.i) << "input " << input << ": expected i " << row.i << ", got " << i;
    ASSERT_TRUE(i >= 0 && i < static_cast<std::int32_t>(d.size()));
    double& element{d[static_cast<std::size_t>(i)]};
    continueRead({into(element)}, ItemBatchEnd::EndOfStatement);
    EXPECT_EQ(element, row.element)
        << "input " << input << ": expected d[i] " << row.element << ", got " << element;
    EXPECT_EQ(fake.standardError, noReport) << "input " << input;
  }
}

struct PromptCase {
  bool inputTerminal;      // standard input is a terminal
  bool outputTerminal;     // standard output is a terminal
  std::string_view output; // standard output after the prompt and the read
};

// input terminal, output terminal, standard output afterwards
const PromptCase promptCases[] = {
    {true, true, "unesite broj elemenata niza\r\n"},
    {false, false, "unesite broj elemenata niza"},
    {true, false, "unesite broj elemenata niza"},
    {false, true, "unesite broj elemenata niza"},
};

TEST_F(FreeFormReaderTest, ReadAfterAPromptEndsThePromptLineOnlyOnASingleConsoleUnit) {
  for (const PromptCase& row : promptCases) {
    restart(row.inputTerminal, row.outputTerminal, {"5\r\n"});
    std::int32_t n{unchanged};
    beginWrite(console, freeForm, noRecord, {item("unesite broj elemenata niza")},
               ItemBatchEnd::EndOfStatement);
    beginRead(console, freeForm, noRecord, {into(n)}, ItemBatchEnd::EndOfStatement);
    EXPECT_EQ(fake.standardOutput, row.output)
        << "terminals in " << row.inputTerminal << " out " << row.outputTerminal << ": expected ["
        << row.output << "], got [" << fake.standardOutput << "]";
    EXPECT_EQ(n, 5);
  }
}

struct AfterReportCase {
  Chunks chunks;  // what each read of standard input delivers
  bool failRead;  // the first read of standard input fails
  std::int32_t n; // n afterwards
};

// input chunks, a failing read, n afterwards (m stays unchanged throughout)
const AfterReportCase afterReportCases[] = {
    {{}, false, unchanged},
    {{}, true, unchanged},
    {{"'abc\r\n"}, false, unchanged},
    {{"(5\r\n"}, false, unchanged},
    {{"2*3*4\r\n"}, false, unchanged},
    {{"(5) 6\r\n"}, false, unchanged},
    {{"5 x 6\r\n"}, false, 5},
    {{std::string(132, '1'), std::string(132, '1')}, false, unchanged},
};

// Once a report has been made the failing steps come back; the read must
// still end, take nothing more and store nothing more.
TEST_F(FreeFormReaderTest, ReadEndsWhenFailuresComeBackAfterAReport) {
  for (const AfterReportCase& row : afterReportCases) {
    restart(true, true, row.chunks);
    const std::string input{shown(fake.input)};
    (void)exitOf([] { reportError(ErrorId::EndOfFile, ": READ(", "CON"); });
    fake.standardError.clear();
    fake.failInputRead = row.failRead;
    std::int32_t n{unchanged};
    std::int32_t m{unchanged};
    const std::optional<int> status{read({into(n), into(m)})};
    EXPECT_EQ(status, std::nullopt) << "input " << input;
    EXPECT_EQ(n, row.n) << "input " << input << ": expected n " << row.n << ", got " << n;
    EXPECT_EQ(m, unchanged) << "input " << input << ": expected m unchanged, got " << m;
    EXPECT_EQ(fake.standardError, noReport) << "input " << input;
  }
}

} // namespace
} // namespace niz
