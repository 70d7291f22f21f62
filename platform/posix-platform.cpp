// POSIX calls behind the platform seam.
#include "platform/posix-platform.h"
#include "platform/posix-signals.h"
#include "platform/record-pieces.h"
#include "platform/system-name.h"
#include "platform/terminal-line.h"
#include "platform/write-failure.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <termios.h>
#include <unistd.h>

namespace niz::platform {

// A record's offset is 64 bits; so must the system's be (CMakeLists.txt
// names the 64-bit file interface for 32-bit targets).
static_assert(sizeof(off_t) == sizeof(std::int64_t), "build with _FILE_OFFSET_BITS=64");

namespace {

bool isRefusal(int error) {
  return writeFailureOf(static_cast<std::uint32_t>(error)) == WriteFailure::Refused;
}

// A message socket refuses a message larger than it carries (EMSGSIZE), a
// character device a write above its own limit (EINVAL).
bool isTooLargeForOneWrite(int error) { return error == EMSGSIZE || error == EINVAL; }

// Waits until a non-blocking descriptor is ready for `events`; false when
// it hung up or failed instead.
bool awaitReady(Handle handle, short events) {
  pollfd wanted{handle, events, 0};
  while (::poll(&wanted, 1, -1) < 0 && errno == EINTR) {
  }
  return (wanted.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0;
}

bool isClosed(Handle handle) { return ::fcntl(handle, F_GETFD) == -1 && errno == EBADF; }

// subtle: a closed standard handle would be the number the next create gets,
// and reports or listings would then land in "nizovi". The stand-in is open
// the wrong way round (standard input for writing, the outputs for
// reading), so every transfer on it fails exactly as on the closed handle.
void holdClosedHandle(Handle handle) {
  if (!isClosed(handle)) {
    return;
  }
  const int opened{::open("/dev/null", handle == standardInput ? O_WRONLY : O_RDONLY)};
  // Held in order, the lowest free number is `handle` itself; the move is
  // only a safeguard.
  if (opened >= 0 && opened != handle) {
    ::dup2(opened, handle);
    ::close(opened);
  }
}

// Drops what is already typed of the line a read took only part of, up to
// and including its line end; one byte at a time, so that no line typed
// after it is touched.
void dropRestOfTypedLine(InputKind kind) {
  pollfd ready{standardInput, POLLIN, 0};
  while (::poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN) != 0) {
    char taken{};
    const ssize_t got{::read(standardInput, &taken, 1)};
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0 || endsTypedLine(taken, kind)) {
      return;
    }
  }
}

CreateRefusal refusalOf(int error) {
  switch (error) {
  case EEXIST:
    return CreateRefusal::Exists;
  case ENOENT:
  case ENOTDIR:
    return CreateRefusal::NotFound;
  case EINVAL:
    return CreateRefusal::BadMode;
  case EMFILE:
  case ENFILE:
    return CreateRefusal::NoFreeHandle;
  default:
    // EACCES, EPERM, EROFS and every other refusal of the directory.
    return CreateRefusal::AccessDenied;
  }
}

void onFloatingPointSignal(int signal, siginfo_t* info, void* /*context*/) {
  if (info != nullptr && info->si_code == FPE_INTDIV) {
    runIntegerDivideStep();
  }
  // Any other arithmetic trap ends the process as the system would.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// subtle: without /dev/null (a minimal chroot, a container, a nodev mount)
// a closed standard handle has no stand-in, and the created file would get
// its number: a report to standard error would then overwrite record 1.
// The file moves to 3 or above, closing on exec as created. When no such
// number is free the file cannot be used: it is removed again, as it was
// made empty by this create, and the create fails for want of a handle.
Handle aboveStandardHandles(Handle handle, const char* path) {
  if (handle > standardError) {
    return handle;
  }
  const int moved{::fcntl(handle, F_DUPFD_CLOEXEC, standardError + 1)};
  ::close(handle);
  if (moved < 0) {
    (void)::unlink(path);
  }
  return moved;
}

// By AccessMode, in its order.
constexpr std::array openFlags{O_RDWR, O_RDONLY, O_WRONLY};

// One read of standard input, waited for. `nothingIsEnd`: a read of nothing
// is the end of input, as on a stream and a terminal in line mode.
// Whoever started the program may have left the handle non-blocking, or
// the terminal out of line mode with no minimum count (VMIN 0), where a
// read delivers nothing as long as nothing is typed: both are waited for.
// Only a hang-up of the terminal ends its input there.
ReadOutcome readWaiting(std::span<char> into, bool nothingIsEnd) {
  for (;;) {
    const ssize_t got{::read(standardInput, into.data(), into.size())};
    if (got > 0 || (got == 0 && nothingIsEnd)) {
      return {static_cast<std::size_t>(got), false};
    }
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      return {0, true};
    }
    if (!awaitReady(standardInput, POLLIN) && got == 0) {
      return {0, false};
    }
  }
}

} // namespace

void PosixPlatform::prepareProcess() {
  // A reader that went away is a refused write with its own report, and a
  // file grown to the size limit a short write reported as a full device;
  // neither is a silent death by signal.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  for (const Handle handle : {standardInput, standardOutput, standardError}) {
    holdClosedHandle(handle);
  }
  (void)inputKind();
}

// subtle: the terminal's settings are asked in the call that tells whether
// it is a terminal at all (isatty makes the same one).
InputKind PosixPlatform::inputKind() {
  return inputKindOf(input, [] {
    termios mode{};
    if (::tcgetattr(standardInput, &mode) != 0) {
      return InputKind::Stream;
    }
    return (mode.c_lflag & static_cast<tcflag_t>(ICANON)) != 0 ? InputKind::LineMode
                                                               : InputKind::OutOfLineMode;
  });
}

