// The exit steps and the system exit.
#include "errors/exit-path.h"

#include <array>
#include <cstddef>
#include <cstdlib>

#include "platform/platform.h"

namespace niz {
namespace {

std::array<ExitStep, 4> steps{};
std::size_t stepCount{0};

} // namespace

void registerExitStep(ExitStep step) {
  if (stepCount < steps.size()) {
    steps[stepCount++] = step;
  }
}

void exitProgram(int status) {
  // subtle: a step is taken off the list before it runs, so an error raised
  // inside it (which comes back here) never runs it a second time.
  while (stepCount > 0) {
    const ExitStep step{steps[--stepCount]};
    step();
  }
  platform::os().exitProcess(status);
  // A platform whose exit came back leaves nothing sound to return to.
  std::abort();
}

void resetExitPath() { stepCount = 0; }

} // namespace niz
