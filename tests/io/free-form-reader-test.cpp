// Tests of free-form reads on the console: typed answers, separators, repeats, nulls and errors.
#include "io/free-form-reader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "errors/error-report.h"
#include "errors/exit-path.h"
#include "io/console-units.h"
#include "io/statement.h"
#include "support/fake-platform.h"

namespace niz {
namespace {

// Feeds scripted console input through beginRead and continueRead and checks the stored variables,
// the error text and the exit status. The tests run over tables: for a row, restart puts the fake
// platform, the error and exit state and the console units back to a fresh run, the variables are
// preset to sentinels, the statement runs, and the results are compared. That state outlives a
// single read, so a row must restart first, while tests of two statements or of a continued one
// deliberately do not restart in between. Failures that end the run arrive as a ProgramExit
// exception, which the read helper turns into a status.
constexpr std::int32_t unchanged{-99}; // an integer no case reads
constexpr double unchangedReal{-99.5}; // a real no case reads

// Being empty matters beyond the text comparison: statusFor takes an empty report to mean that the
// run was not ended.
constexpr std::string_view noReport{};
// The reports are compared as whole strings, so the leading line break, the unit name and the
// closing line break are all part of what is checked.
constexpr std::string_view integerOverflow{
    "\r\nrun-time error F6100: READ(CON)\r\n- INTEGER overflow on input\r\n"};
constexpr std::string_view invalidInteger{
    "\r\nrun-time error F6101: READ(CON)\r\n- invalid INTEGER\r\n"};
constexpr std::string_view realIndefinite{"\r\nrun-time error F6102: READ(CON)\r\n- REAL "
                                          "indefinite ( uninitialized or previous error )\r\n"};
constexpr std::string_view invalidReal{"\r\nrun-time error F6103: READ(CON)\r\n- invalid REAL\r\n"};
constexpr std::string_view realOverflow{
    "\r\nrun-time error F6104: READ(CON)\r\n- REAL math overflow\r\n"};
constexpr std::string_view multipleRadix{
    "\r\nrun-time error F6302: READ(CON)\r\n- multiple radix specifiers\r\n"};
constexpr std::string_view illegalRadix{
    "\r\nrun-time error F6303: READ(CON)\r\n- illegal radix specifier\r\n"};
constexpr std::string_view bufferOverflow{
    "\r\nrun-time error F6407: READ(CON)\r\n- terminal buffer overflow\r\n"};
constexpr std::string_view readFailed{
    "\r\nrun-time error F6500: READ(CON)\r\n- file not open for reading or file locked\r\n"};
constexpr std::string_view endOfFile{
    "\r\nrun-time error F6501: READ(CON)\r\n- end of file encountered\r\n"};
constexpr std::string_view repeatNotPositive{
    "\r\nrun-time error F6502: READ(CON)\r\n- positive integer expected in repeat field\r\n"};
constexpr std::string_view multipleRepeat{
    "\r\nrun-time error F6503: READ(CON)\r\n- multiple repeat field\r\n"};
constexpr std::string_view invalidListNumber{
    "\r\nrun-time error F6504: READ(CON)\r\n- invalid number in list-directed input\r\n"};

using Lines = std::vector<std::string>;
using Chunks = std::deque<std::string>;

// Lines typed at the terminal: each arrives in a read of its own, with its Enter.
Chunks typed(const Lines& lines) {
  // An empty line still becomes a chunk: {"", "5"} gives "\r\n" followed by "5\r\n", which is a
  // bare Enter and then the answer.
  Chunks chunks{};
  for (const std::string& line : lines) {
    chunks.push_back(line + "\r\n");
  }
  return chunks;
}

// Input shown in failure messages, control characters made visible.
std::string shown(const Chunks& chunks) {
  // The brackets mark where one read stops and the next starts, so {"1", "2\n"} is shown as
  // [1][2\n]. The tests build this text before reading, so it does not depend on what the read
  // leaves in the queue.
  std::string text{};
  for (const std::string& chunk : chunks) {
    text += "[";
    for (const char character : chunk) {
      if (character == '\r') {
        text += "\\r";
      } else if (character == '\n') {
        text += "\\n";
      } else if (character == '\x1a') {
        text += "^Z";
      } else {
        text += character;
      }
    }
    text += "]";
  }
  return text;
}

std::optional<int> statusFor(std::string_view report) {
  // Ties the two outcomes together: a case that expects a report also expects exit status 1, and a
  // case without one expects the statement to return normally.
  return report.empty() ? std::nullopt : std::optional<int>{1};
}

class FreeFormReaderTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The platform is handed over by address, and the fake is a member of the fixture, so TearDown
    // withdraws the pointer before the fake is destroyed.
    platform::usePlatform(&fake);
    restart(true, true, {});
  }
  void TearDown() override { platform::usePlatform(nullptr); }

