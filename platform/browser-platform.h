// The browser's side of the platform seam: imports of the WebAssembly
// module, answered by the page's loader.
#pragma once

#include "platform/platform.h"
#include "platform/terminal-line.h"

namespace niz::platform {

// Standard input is the page's terminal, where a typed line is handed over
// as on a POSIX terminal; files live in the page's memory and last as long
// as the page.
class BrowserPlatform final : public Platform {
public:
  ReadOutcome readStandardInput(std::span<char> into) override;
  WriteOutcome write(Handle handle, std::span<const char> bytes) override;
  bool isTerminal(Handle handle) override;
  CreateOutcome createNew(std::string_view name, AccessMode mode) override;
  ReadOutcome readAt(Handle handle, std::int64_t offset, std::span<char> into) override;
  WriteOutcome writeAt(Handle handle, std::int64_t offset, std::span<const char> bytes) override;
  CloseOutcome close(Handle handle) override;
  void removeFile(std::string_view name) override;
  [[noreturn]] void exitProcess(int status) override;

  // A WebAssembly division by zero is a trap, which ends the module's call;
  // the loader catches it and calls back in through the export
  // niz_integer_divide_trapped, which runs the step that
  // onIntegerDivideByZero kept.

private:
  bool inputIsTerminal();

  TerminalInput input{}; // what standard input is, and what its reads left
};

} // namespace niz::platform
