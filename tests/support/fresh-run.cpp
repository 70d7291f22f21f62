// The fresh-run fixture.
#include "support/fresh-run.h"

#include "errors/error-report.h"
#include "errors/exit-path.h"
#include "errors/start-up.h"
#include "platform/platform.h"

namespace niz::testing {

void FreshRun::SetUp() {
  resetErrorReports();
  resetExitPath();
  platform::usePlatform(&fake);
}

void FreshRun::TearDown() {
  platform::usePlatform(nullptr);
  resetExitPath();
  resetErrorReports();
}

void FreshRun::restart() {
  TearDown();
  fake = FakePlatform{};
  SetUp();
}

void FreshRun::startConsole() {
  resetExitPath();
  startUp();
}

} // namespace niz::testing
