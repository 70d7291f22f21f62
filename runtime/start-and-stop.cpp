// Start-up of the I/O layer, and the stop message with the normal exit.
#include "runtime/start-and-stop.h"

#include <string_view>

#include "errors/error-report.h"
#include "errors/exit-path.h"
#include "platform/platform.h"
#include "statement/statement.h"
#include "units/console-unit.h"
#include "units/held-output.h"

namespace niz {

void startUp() {
  platform::Platform& system{platform::os()};
  system.prepareProcess();
  const bool inputIsTerminal{system.isTerminal(platform::standardInput)};
  const bool outputIsTerminal{system.isTerminal(platform::standardOutput)};
  // The platform takes a plain function pointer with no context argument, so this lambda can
  // capture nothing.
  system.onIntegerDivideByZero([] { reportStartUpError(StartUpError::IntegerDivideByZero); });
  createConsoleUnits(inputIsTerminal, outputIsTerminal);
  // With a console unit in place, closeAllUnits finishes by writing out held output, so a normal
  // exit needs no separate step for that; the registration below serves reports.
  registerExitStep(closeAllUnits);
  registerBeforeReport([] { writeOutHeldBefore(HeldOutputEvent::Report); });
}

void stopProgram() {
  writeStopMessage("Stop - Program terminated.\r\n");
  exitProgram(0);
}

} // namespace niz