  // A fresh run with the console made for the given terminals.
  void restart(bool inputTerminal, bool outputTerminal, Chunks input) {
    fake.inputTerminal = inputTerminal;
    fake.outputTerminal = outputTerminal;
    fake.input = std::move(input);
    // Cleared here, so a test that wants a failing read has to set the flag after calling restart,
    // not before.
    fake.failInputRead = false;
    fake.standardOutput.clear();
    fake.standardError.clear();
    // Needed because rows share one process: after a report, a failing read returns quietly
    // instead of printing and exiting, as the last test shows, so a failing row would otherwise
    // distort the rows after it.
    resetErrorReports();
    resetExitPath();
    // The units receive the terminal flags as arguments, so they have to be made again whenever a
    // row changes them.
    createConsoleUnits(inputTerminal, outputTerminal);
  }

  // One read statement; the exit status if it ended the run.
  static std::optional<int> read(std::initializer_list<Item> items) {
    // A statement that ends the run throws here rather than ending the test process, so the caller
    // can still inspect the variables and standard error. An empty result means the statement came
    // back.
    try {
      beginRead(console, freeForm, noRecord, items, ItemBatchEnd::EndOfStatement);
    } catch (const testing::ProgramExit& exit) {
      return exit.status;
    }
    return std::nullopt;
  }

  // Checks the report and exit status of a case described by `input`.
  void expectReport(const std::string& input, std::optional<int> status, std::string_view report) {
    EXPECT_EQ(fake.standardError, report) << "input " << input << ": expected report [" << report
                                          << "], got [" << fake.standardError << "]";
    // Checked apart from the text, so a report that is printed without ending the run, or an exit
    // without a report, also fails the case.
    EXPECT_EQ(status, statusFor(report)) << "input " << input << ": exit status";
  }

  testing::FakePlatform fake;
};

struct IntegerCase {
  Lines typed;             // lines typed at the terminal
  // In this table a failing row leaves n at its preset. So does "''", which is a null value and
  // gives no report. A lone sign does store something, namely 0. The accepted range is symmetric:
  // -2147483648 is an overflow although the type could hold it.
  std::int32_t value;      // n afterwards
  std::string_view report; // what standard error holds afterwards
};