ReadOutcome PosixPlatform::readStandardInput(std::span<char> into) {
  const InputKind kind{inputKind()};
  const bool nothingIsEnd{kind != InputKind::OutOfLineMode};
  const auto read{[nothingIsEnd](std::span<char> part) { return readWaiting(part, nothingIsEnd); }};
  if (kind == InputKind::Stream) {
    return read(into);
  }
  return readTerminalLine(input, into, read);
}

WriteOutcome PosixPlatform::write(Handle handle, std::span<const char> bytes) {
  std::size_t done{0};
  bool inRecords{false}; // a write of everything at once was too large
  while (done < bytes.size()) {
    std::span<const char> piece{bytes.subspan(done)};
    if (inRecords) {
      piece = piece.first(firstRecordLength(piece));
    }
    const ssize_t put{::write(handle, piece.data(), piece.size())};
    if (put > 0) {
      done += static_cast<std::size_t>(put);
      continue;
    }
    if (put < 0 && errno == EINTR) {
      continue;
    }
    if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      (void)awaitReady(handle, POLLOUT);
      continue;
    }
    // The same bytes a record at a time, as they went before output was
    // held; a record still too large is refused.
    if (put < 0 && !inRecords && isTooLargeForOneWrite(errno)) {
      inRecords = true;
      continue;
    }
    return {done, put < 0 && isRefusal(errno)};
  }
  return {done, false};
}

bool PosixPlatform::isTerminal(Handle handle) {
  return handle == standardInput ? inputKind() != InputKind::Stream : ::isatty(handle) == 1;
}

std::optional<std::int64_t> PosixPlatform::regularFileOffset(Handle handle) {
  struct stat status {};
  if (::fstat(handle, &status) != 0 || !S_ISREG(status.st_mode)) {
    return {};
  }
  const int flags{::fcntl(handle, F_GETFL)};
  if (flags != -1 && (flags & O_APPEND) != 0) {
    return status.st_size;
  }
  const off_t offset{::lseek(handle, 0, SEEK_CUR)};
  return offset < 0 ? std::optional<std::int64_t>{} : std::optional<std::int64_t>{offset};
}

CreateOutcome PosixPlatform::createNew(std::string_view name, AccessMode mode) {
  std::array<char, PATH_MAX> path{};
  if (!terminatedName(name, path)) {
    return {-1, CreateRefusal::NotFound};
  }
  // The ending signals are caught from the first file on, before any
  // record of it can be kept: till then their own ending loses nothing, and
  // a run with no file saves the calls.
  catchEndingSignals();
  // O_EXCL makes the create fail on anything that exists, a symbolic link
  // included (dangling or not): nothing existing is ever opened.
  const int flags{openFlags[static_cast<std::size_t>(mode)] | O_CREAT | O_EXCL | O_NOFOLLOW |
                  O_CLOEXEC};
  int handle{};
  do {
    handle = ::open(path.data(), flags, 0666);
  } while (handle < 0 && errno == EINTR);
  if (handle < 0) {
    return {-1, refusalOf(errno)};
  }
  const Handle usable{aboveStandardHandles(handle, path.data())};
  if (usable < 0) {
    return {-1, CreateRefusal::NoFreeHandle};
  }
  return {usable, CreateRefusal::None};
}

ReadOutcome PosixPlatform::readAt(Handle handle, std::int64_t offset, std::span<char> into) {
  ssize_t got{};
  do {
    got = ::pread(handle, into.data(), into.size(), static_cast<off_t>(offset));
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    return {0, true};
  }
  return {static_cast<std::size_t>(got), false};
}

WriteOutcome PosixPlatform::writeAt(Handle handle, std::int64_t offset,
                                    std::span<const char> bytes) {
  std::size_t done{0};
  while (done < bytes.size()) {
    const ssize_t put{::pwrite(handle, bytes.data() + done, bytes.size() - done,
                               static_cast<off_t>(offset + static_cast<std::int64_t>(done)))};
    if (put > 0) {
      done += static_cast<std::size_t>(put);
      continue;
    }
    if (put < 0 && errno == EINTR) {
      continue;
    }
    return {done, put < 0 && isRefusal(errno)};
  }
  return {done, false};
}

CloseOutcome PosixPlatform::close(Handle handle) {
  // subtle: a close cut short by a signal has closed the handle all the
  // same (and every signal that could cut it short ends the process).
  if (::close(handle) == 0 || errno == EINTR) {
    return CloseOutcome::Closed;
  }
  return writeFailureOf(static_cast<std::uint32_t>(errno)) == WriteFailure::NoRoom
             ? CloseOutcome::NoRoom
             : CloseOutcome::Refused;
}

void PosixPlatform::removeFile(std::string_view name) {
  std::array<char, PATH_MAX> path{};
  if (terminatedName(name, path)) {
    (void)::unlink(path.data());
  }
}

void PosixPlatform::onIntegerDivideByZero(void (*handler)()) {
  Platform::onIntegerDivideByZero(handler);
  struct sigaction action {};
  action.sa_sigaction = onFloatingPointSignal;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  (void)::sigaction(SIGFPE, &action, nullptr);
}

void PosixPlatform::exitProcess(int status) {
  // The rest of an over-long typed line would otherwise be read by whatever
  // runs next on the terminal, a shell as a command.
  if (input.lineUnfinished) {
    dropRestOfTypedLine(inputKind());
  }
  // subtle: the exit steps have run already; _exit runs no static
  // destructors and may be called from the arithmetic signal's handler.
  ::_exit(status);
}

Platform& operatingSystem() {
  static PosixPlatform system{};
  return system;
}

} // namespace niz::platform
