// The one seam between the I/O layer and the operating system.
//
// Contract of every implementation (the POSIX one, the Win32 one and the
// fakes of the tests):
// - a read that delivers nothing is end of input; a refused read is `failed`;
// - a write that stores fewer bytes than asked means the device is full,
//   unless the system refused it (write-failure.h says which errors are
//   which);
// - a close that reports data lost is told apart from one that succeeded;
// - `createNew` never opens or changes anything that already exists, and
//   never gives a file the number of a standard handle;
// - `exitProcess` does not return; before the process ends it drops the rest
//   of a terminal line that a read took only part of.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace niz::platform {

using Handle = int;

inline constexpr Handle standardInput{0};
inline constexpr Handle standardOutput{1};
inline constexpr Handle standardError{2};

struct ReadOutcome {
  std::size_t count; // bytes delivered; 0 is end of input
  bool failed;       // the system refused the read
};

struct WriteOutcome {
  std::size_t written; // bytes stored; fewer than asked means the device is full
  bool refused;        // the system refused the write: access, device or reader
};

// Why a create was refused.
enum class CreateRefusal : std::uint8_t {
  None,         // created
  Exists,       // the name exists already, as a file, directory or link
  AccessDenied, // no right to create there, or a read-only file system
  NotFound,     // a directory on the way does not exist
  BadMode,      // the system rejected the access or sharing mode
  NoFreeHandle, // too many files open
};

// How closing a file came out. Some file systems (network ones) store a
// file's data only when it is closed, and tell there what they could not.
enum class CloseOutcome : std::uint8_t {
  Closed,  // closed, with everything stored
  NoRoom,  // closed, but data was lost for want of room or quota
  Refused, // closed, but data was lost otherwise, or the handle was not open
};

// Access asked of a newly created file.
enum class AccessMode : std::uint8_t { ReadWrite, ReadOnly, WriteOnly };

struct CreateOutcome {
  Handle handle;         // valid only when refusal is None
  CreateRefusal refusal; // None when the file was created
};

class Platform {
public:
  virtual ~Platform() = default;

  // Whether `argument`, given alone, is the system's own way of asking a
  // program for its usage (besides --help, which every system takes).
  virtual bool asksForUsage(std::string_view /*argument*/) { return false; }

  // Readies the process before anything else runs: the signal dispositions,
  // the standard handles and what they are. Does nothing unless overridden.
  virtual void prepareProcess() {}

  // Standard input, one request of at most into.size() bytes. On a terminal
  // one typed line arrives per request, presented with a CR LF line end.
  // Input that is not ready yet is waited for.
  virtual ReadOutcome readStandardInput(std::span<char> into) = 0;
  // Standard output or standard error; retries partial transfers itself.
  virtual WriteOutcome write(Handle handle, std::span<const char> bytes) = 0;
  virtual bool isTerminal(Handle handle) = 0;
  // Where the next write to `handle` lands when it is a regular file (its
  // end when it appends); none for a pipe, terminal, socket or device, and
  // unless overridden.
  virtual std::optional<std::int64_t> regularFileOffset(Handle /*handle*/) { return {}; }

  virtual CreateOutcome createNew(std::string_view name, AccessMode mode) = 0;
  // Positioned transfers on a file made by createNew.
  virtual ReadOutcome readAt(Handle handle, std::int64_t offset, std::span<char> into) = 0;
  virtual WriteOutcome writeAt(Handle handle, std::int64_t offset, std::span<const char> bytes) = 0;
  // The handle is closed in every outcome.
  virtual CloseOutcome close(Handle handle) = 0;
  // Removes the file of that name; a refusal is not reported.
  virtual void removeFile(std::string_view name) = 0;

  // Memory for units, their buffers and the program's data; nullptr when
  // none can be had. The C library's unless overridden.
  virtual void* allocate(std::size_t bytes);
  virtual void release(void* block);

  // Has `handler` run when an integer division by zero traps. Keeps it for
  // runIntegerDivideStep; a system's platform also readies its trap.
  virtual void onIntegerDivideByZero(void (*handler)());

  [[noreturn]] virtual void exitProcess(int status) = 0;
};

// Runs the step kept by Platform::onIntegerDivideByZero, if any: what a
// system's trap of an integer division by zero calls. Async-signal-safe.
void runIntegerDivideStep();

// The platform in use: the operating system unless a test installed another.
Platform& os();
// The operating system's platform; the implementation built for the target
// system defines it.
Platform& operatingSystem();
// Installs `replacement` (nullptr puts the operating system back).
void usePlatform(Platform* replacement);

} // namespace niz::platform
