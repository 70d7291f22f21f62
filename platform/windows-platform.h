// The operating system's side of the platform seam, through Win32 calls.
#pragma once

#include "platform/platform.h"

namespace niz::platform {

// The console hands over a typed line as it was typed, with its CR LF and a
// Ctrl-Z, so standard input needs no presenting here. The process needs no
// preparing either: no signal ends it for a write to a pipe without reader or
// beyond a size limit, and a created file never takes the number of a closed
// standard handle (0 to 2 always stand for the standard handles).
class WindowsPlatform final : public Platform {
public:
  ReadOutcome readStandardInput(std::span<char> into) override;
  WriteOutcome write(Handle handle, std::span<const char> bytes) override;
  bool isTerminal(Handle handle) override;
  CreateOutcome createNew(std::string_view name, AccessMode mode) override;
  ReadOutcome readAt(Handle handle, std::int64_t offset, std::span<char> into) override;
  WriteOutcome writeAt(Handle handle, std::int64_t offset, std::span<const char> bytes) override;
  CloseOutcome close(Handle handle) override;
  void removeFile(std::string_view name) override;
  void onIntegerDivideByZero(void (*handler)()) override;
  // Drops the rest of a typed line that a read took only part of, so that
  // it does not reach the command interpreter as a command when the program
  // ends. exitProcess runs it.
  void dropRestOfTypedLine();
  [[noreturn]] void exitProcess(int status) override;

private:
  bool lineUnfinished_{false}; // the last console read ended inside a typed line
};

} // namespace niz::platform
