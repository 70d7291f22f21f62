// The layout of the reports, the exit statuses, and at most one report a run.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "errors/error-report.h"
#include "errors/exit-path.h"
#include "support/fresh-run.h"

namespace niz {
namespace {

using testing::FreshRun;

struct ReportCase {
  ErrorId id;              // the message
  const char* statement;   // the statement name
  const char* unit;        // the unit name
  std::string expected;    // standard error
};

// message | statement | unit | report
const std::vector<ReportCase> reportCases{
    {ErrorId::FileAlreadyExists, ": OPEN(", "nizovi",
     "\r\nrun-time error F6415: OPEN(nizovi)\r\n- file already exists\r\n"},
    {ErrorId::IllegalRecordNumber, ": READ(", "nizovi",
     "\r\nrun-time error F6311: READ(nizovi)\r\n- illegal record number\r\n"},
    {ErrorId::InvalidInteger, ": READ(", "CON", "\r\nrun-time error F6101: READ(CON)\r\n- invalid INTEGER\r\n"},
    {ErrorId::RealIndefinite, ": READ(", "CON",
     "\r\nrun-time error F6102: READ(CON)\r\n- REAL indefinite ( uninitialized or previous error )\r\n"},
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
    restart();
    const int status{exitStatusOf([&] { reportError(example.id, example.statement, example.unit); })};
    EXPECT_EQ(status, 1) << example.expected;
    EXPECT_EQ(fake.standardError, example.expected);
    EXPECT_EQ(fake.standardOutput, "");
  }
}

TEST_F(ErrorReports, MathOverflow) {
  EXPECT_EQ(exitStatusOf([] { reportMathError(4); }), 132);
  EXPECT_EQ(fake.standardError, "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n");
}

int stepRuns{0};
void failingStep() {
  ++stepRuns;
  reportError(ErrorId::NoSpaceLeft, ": WRITE(", "CON");
}

TEST_F(ErrorReports, SecondFailureDuringExitIsNotReported) {
  stepRuns = 0;
  registerExitStep(failingStep);
  EXPECT_EQ(exitStatusOf([] { reportError(ErrorId::EndOfFile, ": READ(", "CON"); }), 1);
  EXPECT_EQ(stepRuns, 1);
  EXPECT_EQ(fake.standardError, "\r\nrun-time error F6501: READ(CON)\r\n- end of file encountered\r\n");
}

TEST_F(ErrorReports, ExitStepsRunOnceInReverseOrder) {
  static std::string order;
  order.clear();
  registerExitStep([] { order += 'a'; });
  registerExitStep([] { order += 'b'; });
  EXPECT_EQ(exitStatusOf([] { exitProgram(0); }), 0);
  EXPECT_EQ(exitStatusOf([] { exitProgram(0); }), 0);
  EXPECT_EQ(order, "ba");
}

} // namespace
} // namespace niz
