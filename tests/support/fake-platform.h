// A scripted stand-in for the operating system: standard input from a list
// of chunks, every byte written captured, files in memory, refusals on demand,
// and the process exit turned into an exception a test can catch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace niz::testing {

// Thrown by FakePlatform::exitProcess.
struct ProgramExit {
  int status; // the exit status asked for
};

struct FakeFile {
  std::string name;          // the name it was created with
  std::string bytes;         // its contents
  bool open;                 // a handle to it is open
  platform::AccessMode mode; // access it was created with
  int closes;                // close calls on its handle, whatever came of them
};

class FakePlatform final : public platform::Platform {
public:
  FakePlatform();
  ~FakePlatform() override;

  // --- script ---
  bool inputTerminal{false};  // standard input is a terminal
  bool outputTerminal{false}; // standard output is a terminal
  // Standard output is a regular file whose first write lands at this
  // offset; none: a pipe.
  std::optional<std::int64_t> outputFileStart;
  // Each read of standard input takes at most the request's size from the
  // front chunk; the rest of that chunk stays for the next read.
  std::deque<std::string> input;
  bool failInputRead{false}; // the next standard-input read fails
  // Runs before each read of standard input: another program at work while
  // this one waits for an answer.
  std::function<void(FakePlatform&)> beforeInputRead;

  // Writes to standard output: refused outright, or stored only up to a
  // number of further bytes (then short).
  bool refuseOutput{false};
  std::optional<std::size_t> outputRoom;
  // The same for file writes.
  bool refuseFileWrites{false};
  // Runs at the start of each file write: a signal arriving meanwhile.
  std::function<void(FakePlatform&)> duringFileWrite;
  std::optional<std::size_t> fileRoom;
  bool failFileReads{false};
  // A file read whose range reaches this byte is refused whole, as some
  // file systems refuse a request for a place they cannot read.
  std::optional<std::int64_t> unreadableByte;
  // How the close of an open file comes out: a network file system tells
  // at the close what it could not store.
  platform::CloseOutcome fileCloseOutcome{platform::CloseOutcome::Closed};
  // Refusals for createNew, one per try, in order; None lets the try succeed.
  std::deque<platform::CreateRefusal> createRefusals;
  // Allocations above this many bytes fail.
  std::optional<std::size_t> allocationLimit;

  // --- what happened ---
  std::string standardOutput;
  std::string writtenToInput; // writes aimed at handle 0, which reach no screen
  std::string standardError;
  std::string transcript; // standard output and standard error as written, in order
  std::map<platform::Handle, FakeFile> files;
  int fileReads{0};                           // readAt calls
  int refusedFileReads{0};                    // readAt calls refused
  int fileWrites{0};                          // writeAt calls
  int closes{0};                              // close calls
  std::vector<std::size_t> outputWriteSizes;  // bytes of each write to standard output
  std::vector<std::size_t> fileWriteSizes;    // bytes of each writeAt call
  std::vector<std::int64_t> fileWriteOffsets; // offset of each writeAt call
  std::vector<std::pair<std::int64_t, std::size_t>>
      fileReadRanges; // offset and size of each readAt
  std::int64_t lastReadOffset{-1};
  std::size_t lastReadSize{0};
  std::size_t liveAllocations{0};
  void (*integerDivideHandler)(){nullptr}; // what start-up installed
  int preparations{0};                     // prepareProcess calls

  // The file made under `name`, or nullptr.
  const FakeFile* file(const std::string& name) const;

  void prepareProcess() override;
  platform::ReadOutcome readStandardInput(std::span<char> into) override;
  platform::WriteOutcome write(platform::Handle handle, std::span<const char> bytes) override;
  bool isTerminal(platform::Handle handle) override;
  std::optional<std::int64_t> regularFileOffset(platform::Handle handle) override;
  platform::CreateOutcome createNew(std::string_view name, platform::AccessMode mode) override;
  platform::ReadOutcome readAt(platform::Handle handle, std::int64_t offset,
                               std::span<char> into) override;
  platform::WriteOutcome writeAt(platform::Handle handle, std::int64_t offset,
                                 std::span<const char> bytes) override;
  platform::CloseOutcome close(platform::Handle handle) override;
  void removeFile(std::string_view name) override;
  void onIntegerDivideByZero(void (*handler)()) override;
  void* allocate(std::size_t bytes) override;
  void release(void* block) override;
  [[noreturn]] void exitProcess(int status) override;

private:
  platform::Handle nextHandle{5};
};

} // namespace niz::testing
