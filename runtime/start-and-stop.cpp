// Start-up of the I/O layer, and the stop message with the normal exit.
#include "runtime/start-and-stop.h"

#include <string_view>

#include "errors/error-report.h"
#include "errors/exit-path.h"
#include "platform/platform.h"
#include "statement/statement.h"
#include "units/console-unit.h"
#include "units/held-output.h"
#include "units/io-state.h"

namespace niz {

void startUp() {
  platform::Platform& system{platform::os()};
  system.prepareProcess();
  const bool inputIsTerminal{system.isTerminal(platform::standardInput)};
  const bool outputIsTerminal{system.isTerminal(platform::standardOutput)};
  system.onIntegerDivideByZero([] { reportStartUpError(StartUpError::IntegerDivideByZero); });
  createConsoleUnits(inputIsTerminal, outputIsTerminal);
  registerExitStep(closeAllUnits);
  registerBeforeReport(writeOutHeld);
}

void stopProgram() {
  const IoState& state{ioState()};
  const Unit* output{state.consoleOutputUnit != nullptr ? state.consoleOutputUnit
                                                        : state.consoleUnit};
  // subtle: the line end is written but the line stays open, so closing the
  // console at the exit ends the output with one more line end.
  if (output != nullptr && output->lineOpen) {
    writeConsoleText("\r\n");
  }
  writeConsoleText("Stop - Program terminated.\r\n");
  exitProgram(0);
}

} // namespace niz
