// The operating system's side of the platform seam, through POSIX calls.
#pragma once

#include "platform/platform.h"
#include "platform/terminal-line.h"

namespace niz::platform {

class PosixPlatform final : public Platform {
public:
  // Ignores SIGPIPE and SIGXFSZ, gives each closed standard handle a
  // stand-in that fails as the closed one would, and notes what standard
  // input is. The ending signals are caught from the first file created on
  // (posix-signals.h).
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
