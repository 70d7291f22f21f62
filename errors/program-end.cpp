// The stop message and the normal exit.
#include "errors/program-end.h"

#include <string_view>

#include "errors/exit-path.h"
#include "io/io-state.h"
#include "platform/platform.h"

namespace niz {
namespace {

void writeUnchecked(std::string_view text) {
  (void)platform::os().write(platform::standardOutput, {text.data(), text.size()});
}

} // namespace

void stopProgram() {
  const IoState& state{ioState()};
  const Unit* output{state.consoleOutputUnit != nullptr ? state.consoleOutputUnit
                                                        : state.consoleUnit};
  // subtle: the line end is written but the line stays open, so closing the
  // console at the exit ends the output with one more line end.
  if (output != nullptr && output->lineOpen) {
    writeUnchecked("\r\n");
  }
  writeUnchecked("Stop - Program terminated.\r\n");
  exitProgram(0);
}

} // namespace niz
