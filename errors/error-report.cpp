// The message table and the writing of run-time error reports.
#include "errors/error-report.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>

#include "errors/exit-path.h"
#include "platform/platform.h"

namespace niz {
namespace {

constexpr std::array messages{
    ErrorMessage{ErrorId::IntegerOverflow, "INTEGER overflow on input"},
    ErrorMessage{ErrorId::InvalidInteger, "invalid INTEGER"},
    // subtle: the words of a message are joined by single blanks, hence the
    // blanks inside the parentheses.
    ErrorMessage{ErrorId::RealIndefinite, "REAL indefinite ( uninitialized or previous error )"},
    ErrorMessage{ErrorId::InvalidReal, "invalid REAL"},
    ErrorMessage{ErrorId::RealOverflow, "REAL math overflow"},
    ErrorMessage{ErrorId::MultipleRadix, "multiple radix specifiers"},
    ErrorMessage{ErrorId::IllegalRadix, "illegal radix specifier"},
    ErrorMessage{ErrorId::IllegalRecordNumber, "illegal record number"},
    ErrorMessage{ErrorId::TerminalBufferOverflow, "terminal buffer overflow"},
    ErrorMessage{ErrorId::ShareNotInstalled, "SHARE not installed"},
    ErrorMessage{ErrorId::AccessNotAllowed, "access not allowed"},
    ErrorMessage{ErrorId::FileAlreadyExists, "file already exists"},
    ErrorMessage{ErrorId::FileNotFound, "file not found"},
    ErrorMessage{ErrorId::TooManyOpenFiles, "too many open files"},
    ErrorMessage{ErrorId::FileReadOnly, "file read-only or locked against writing"},
    ErrorMessage{ErrorId::NoSpaceLeft, "no space left on device"},
    ErrorMessage{ErrorId::FileNotOpenForReading, "file not open for reading or file locked"},
    ErrorMessage{ErrorId::EndOfFile, "end of file encountered"},
    ErrorMessage{ErrorId::RepeatNotPositive, "positive integer expected in repeat field"},
    ErrorMessage{ErrorId::MultipleRepeat, "multiple repeat field"},
    ErrorMessage{ErrorId::InvalidListNumber, "invalid number in list-directed input"},
    ErrorMessage{ErrorId::HeapSpaceLimit, "heap space limit exceeded"},
};

constexpr std::string_view lineEnd{"\r\n"};
constexpr int machineStatus{255};

bool latched{false};
void (*beforeReport)(){nullptr};

// A report assembled in a fixed area and written in one request, with a
// line end before it and after it.
class ReportText {
public:
  ReportText() { add(lineEnd); }

  // Appends `part`; what does not fit the area is dropped.
  void add(std::string_view part) {
    const std::size_t taken{std::min(part.size(), text.size() - length)};
    part.copy(text.data() + length, taken);
    length += taken;
  }

  // Appends `value` in decimal, with leading zeros up to `digits` digits.
  void addNumber(int value, int digits) {
    std::array<char, 12> scratch{};
    const char* const end{
        std::to_chars(scratch.data(), scratch.data() + scratch.size(), value).ptr};
    const auto written{static_cast<std::size_t>(end - scratch.data())};
    for (auto pad{static_cast<int>(written)}; pad < digits; ++pad) {
      add("0");
    }
    add({scratch.data(), written});
  }

  // Not checked: the run ends the same way whether the report got out.
  void writeToStandardError() {
    add(lineEnd);
    (void)platform::os().write(platform::standardError, {text.data(), length});
  }

private:
  std::array<char, 512> text{}; // the report so far
  std::size_t length{0};        // characters in text
};

// Takes the latch; false when a report was made before, also by the step
// before reports (a failure to write out held output is reported first).
bool startReport() {
  if (!latched && beforeReport != nullptr) {
    beforeReport();
  }
  if (latched) {
    return false;
  }
  latched = true;
  return true;
}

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

const ErrorMessage* findMessage(ErrorId id) {
  for (const ErrorMessage& message : messages) {
    if (message.id == id) {
      return &message;
    }
  }
  return nullptr;
}

bool reportMade() { return latched; }

void registerBeforeReport(void (*step)()) { beforeReport = step; }

void resetErrorReports() {
  latched = false;
  beforeReport = nullptr;
}

void reportError(ErrorId id, std::string_view statementName, std::string_view unitName) {
  const ErrorMessage* const message{findMessage(id)};
  if (message == nullptr) {
    internalError("a run-time error without a message");
    return;
  }
  if (!startReport()) {
    return;
  }
  ReportText report{};
  report.add("run-time error F");
  report.addNumber(6000 + static_cast<int>(id), 4);
  report.add(statementName);
  report.add(unitName);
  report.add(")");
  report.add(lineEnd);
  report.add("- ");
  report.add(message->text);
  report.writeToStandardError();
  exitProgram(1);
}

void reportMathError(MathException exception) {
  if (!startReport()) {
    return;
  }
  const int number{static_cast<int>(exception)};
  ReportText report{};
  report.add("run-time error M61");
  report.addNumber(number, 2);
  report.add(": MATH");
  report.add(lineEnd);
  report.add("- floating-point error: ");
  report.add(exception == MathException::Overflow ? "overflow" : "exception");
  report.writeToStandardError();
  exitProgram(128 + number);
}

void reportStartUpError(StartUpError error) {
  if (!startReport()) {
    return;
  }
  const StartUpMessage* message{&startUpMessages[0]};
  for (const StartUpMessage& candidate : startUpMessages) {
    if (candidate.error == error) {
      message = &candidate;
    }
  }
  ReportText report{};
  report.add("run-time error R60");
  report.addNumber(message->number, 2);
  report.add(lineEnd);
  report.add(message->text);
  report.writeToStandardError();
  if (error == StartUpError::IntegerDivideByZero) {
    exitProgram(machineStatus);
  }
  // The short exit: no exit step runs.
  platform::os().exitProcess(machineStatus);
}

void internalError(std::string_view what) {
  if (!startReport()) {
    return;
  }
  ReportText report{};
  report.add("internal error: ");
  report.add(what);
  report.writeToStandardError();
  exitProgram(machineStatus);
}

} // namespace niz
