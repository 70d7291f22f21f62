// Writing run-time error reports.
#include "errors/error-report.h"

#include <array>
#include <charconv>
#include <cstddef>

#include "errors/exit-path.h"
#include "platform/platform.h"

namespace niz {
namespace {

bool latched{false};

// A report is assembled here and written in one request.
class ReportText {
public:
  void add(std::string_view part) {
    const std::size_t room{text.size() - length};
    const std::size_t taken{part.size() < room ? part.size() : room};
    part.copy(text.data() + length, taken);
    length += taken;
  }
  void addNumber(int value, int digits) {
    std::array<char, 12> scratch{};
    const auto [end, error]{std::to_chars(scratch.data(), scratch.data() + scratch.size(), value)};
    (void)error;
    const auto written{static_cast<int>(end - scratch.data())};
    for (int pad{written}; pad < digits; ++pad) {
      add("0");
    }
    add({scratch.data(), static_cast<std::size_t>(written)});
  }
  void writeToStandardError() const {
    // Not checked: the run ends the same way whether the report got out.
    (void)platform::os().write(platform::standardError, {text.data(), length});
  }

private:
  std::array<char, 512> text{};
  std::size_t length{0};
};

const std::string_view lineEnd{"\r\n"};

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
  report.writeToStandardError();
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
  report.writeToStandardError();
  exitProgram(128 + exception);
}

} // namespace niz
