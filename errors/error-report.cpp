// Writing run-time error reports.
#include "errors/error-report.h"

#include "errors/exit-path.h"
#include "errors/report-text.h"
#include "platform/platform.h"

namespace niz {
namespace {

bool latched{false};

} // namespace

bool reportMade() { return latched; }

void resetErrorReports() { latched = false; }

void reportError(ErrorId id, std::string_view statementName, std::string_view unitName) {
  if (latched) {
    return;
  }
  latched = true;
  ReportText report{};
  report.add(lineEnd);
  report.add("run-time error F");
  report.addNumber(6000 + static_cast<int>(id), 4);
  report.add(statementName);
  report.add(unitName);
  report.add(")");
  report.add(lineEnd);
  report.add("- ");
  report.add(messageOf(id).text);
  report.add(lineEnd);
  report.writeTo(platform::standardError);
  exitProgram(1);
}

void reportMathError(int exception) {
  if (latched) {
    return;
  }
  latched = true;
  ReportText report{};
  report.add(lineEnd);
  report.add("run-time error M61");
  report.addNumber(exception, 2);
  report.add(": MATH");
  report.add(lineEnd);
  report.add("- floating-point error: ");
  // The program's additions can raise nothing but overflow.
  report.add(exception == 4 ? "overflow" : "exception");
  report.add(lineEnd);
  report.writeTo(platform::standardError);
  exitProgram(128 + exception);
}

namespace {

struct StartUpMessage {
  StartUpError error;    // the condition
  int number;            // R60 and this digit
  std::string_view text; // the line after the code
};

constexpr StartUpMessage startUpMessages[]{
    {StartUpError::StackOverflow, 0, "- stack overflow"},
    {StartUpError::FloatingPointNotLoaded, 2, "- floating point not loaded"},
    {StartUpError::IntegerDivideByZero, 3, "- integer divide by 0"},
    {StartUpError::NoSpaceForEnvironment, 9, "- not enough space for environment"},
};

} // namespace

void reportStartUpError(StartUpError error) {
  if (latched) {
    return;
  }
  latched = true;
  const StartUpMessage* message{&startUpMessages[0]};
  for (const StartUpMessage& candidate : startUpMessages) {
    if (candidate.error == error) {
      message = &candidate;
    }
  }
  ReportText report{};
  report.add(lineEnd);
  report.add("run-time error R60");
  report.addNumber(message->number, 2);
  report.add(lineEnd);
  report.add(message->text);
  report.add(lineEnd);
  report.writeTo(platform::standardError);
  constexpr int machineStatus{255};
  if (error == StartUpError::IntegerDivideByZero) {
    exitProgram(machineStatus);
  }
  // The short exit: no exit step runs.
  platform::os().exitProcess(machineStatus);
}

} // namespace niz
