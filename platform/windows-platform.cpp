// Win32 calls behind the platform seam.
#include "platform/windows-platform.h"
#include "platform/system-name.h"
#include "platform/windows-console-control.h"
#include "platform/write-failure.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace niz::platform {
namespace {

// Handles 0 to 2 stand for the standard handles, looked up at each call so
// that a handle set with SetStdHandle is the one used. A file's Handle is
// its system handle: kernel handles fit in 32 bits and are never 0 to 2
// (they are non-zero multiples of 4).
HANDLE systemHandle(Handle handle) {
  switch (handle) {
  case standardInput:
    return ::GetStdHandle(STD_INPUT_HANDLE);
  case standardOutput:
    return ::GetStdHandle(STD_OUTPUT_HANDLE);
  case standardError:
    return ::GetStdHandle(STD_ERROR_HANDLE);
  default:
    return ::LongToHandle(handle);
  }
}

// One transfer asks for at most this many bytes; the callers loop or
// accept a short count.
DWORD transferSize(std::size_t bytes) {
  return static_cast<DWORD>(std::min<std::size_t>(bytes, 1U << 30U));
}

// The ways ReadFile tells of the end: a pipe whose writer has gone (under
// Wine TRUE with 0 bytes instead), a positioned read at or past the end of
// a file.
bool isEndOfInput(DWORD error) { return error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF; }

// One ReadFile: from `position` of a file, or where the handle stands
// without one.
ReadOutcome readFile(Handle handle, std::span<char> into, OVERLAPPED* position) {
  DWORD got{0};
  if (::ReadFile(systemHandle(handle), into.data(), transferSize(into.size()), &got, position) ==
      FALSE) {
    return {0, !isEndOfInput(::GetLastError())};
  }
  return {got, false};
}

bool isRefusal(DWORD error) {
  return writeFailureOf(static_cast<std::uint32_t>(error)) == WriteFailure::Refused;
}

CreateRefusal refusalOf(DWORD error) {
  switch (error) {
  case ERROR_FILE_EXISTS:
  case ERROR_ALREADY_EXISTS:
    return CreateRefusal::Exists;
  case ERROR_FILE_NOT_FOUND:
  case ERROR_PATH_NOT_FOUND:
  case ERROR_INVALID_DRIVE:
    return CreateRefusal::NotFound;
  case ERROR_INVALID_NAME:
  case ERROR_BAD_PATHNAME:
  case ERROR_INVALID_PARAMETER:
  case ERROR_INVALID_ACCESS:
    return CreateRefusal::BadMode;
  case ERROR_TOO_MANY_OPEN_FILES:
    return CreateRefusal::NoFreeHandle;
  default:
    // ERROR_ACCESS_DENIED, ERROR_WRITE_PROTECT and every other refusal.
    return CreateRefusal::AccessDenied;
  }
}

// By AccessMode, in its order.
constexpr std::array<DWORD, 3> desiredAccess{GENERIC_READ | GENERIC_WRITE, GENERIC_READ,
                                             GENERIC_WRITE};

OVERLAPPED at(std::int64_t offset) {
  OVERLAPPED position{};
  const auto bits{static_cast<std::uint64_t>(offset)};
  position.Offset = static_cast<DWORD>(bits & 0xFFFFFFFFU);
  position.OffsetHigh = static_cast<DWORD>(bits >> 32U);
  return position;
}

LONG WINAPI onException(EXCEPTION_POINTERS* exception) {
  const DWORD code{exception->ExceptionRecord->ExceptionCode};
  // The largest negative number divided by -1 faults like a division by
  // zero; the system only names it differently.
  const bool integerDivide{code == EXCEPTION_INT_DIVIDE_BY_ZERO || code == EXCEPTION_INT_OVERFLOW};
  if (integerDivide) {
    runIntegerDivideStep();
  }
  // Any other exception ends the process as the system would.
  return EXCEPTION_CONTINUE_SEARCH;
}

// Every byte, in as many transfers as the handle takes: from `offset` of a
// file, or where the handle stands without one.
WriteOutcome writeAll(Handle handle, std::span<const char> bytes,
                      std::optional<std::int64_t> offset = {}) {
  const HANDLE target{systemHandle(handle)};
  std::size_t done{0};
  while (done < bytes.size()) {
    OVERLAPPED position{at(offset.value_or(0) + static_cast<std::int64_t>(done))};
    DWORD put{0};
    if (::WriteFile(target, bytes.data() + done, transferSize(bytes.size() - done), &put,
                    offset.has_value() ? &position : nullptr) == FALSE) {
      return {done, isRefusal(::GetLastError())};
    }
    if (put == 0) {
      return {done, false};
    }
    done += put;
  }
  return {done, false};
}

// A report goes out in one request; a control event waits for it, so that
// it is never torn.
WriteOutcome writeWhole(std::span<const char> bytes) {
  const WholeWrite whole{};
  return writeAll(standardError, bytes);
}

} // namespace

bool waitsBeforeClosing(std::uint32_t processesOnConsole, bool inputIsConsole,
                        bool outputIsConsole) {
  return processesOnConsole == 1 && inputIsConsole && outputIsConsole;
}

