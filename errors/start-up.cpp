// Start-up of the I/O layer.
#include "errors/start-up.h"

#include "errors/error-report.h"
#include "errors/exit-path.h"
#include "files/open-close.h"
#include "io/console-units.h"
#include "platform/platform.h"

namespace niz {

// Sets up the I/O layer in one pass: the terminal checks come first because the console units are
// created from their results, and closing the units is left to exitProgram.
void startUp() {
  platform::Platform& system{platform::os()};
  const bool inputIsTerminal{system.isTerminal(platform::standardInput)};
  const bool outputIsTerminal{system.isTerminal(platform::standardOutput)};
  system.onIntegerDivideByZero([] { reportStartUpError(StartUpError::IntegerDivideByZero); });
  createConsoleUnits(inputIsTerminal, outputIsTerminal);
  // Steps run last first, so units close before any step registered earlier runs.
  registerExitStep(closeAllUnits);
}

} // namespace niz