// typed lines, n afterwards, report
const IntegerCase integerCases[] = {
    {{"", "5"}, 5, noReport},
    {{"   ", "\t", "5"}, 5, noReport},
    {{"5"}, 5, noReport},
    {{"  +5  "}, 5, noReport},
    {{"5 6"}, 5, noReport},
    {{"5,6"}, 5, noReport},
    {{"5/"}, 5, noReport},
    {{"3*7"}, 7, noReport},
    {{"''"}, unchanged, noReport},
    {{"'5'"}, unchanged, invalidListNumber},
    {{"(5)"}, unchanged, invalidListNumber},
    {{"*5"}, unchanged, repeatNotPositive},
    {{"0*5"}, unchanged, repeatNotPositive},
    {{"2*3*4"}, unchanged, multipleRepeat},
    {{"2.5*3"}, unchanged, invalidInteger},
    {{"1.5"}, unchanged, invalidInteger},
    {{"1e3"}, unchanged, invalidInteger},
    {{"12abc"}, unchanged, invalidInteger},
    {{"abc"}, unchanged, invalidInteger},
    {{"5L"}, unchanged, invalidInteger},
    {{"5l"}, 5, noReport},
    {{"-"}, 0, noReport},
    {{"+"}, 0, noReport},
    {{"2147483647"}, 2147483647, noReport},
    {{"2147483648"}, unchanged, integerOverflow},
    {{"-2147483648"}, unchanged, integerOverflow},
    {{"16#FF"}, 255, noReport},
    {{"#ff"}, 255, noReport},
    {{"16#0xff"}, 255, noReport},
    {{"+16#FF"}, 255, noReport},
    {{"16#-FF"}, -255, noReport},
    {{"10#"}, 0, noReport},
    {{"1#0"}, unchanged, illegalRadix},
    {{"37#1"}, unchanged, illegalRadix},
    {{"-16#FF"}, unchanged, illegalRadix},
    {{"16#1#2"}, unchanged, multipleRadix},
    {{"\x1a"}, unchanged, endOfFile},
    {{"12\x1a"}, unchanged, endOfFile},
};

TEST_F(FreeFormReaderTest, ReadsAnIntegerAnswer) {
  for (const IntegerCase& row : integerCases) {
    restart(true, true, typed(row.typed));
    const std::string input{shown(fake.input)};
    // The preset must differ from every expected value, because rows such as "-" and "10#" store a
    // genuine 0 that has to be told apart from nothing being stored.
    std::int32_t n{unchanged};
    const std::optional<int> status{read({into(n)})};
    EXPECT_EQ(n, row.value) << "input " << input << ": expected n " << row.value << ", got " << n;
    expectReport(input, status, row.report);
  }
}

// Two variables make separators, nulls and repeats visible. "2*3.5" fills both from one value, and
// "3*7" leaves a repetition over without complaint. In "1,,2" the second value is null, so k keeps
// its preset and the 2 is not used. "2* 7" is a null repeated twice, so the 7 reaches neither
// variable.
struct RealCase {
  Lines typed;             // lines typed at the terminal
  // Values are stored one at a time: "1 1e309" leaves b at 1.0 although k overflows, whereas "1e
  // 7" fails on the first value and leaves both alone.
  double b;                // b afterwards
  double k;                // k afterwards
  std::string_view report; // what standard error holds afterwards
};

constexpr double same{unchangedReal};

// typed lines, b afterwards, k afterwards, report
const RealCase realCases[] = {
    {{"1 2"}, 1.0, 2.0, noReport},
    {{"1,2"}, 1.0, 2.0, noReport},
    {{"1 , 2"}, 1.0, 2.0, noReport},
    {{"1", "2"}, 1.0, 2.0, noReport},
    {{"", "  ", "1 2"}, 1.0, 2.0, noReport},
    {{"1", ",2"}, 1.0, 2.0, noReport},
    {{"1,", "2"}, 1.0, 2.0, noReport},
    {{"1,,2"}, 1.0, same, noReport},
    {{",2"}, same, 2.0, noReport},
    {{"1/"}, 1.0, same, noReport},
    {{"2*3.5"}, 3.5, 3.5, noReport},
    {{"3*7"}, 7.0, 7.0, noReport},
    {{"2*"}, same, same, noReport},
    {{"2*,"}, same, same, noReport},
    {{"2* 7"}, same, same, noReport},
    {{"1e3 7"}, 1000.0, 7.0, noReport},
    {{"1E3 7"}, 1000.0, 7.0, noReport},
    {{"1d3 7"}, 1000.0, 7.0, noReport},
    {{"1+3 7"}, 1000.0, 7.0, noReport},
    {{"1.5-2 7"}, 0.015, 7.0, noReport},
    {{".5 7"}, 0.5, 7.0, noReport},
    {{"5. 7"}, 5.0, 7.0, noReport},
    {{"5 7"}, 5.0, 7.0, noReport},
    {{". 7"}, 0.0, 7.0, noReport},
    {{"E5 7"}, 0.0, 7.0, noReport},
    {{"1e-400 7"}, 0.0, 7.0, noReport},
    {{"1e 7"}, same, same, invalidReal},
    {{"1.2.3 7"}, same, same, invalidReal},
    {{".. 7"}, same, same, realIndefinite},
    {{"1e309 7"}, same, same, realOverflow},
    {{std::string(101, '0') + " 7"}, same, same, invalidReal},
    {{"1 1e309"}, 1.0, same, realOverflow},
};

