// Entry point: --help (or the system's own way of asking for the usage, /?
// on Windows) or --version when that is the only argument; else
// start-up, then the dialogue, whatever the rest of the command line says
// (scripts that start the program may pass arguments of their own).
#include <string_view>

#include "app/sequence-program.h"
#include "app/usage.h"
#include "platform/platform.h"
#include "runtime/start-and-stop.h"

namespace {

niz::SequenceProgram program{};

// Writes `text` to standard output; the exit status says whether it all went.
int printed(std::string_view text) {
  const auto outcome{niz::platform::os().write(niz::platform::standardOutput, text)};
  return !outcome.refused && outcome.written == text.size() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
  if (argc == 2) {
    const std::string_view option{argv[1]};
    if (option == "--help" || niz::platform::os().asksForUsage(option)) {
      return printed(niz::usageText);
    }
    if (option == "--version") {
      return printed(niz::versionText);
    }
  }
  niz::startUp();
  niz::runSequenceProgram(program);
}
