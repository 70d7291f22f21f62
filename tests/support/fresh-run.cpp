// The fresh-run fixture.
#include "support/fresh-run.h"

#include "runtime/run-state.h"
#include "runtime/start-and-stop.h"

namespace niz::testing {

void FreshRun::SetUp() { resetRun(&fake); }

void FreshRun::TearDown() { resetRun(nullptr); }

void FreshRun::restart() {
  // Must precede the assignment, so that the old run is reset while its own fake still holds its
  // state.
  resetRun(nullptr);
  fake = FakePlatform{};
  resetRun(&fake);
}

void FreshRun::startConsole() { startUp(); }

void FreshRun::startRun(bool inputTerminal, bool outputTerminal) {
  // Comes first because it replaces the fake, which would wipe flags set earlier.
  restart();
  fake.inputTerminal = inputTerminal;
  fake.outputTerminal = outputTerminal;
  startConsole();
}

} // namespace niz::testing