TEST_F(FreeFormReaderTest, ReadsTwoRealAnswers) {
  for (const RealCase& row : realCases) {
    restart(true, true, typed(row.typed));
    const std::string input{shown(fake.input)};
    double b{unchangedReal};
    double k{unchangedReal};
    const std::optional<int> status{read({into(b), into(k)})};
    // The comparison is exact, with no tolerance: "1.5-2" must give the very double that the
    // literal 0.015 denotes.
    EXPECT_EQ(b, row.b) << "input " << input << ": expected b " << row.b << ", got " << b;
    EXPECT_EQ(k, row.k) << "input " << input << ": expected k " << row.k << ", got " << k;
    expectReport(input, status, row.report);
  }
}

struct CharacterCase {
  Lines typed;            // lines typed at the terminal
  // Shorter texts are padded with blanks and longer ones cut, so "abcdefgh" gives "abcdef". A
  // quoted text runs on over the line end: 'ab and cd' join to "abcd" plus two blanks. Quotes also
  // keep blanks, commas and slashes as text, and a doubled quote stands for one.
  std::string_view value; // the six characters afterwards
};

// typed lines, the variable afterwards
const CharacterCase characterCases[] = {
    {{"'ab", "cd'"}, "abcd  "}, {{"'it''s'"}, "it's  "}, {{"'a b,c/'"}, "a b,c/"},
    {{"abcdefgh"}, "abcdef"},   {{"(a,b)"}, "a,b   "},   {{"''"}, "xxxxxx"},
};

TEST_F(FreeFormReaderTest, ReadsACharacterVariable) {
  for (const CharacterCase& row : characterCases) {
    restart(true, true, typed(row.typed));
    const std::string input{shown(fake.input)};
    // Filling with x separates a variable left alone from one set to blanks: the null value ''
    // must leave all six x in place.
    std::array<char, 6> text{'x', 'x', 'x', 'x', 'x', 'x'};
    const std::optional<int> status{read({into(text)})};
    // The array has no terminator, so the view takes its length from the array.
    const std::string_view got{text.data(), text.size()};
    EXPECT_EQ(got, row.value) << "input " << input << ": expected [" << row.value << "], got ["
                              << got << "]";
    expectReport(input, status, noReport);
  }
}

struct StreamCase {
  bool terminal;           // standard input is a terminal
  // The rows sit on both sides of the length limits. On a terminal, 129 zeros, a 5 and the line
  // end make 132 characters and are read, while one more zero overflows, as do 132 characters
  // without a line end. Redirected, 256 digits are read as a value and 257 are an invalid integer.
  // A redirected line may arrive in pieces: "1" and "2\n" give 12.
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
  // Set after restart, which clears it. A usable answer is queued, so the expected report can only
  // come from the failing read.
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
  // The first value was stored before the second item needed another record, and the error that
  // follows must not undo it.
  EXPECT_EQ(b, 1.0);
  EXPECT_EQ(k, unchangedReal);
  expectReport("redirected [1\\n]", status, endOfFile);
}

