// The operating system's side of the platform seam, through Win32 calls.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace niz::platform {

// Said when a run ends in a console window of its own, before the window
// closes with it.
inline constexpr std::string_view closingPrompt{"Press Enter to close this window."};

// Whether a run ends by waiting for Enter: only when the program is alone on
// its console (started from Explorer, whose window would close with the run,
// listing and all) and both standard input and output are that console. From
// a command prompt (which shares the console) or redirected, a run ends as
// on any other system.
bool waitsBeforeClosing(std::uint32_t processesOnConsole, bool inputIsConsole,
                        bool outputIsConsole);

// The console hands over a typed line as it was typed, with its CR LF and a
// Ctrl-Z, so standard input needs no presenting here. The process needs no
// preparing either: no signal ends it for a write to a pipe without reader or
// beyond a size limit, and a created file never takes the number of a closed
// standard handle (0 to 2 always stand for the standard handles). The
// console's ending control events are caught from the first file made on
// (windows-console-control.h), as the ending signals are on POSIX systems.
class WindowsPlatform final : public Platform {
public:
  // /? as Windows programs take it.
  bool asksForUsage(std::string_view argument) override;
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
  // Drops the rest of a typed line that a read took only part of, so that
  // it does not reach the command interpreter as a command when the program
  // ends. exitProcess runs it.
  void dropRestOfTypedLine();
  // In a console window of its own: the closing prompt, on a line of its
  // own, then the wait for Enter. exitProcess runs it.
  void holdWindowOpen();
  [[noreturn]] void exitProcess(int status) override;

private:
  bool lineUnfinished_{false}; // the last console read ended inside a typed line
  bool lineOpen_{false};       // the last byte written to the console ended no line
};

} // namespace niz::platform
