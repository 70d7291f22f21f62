// The module's imports behind the platform seam, for the page's loader.
#include "platform/browser-platform.h"
#include "platform/page-contract.h"
#include "platform/terminal-line.h"

#include <cstdint>
#include <cstdlib>

// What the loader provides. Counts and handles are returned as 32-bit
// values; a negative one is a refusal.
#define NIZ_IMPORT(name) __attribute__((import_module("niz"), import_name(name)))

extern "C" {
// Waits for the next typed line (the loader unwinds the module's stack
// while it waits); at most `capacity` bytes; 0 is end of input, -1 a
// refused read.
NIZ_IMPORT("read_input") std::int32_t nizReadInput(char* into, std::size_t capacity);
// Bytes stored, or -1 when the handle takes no output.
NIZ_IMPORT("write")
std::int32_t nizWrite(std::int32_t handle, const char* bytes, std::size_t count);
NIZ_IMPORT("is_terminal") std::int32_t nizIsTerminal(std::int32_t handle);
// A handle, or minus the CreateRefusal.
NIZ_IMPORT("create_new")
std::int32_t nizCreateNew(const char* name, std::size_t length, std::int32_t mode);
NIZ_IMPORT("read_at")
std::int32_t nizReadAt(std::int32_t handle, std::int64_t offset, char* into, std::size_t count);
NIZ_IMPORT("write_at")
std::int32_t nizWriteAt(std::int32_t handle, std::int64_t offset, const char* bytes,
                        std::size_t count);
NIZ_IMPORT("close") void nizClose(std::int32_t handle);
NIZ_IMPORT("remove") void nizRemove(const char* name, std::size_t length);
// Ends the run; `dropLine` asks that the rest of the typed line a read took
// only part of be dropped.
[[noreturn]] NIZ_IMPORT("exit") void nizExit(std::int32_t status, std::int32_t dropLine);
}

namespace niz::platform {
namespace {

// Where the loader keeps the module's stack while a read waits for a line:
// a header of two addresses (next free byte, end), then the saved frames.
alignas(16) std::uint32_t waitArea[page::waitAreaBytes / sizeof(std::uint32_t)]{};
static_assert(sizeof waitArea == page::waitAreaBytes);

// What a loader call returned: a count, or below 0 a refusal.
template <typename Outcome> Outcome outcomeOf(std::int32_t count) {
  if (count < 0) {
    return {0, true};
  }
  return {static_cast<std::size_t>(count), false};
}

std::int32_t clampedCount(std::size_t count) {
  // Requests are a record at most; the clamp only keeps the type honest.
  return count > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<std::int32_t>(count);
}

} // namespace

// The page's terminal always hands over finished lines.
bool BrowserPlatform::inputIsTerminal() {
  return inputKindOf(input, [] {
           return nizIsTerminal(standardInput) == 1 ? InputKind::LineMode : InputKind::Stream;
         }) == InputKind::LineMode;
}

namespace {

// One request to the loader, which waits for a typed line itself.
ReadOutcome readLoader(std::span<char> into) {
  return outcomeOf<ReadOutcome>(
      nizReadInput(into.data(), static_cast<std::size_t>(clampedCount(into.size()))));
}

} // namespace

ReadOutcome BrowserPlatform::readStandardInput(std::span<char> into) {
  if (inputIsTerminal()) {
    return readTerminalLine(input, into, readLoader);
  }
  return readLoader(into);
}

WriteOutcome BrowserPlatform::write(Handle handle, std::span<const char> bytes) {
  return outcomeOf<WriteOutcome>(nizWrite(handle, bytes.data(), bytes.size()));
}

bool BrowserPlatform::isTerminal(Handle handle) {
  return handle == standardInput ? inputIsTerminal() : nizIsTerminal(handle) == 1;
}

CreateOutcome BrowserPlatform::createNew(std::string_view name, AccessMode mode) {
  const std::int32_t made{nizCreateNew(name.data(), name.size(), static_cast<std::int32_t>(mode))};
  if (made < 0) {
    return {-1, static_cast<CreateRefusal>(-made)};
  }
  return {made, CreateRefusal::None};
}

ReadOutcome BrowserPlatform::readAt(Handle handle, std::int64_t offset, std::span<char> into) {
  return outcomeOf<ReadOutcome>(nizReadAt(handle, offset, into.data(), into.size()));
}

WriteOutcome BrowserPlatform::writeAt(Handle handle, std::int64_t offset,
                                      std::span<const char> bytes) {
  return outcomeOf<WriteOutcome>(nizWriteAt(handle, offset, bytes.data(), bytes.size()));
}

// The page's files are memory: a close has nothing left to store.
CloseOutcome BrowserPlatform::close(Handle handle) {
  nizClose(handle);
  return CloseOutcome::Closed;
}

void BrowserPlatform::removeFile(std::string_view name) { nizRemove(name.data(), name.size()); }

void BrowserPlatform::exitProcess(int status) { nizExit(status, input.lineUnfinished ? 1 : 0); }

Platform& operatingSystem() {
  static BrowserPlatform system{};
  return system;
}

} // namespace niz::platform

extern "C" {

// Called by the loader after the module trapped on an integer division:
// reports as the system's arithmetic signal does elsewhere. Returns only
// when no handler is installed.
__attribute__((export_name("niz_integer_divide_trapped"))) void nizIntegerDivideTrapped() {
  niz::platform::runIntegerDivideStep();
}

__attribute__((export_name("niz_wait_area"))) std::uint32_t* nizWaitArea() {
  return niz::platform::waitArea;
}

// Divides as the program would; the browser pass calls it to see the trap
// reported.
__attribute__((export_name("niz_divide"))) std::int32_t nizDivide(std::int32_t dividend,
                                                                  std::int32_t divisor) {
  return dividend / divisor;
}
}