bool WindowsPlatform::asksForUsage(std::string_view argument) { return argument == "/?"; }

ReadOutcome WindowsPlatform::readStandardInput(std::span<char> into) {
  const ReadOutcome got{readFile(standardInput, into, nullptr)};
  if (!got.failed && isTerminal(standardInput)) {
    lineUnfinished_ = got.count > 0 && into[got.count - 1] != '\n';
  }
  return got;
}

WriteOutcome WindowsPlatform::write(Handle handle, std::span<const char> bytes) {
  const WriteOutcome outcome{handle == standardError ? writeWhole(bytes) : writeAll(handle, bytes)};
  if (outcome.written == bytes.size() && !bytes.empty() && handle != standardInput &&
      isTerminal(handle)) {
    lineOpen_ = bytes.back() != '\n';
  }
  return outcome;
}

bool WindowsPlatform::isTerminal(Handle handle) {
  // GetFileType calls the null device a character device too; only a
  // console has a console mode.
  DWORD mode{0};
  return ::GetConsoleMode(systemHandle(handle), &mode) != FALSE;
}

std::optional<std::int64_t> WindowsPlatform::regularFileOffset(Handle handle) {
  const HANDLE target{systemHandle(handle)};
  LARGE_INTEGER offset{};
  if (::GetFileType(target) != FILE_TYPE_DISK ||
      ::SetFilePointerEx(target, LARGE_INTEGER{}, &offset, FILE_CURRENT) == FALSE) {
    return {};
  }
  return offset.QuadPart;
}

CreateOutcome WindowsPlatform::createNew(std::string_view name, AccessMode mode) {
  std::array<char, MAX_PATH> path{};
  if (!terminatedName(name, path)) {
    return {-1, CreateRefusal::NotFound};
  }
  // The control events are caught from the first file on, before any
  // record of it can be kept: till then their own ending loses nothing.
  catchConsoleControl();
  // CREATE_NEW fails on anything that exists under the name, a directory or
  // a link included: nothing existing is ever opened. Sharing denies none.
  const HANDLE file{::CreateFileA(path.data(), desiredAccess[static_cast<std::size_t>(mode)],
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr)};
  if (file == INVALID_HANDLE_VALUE) {
    return {-1, refusalOf(::GetLastError())};
  }
  return {::HandleToLong(file), CreateRefusal::None};
}

ReadOutcome WindowsPlatform::readAt(Handle handle, std::int64_t offset, std::span<char> into) {
  OVERLAPPED position{at(offset)};
  return readFile(handle, into, &position);
}

WriteOutcome WindowsPlatform::writeAt(Handle handle, std::int64_t offset,
                                      std::span<const char> bytes) {
  // The records of one write go out whole before a control event ends the
  // process.
  const WholeWrite whole{};
  return writeAll(handle, bytes, offset);
}

CloseOutcome WindowsPlatform::close(Handle handle) {
  if (::CloseHandle(systemHandle(handle)) != 0) {
    return CloseOutcome::Closed;
  }
  return writeFailureOf(::GetLastError()) == WriteFailure::NoRoom ? CloseOutcome::NoRoom
                                                                  : CloseOutcome::Refused;
}

void WindowsPlatform::removeFile(std::string_view name) {
  std::array<char, MAX_PATH> path{};
  if (terminatedName(name, path)) {
    (void)::DeleteFileA(path.data());
  }
}

void WindowsPlatform::onIntegerDivideByZero(void (*handler)()) {
  static const bool installed{::AddVectoredExceptionHandler(1, onException) != nullptr};
  (void)installed;
  Platform::onIntegerDivideByZero(handler);
}

void WindowsPlatform::dropRestOfTypedLine() {
  // The console holds the whole line once Enter was pressed, so these reads
  // never wait for typing.
  std::array<char, 132> rest{};
  while (lineUnfinished_) {
    if (readStandardInput(rest).count == 0) {
      lineUnfinished_ = false;
    }
  }
}

void WindowsPlatform::holdWindowOpen() {
  std::array<DWORD, 2> processes{};
  const DWORD sharing{
      ::GetConsoleProcessList(processes.data(), static_cast<DWORD>(processes.size()))};
  if (!waitsBeforeClosing(sharing, isTerminal(standardInput), isTerminal(standardOutput))) {
    return;
  }
  if (lineOpen_) {
    (void)write(standardOutput, std::string_view{"\r\n"});
  }
  (void)write(standardOutput, closingPrompt);
  // Up to the end of the line Enter ends, or the end of input.
  std::array<char, 132> typed{};
  ReadOutcome got{};
  do {
    got = readStandardInput(typed);
  } while (got.count > 0 && typed[got.count - 1] != '\n');
}

void WindowsPlatform::exitProcess(int status) {
  dropRestOfTypedLine();
  holdWindowOpen();
  ::ExitProcess(static_cast<UINT>(status));
}

Platform& operatingSystem() {
  static WindowsPlatform system{};
  return system;
}

} // namespace niz::platform
