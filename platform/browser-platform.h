// The browser's side of the platform seam: imports of the WebAssembly
// module, answered by the page's loader.
#pragma once

#include <optional>

#include "platform/platform.h"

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
  // A WebAssembly division by zero is a trap, which ends the module's call;
  // the loader catches it and calls back in through the export
  // niz_integer_divide_trapped.
  void onIntegerDivideByZero(void (*handler)()) override;
  void* allocate(std::size_t bytes) override;
  void release(void* block) override;
  [[noreturn]] void exitProcess(int status) override;

private:
  bool inputIsTerminal();

  std::optional<bool> inputTerminal; // standard input is a terminal, once asked
  bool lineUnfinished{false};        // the last terminal read took part of a line
};

} // namespace niz::platform