struct TwoReadsCase {
  bool terminal;       // standard input is a terminal
  Chunks chunks;       // what each read of standard input delivers
  std::int32_t first;  // n after the first statement
  // This is the first value of the next line, not what the first statement left behind: "5 6"
  // followed by "7" gives 5 and then 7. An empty line in between is skipped.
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
    // No restart between the statements, since what the console unit carries from the first to the
    // second is the thing under test.
    const std::optional<int> second{read({into(m)})};
    EXPECT_EQ(n, row.first) << "input " << input << ": expected n " << row.first << ", got " << n;
    EXPECT_EQ(m, row.second) << "input " << input << ": expected m " << row.second << ", got " << m;
    // If the first statement ended the run, its status is the one reported; otherwise the second
    // one's is.
    expectReport(input, first.has_value() ? first : second, noReport);
  }
}

struct ContinueCase {
  bool terminal;  // standard input is a terminal
  Chunks chunks;  // what each read of standard input delivers
  std::int32_t i; // the index read by the first batch
  // Repeats and slashes reach across the batches. "2*4" supplies both the index and the element,
  // so d[4] becomes 4.0, while the slash in "3/ 7.5" leaves d[3] at its preset.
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
    // Called directly because the read helper closes the statement after its items, and here it
    // has to stay open for continueRead.
    beginRead(console, freeForm, noRecord, {into(i)}, ItemBatchEnd::MoreItemsFollow);
    // These checks are assertions because i is used as an index next: a wrong value, such as the
    // preset -99, stops the test before it reaches outside d.
    ASSERT_EQ(i, row.i) << "input " << input << ": expected i " << row.i << ", got " << i;
    ASSERT_TRUE(i >= 0 && i < static_cast<std::int32_t>(d.size()));
    double& element{d[static_cast<std::size_t>(i)]};
    // The target depends on the i just read, which is why the statement is split in two; this
    // batch also closes it.
    continueRead({into(element)}, ItemBatchEnd::EndOfStatement);
    EXPECT_EQ(element, row.element)
        << "input " << input << ": expected d[i] " << row.element << ", got " << element;
    EXPECT_EQ(fake.standardError, noReport) << "input " << input;
  }
}

struct PromptCase {
  bool inputTerminal;      // standard input is a terminal
  bool outputTerminal;     // standard output is a terminal
  // The line end shows up only when input and output are both terminals; with either one
  // redirected, the prompt stays as it was written.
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
    // Compared only after both statements, so the line end counts whether the write or the read
    // produced it.
    EXPECT_EQ(fake.standardOutput, row.output)
        << "terminals in " << row.inputTerminal << " out " << row.outputTerminal << ": expected ["
        << row.output << "], got [" << fake.standardOutput << "]";
    EXPECT_EQ(n, 5);
  }
}

struct AfterReportCase {
  Chunks chunks;  // what each read of standard input delivers
  bool failRead;  // the first read of standard input fails
  // In "5 x 6" the 5 is stored before x fails, and the 6 must not then slip into m. In "(5) 6" the
  // first item already fails, so neither variable changes.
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
    // Puts the run into the state after a report. The exit is swallowed so that the test can go
    // on, and restart must not be called after this point, as it would wipe that state.
    try {
      reportError(ErrorId::EndOfFile, ": READ(", "CON");
    } catch (const testing::ProgramExit&) {
    }
    // Drops the text of the staged report, so the check at the end sees only what the read itself
    // prints.
    fake.standardError.clear();
    fake.failInputRead = row.failRead;
    std::int32_t n{unchanged};
    std::int32_t m{unchanged};
    const std::optional<int> status{read({into(n), into(m)})};
    // In a fresh run an input such as "2*3*4" ends the run with status 1; here the statement must
    // return instead.
    EXPECT_EQ(status, std::nullopt) << "input " << input;
    EXPECT_EQ(n, row.n) << "input " << input << ": expected n " << row.n << ", got " << n;
    EXPECT_EQ(m, unchanged) << "input " << input << ": expected m unchanged, got " << m;
    EXPECT_EQ(fake.standardError, noReport) << "input " << input;
  }
}

} // namespace
} // namespace niz
