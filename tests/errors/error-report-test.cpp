// The layout of the reports, the exit statuses, and at most one report a run.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "errors/error-report.h"
#include "errors/exit-path.h"
#include "statement/statement.h"
#include "support/fresh-run.h"

namespace niz {
namespace {

using testing::FreshRun;

// Runs failures and exits against a fake platform, then compares the exit status and the exact
// bytes on standard error. Failed statements end with status 1, math errors with 132, and internal
// and start-up errors with 255. The tables drive one run per row, while the other tests follow the
// exit path itself: the order of registered steps, a failure inside one of them, and a second
// exit.
struct ReportCase {
  ErrorId id;            // the message
  // Carries the leading colon and the opening parenthesis; the report adds only the closing one,
  // so ": OPEN(" with "nizovi" prints ": OPEN(nizovi)".
  const char* statement; // the statement name
  const char* unit;      // the unit name
  std::string expected;  // standard error
};

// message | statement | unit | report
const std::vector<ReportCase> reportCases{
    {ErrorId::FileAlreadyExists, ": OPEN(", "nizovi",
     "\r\nrun-time error F6415: OPEN(nizovi)\r\n- file already exists\r\n"},
    {ErrorId::IllegalRecordNumber, ": READ(", "nizovi",
     "\r\nrun-time error F6311: READ(nizovi)\r\n- illegal record number\r\n"},
    {ErrorId::InvalidInteger, ": READ(", "CON",
     "\r\nrun-time error F6101: READ(CON)\r\n- invalid INTEGER\r\n"},
    {ErrorId::RealIndefinite, ": READ(", "CON",
     "\r\nrun-time error F6102: READ(CON)\r\n- REAL indefinite ( uninitialized or previous error "
     ")\r\n"},
    {ErrorId::IntegerOverflow, ": READ(", "CON",
     "\r\nrun-time error F6100: READ(CON)\r\n- INTEGER overflow on input\r\n"},
    {ErrorId::HeapSpaceLimit, ": OPEN(", "nizovi",
     "\r\nrun-time error F6700: OPEN(nizovi)\r\n- heap space limit exceeded\r\n"},
    {ErrorId::NoSpaceLeft, ": WRITE(", "nizovi",
     "\r\nrun-time error F6422: WRITE(nizovi)\r\n- no space left on device\r\n"},
    {ErrorId::InvalidListNumber, ": READ(", "CON",
     "\r\nrun-time error F6504: READ(CON)\r\n- invalid number in list-directed input\r\n"},
};

class ErrorReports : public FreshRun {};

TEST_F(ErrorReports, LayoutAndStatus) {
  for (const ReportCase& example : reportCases) {
    // A run reports at most one error, so without a new run the second row would print nothing.
    restart();
    const std::optional<int> status{
        exitOf([&] { reportError(example.id, example.statement, example.unit); })};
    EXPECT_EQ(status, 1) << example.expected;
    EXPECT_EQ(fake.standardError, example.expected);
    EXPECT_EQ(fake.standardOutput, "");
  }
}

TEST_F(ErrorReports, MathOverflow) {
  EXPECT_EQ(exitOf([] { reportMathError(MathException::Overflow); }), 132);
  EXPECT_EQ(fake.standardError,
            "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n");
}

// The lookup failure replaces the whole report: the statement and unit passed in do not appear,
// and the status is 255 instead of 1.
TEST_F(ErrorReports, ANumberWithoutAMessageIsAnInternalError) {
  // numbers the message table does not hold
  const ErrorId unknown[]{static_cast<ErrorId>(999), ErrorId::None};
  for (const ErrorId id : unknown) {
    restart();
    startConsole();
    const std::string trace{"number " + std::to_string(static_cast<int>(id))};
    EXPECT_EQ(exitOf([&] { reportError(id, ": READ(", "CON"); }), 255) << trace;
    EXPECT_EQ(fake.standardError, "\r\ninternal error: a run-time error without a message\r\n")
        << trace;
  }
}

// Lives outside the test so that failingStep, a plain function, can count its calls.
int stepRuns{0};
void failingStep() {
  ++stepRuns;
  reportError(ErrorId::NoSpaceLeft, ": WRITE(", "CON");
}

// The end-of-file report starts the exit, which runs failingStep, which reports again. That inner
// report must print nothing and must not start the steps over, hence one call and only the F6501
// text. Both reports would give status 1, so the status alone cannot tell them apart.
TEST_F(ErrorReports, SecondFailureDuringExitIsNotReported) {
  stepRuns = 0;
  registerExitStep(failingStep);
  EXPECT_EQ(exitOf([] { reportError(ErrorId::EndOfFile, ": READ(", "CON"); }), 1);
  EXPECT_EQ(stepRuns, 1);
  EXPECT_EQ(fake.standardError,
            "\r\nrun-time error F6501: READ(CON)\r\n- end of file encountered\r\n");
}

TEST_F(ErrorReports, ExitStepsRunOnceInReverseOrder) {
  // Static, so the lambdas below can append to it without a capture; it outlives the test and is
  // therefore cleared first.
  static std::string order;
  order.clear();
  registerExitStep([] { order += 'a'; });
  registerExitStep([] { order += 'b'; });
  EXPECT_EQ(exitOf([] { exitProgram(0); }), 0);
  // The second exit finds no steps left to run; if it ran them again, the order would read "baba".
  EXPECT_EQ(exitOf([] { exitProgram(0); }), 0);
  EXPECT_EQ(order, "ba");
}

struct MachineCase {
  StartUpError error;   // the condition
  int status;           // exit status
  std::string expected; // standard error
  // True only for the integer division; the other conditions end the program without running the
  // exit steps.
  bool unitsClosed;     // the exit steps ran: the open console line was ended
};

// condition | status | report | units closed
const std::vector<MachineCase> machineCases{
    {StartUpError::IntegerDivideByZero, 255,
     "\r\nrun-time error R6003\r\n- integer divide by 0\r\n", true},
    {StartUpError::StackOverflow, 255, "\r\nrun-time error R6000\r\n- stack overflow\r\n", false},
    {StartUpError::FloatingPointNotLoaded, 255,
     "\r\nrun-time error R6002\r\n- floating point not loaded\r\n", false},
    {StartUpError::NoSpaceForEnvironment, 255,
     "\r\nrun-time error R6009\r\n- not enough space for environment\r\n", false},
};

TEST_F(ErrorReports, MachineConditions) {
  for (const MachineCase& example : machineCases) {
    restart();
    startConsole();
    // Leaves "q" on an unfinished console line. Closing the units ends that line, so "q\r\n" on
    // standard output proves the exit steps ran and a bare "q" proves they did not.
    beginWrite(console, freeForm, noRecord, {item("q")}, ItemBatchEnd::EndOfStatement);
    EXPECT_EQ(exitOf([&] { reportStartUpError(example.error); }), example.status);
    EXPECT_EQ(fake.standardError, example.expected);
    EXPECT_EQ(fake.standardOutput, example.unitsClosed ? "q\r\n" : "q") << example.expected;
  }
}

TEST_F(ErrorReports, StartUpReadiesTheProcessOnce) {
  startConsole();
  EXPECT_EQ(fake.preparations, 1);
}

TEST_F(ErrorReports, StartUpHasIntegerDivisionReported) {
  startConsole();
  // Stops the test here when start-up installed no handler, since the next statement calls it.
  ASSERT_NE(fake.integerDivideHandler, nullptr);
  EXPECT_EQ(exitOf([&] { fake.integerDivideHandler(); }), 255);
  EXPECT_EQ(fake.standardError, "\r\nrun-time error R6003\r\n- integer divide by 0\r\n");
}

} // namespace
} // namespace niz
