// The fuzz run and its checks.
#include "fuzz/fuzz-run.h"

#include <cstdio>
#include <cstdlib>

#include "errors/error-report.h"
#include "runtime/run-state.h"
#include "runtime/start-and-stop.h"

namespace niz::fuzz {

// Starts and ends a run on the fake platform and judges what it left behind. The fake goes into
// the run state before start-up, and the destructor resets that state with a null platform while
// the fake still exists. A broken check prints its reason and aborts.
FuzzRun::FuzzRun() {
  resetRun(&fake);
  startUp();
}

FuzzRun::~FuzzRun() { resetRun(nullptr); }

void require(bool holds, std::string_view what) {
  if (!holds) {
    std::fprintf(stderr, "broken: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
  }
}

bool isReport(std::string_view text, std::string_view statementAndUnit) {
  constexpr std::string_view start{"\r\nrun-time error F6"};
  if (!text.starts_with(start)) {
    return false;
  }
  text.remove_prefix(start.size());
  int number{0};
  // Exactly three digits must follow the F6, so F6104 looks up message 104. The final comparison
  // covers all the remaining text, so a second report after the first fails.
  for (int digit{0}; digit < 3; ++digit) {
    if (text.empty() || text.front() < '0' || text.front() > '9') {
      return false;
    }
    number = number * 10 + (text.front() - '0');
    text.remove_prefix(1);
  }
  const ErrorMessage* message{findMessage(static_cast<ErrorId>(number))};
  if (message == nullptr) {
    return false;
  }
  const std::string expected{": " + std::string{statementAndUnit} + "\r\n- " +
                             std::string{message->text} + "\r\n"};
  return text == expected;
}

} // namespace niz::fuzz
