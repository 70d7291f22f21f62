// The operating system's side of the platform seam, through POSIX calls.
#pragma once

#include "platform/platform.h"
#include "platform/terminal-line.h"

namespace niz::platform {

class PosixPlatform final : public Platform {
public:
  // Ignores SIGPIPE and SIGXFSZ; has every signal that ends the process by
  // default and comes from outside it (hang-up, interrupt, quit, terminate,
  // the user, timer, I/O, power, stack and processor-limit signals and the
  // real-time ones), unless the process was started ignoring it, write out
  // the records kept for it before it ends the process; gives each closed
  // standard handle a stand-in that fails as the closed one would, and
  // notes whether standard input is a terminal.
  void prepareProcess() override;
  ReadOutcome readStandardInput(std::span<char> into) override;
  WriteOutcome write(Handle handle, std::span<const char> bytes) override;
  bool isTerminal(Handle handle) override;
  std::optional<std::int64_t> regularFileOffset(Handle handle) override;
  CreateOutcome createNew(std::string_view name, AccessMode mode) override;
  ReadOutcome readAt(Handle handle, std::int64_t offset, std::span<char> into) override;
  WriteOutcome writeAt(Handle handle, std::int64_t offset, std::span<const char> bytes) override;
  CloseOutcome close(Handle handle) override;
  void removeFile(std::string_view name) override;
  void onIntegerDivideByZero(void (*handler)()) override;
  [[noreturn]] void exitProcess(int status) override;

private:
  InputKind inputKind();

  TerminalInput input{}; // what standard input is, and what its reads left
};

} // namespace niz::platform
