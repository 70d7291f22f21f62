// POSIX calls behind the platform seam.
#include "platform/posix-platform.h"

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/types.h>
#include <unistd.h>

namespace niz::platform {
namespace {

bool isRefusal(int error) {
  return error == EACCES || error == EPERM || error == EBADF || error == EROFS || error == EPIPE;
}

// Waits until a non-blocking descriptor can take more bytes.
void awaitWritable(Handle handle) {
  pollfd wanted{handle, POLLOUT, 0};
  while (::poll(&wanted, 1, -1) < 0 && errno == EINTR) {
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

// The name as the system wants it, NUL-terminated; false when it cannot be.
bool terminated(std::string_view name, std::array<char, PATH_MAX>& path) {
  if (name.size() >= path.size() || name.find('\0') != std::string_view::npos) {
    return false;
  }
  name.copy(path.data(), name.size());
  path[name.size()] = '\0';
  return true;
}

void (*integerDivideHandler)(){nullptr};

void onFloatingPointSignal(int signal, siginfo_t* info, void* /*context*/) {
  if (info != nullptr && info->si_code == FPE_INTDIV && integerDivideHandler != nullptr) {
    integerDivideHandler();
  }
  // Any other arithmetic trap ends the process as the system would.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

int openFlags(AccessMode mode) {
  switch (mode) {
  case AccessMode::ReadOnly:
    return O_RDONLY;
  case AccessMode::WriteOnly:
    return O_WRONLY;
  case AccessMode::ReadWrite:
    break;
  }
  return O_RDWR;
}

} // namespace

PosixPlatform::PosixPlatform() {
  // A reader that went away is a refused write with its own report, not a
  // silent death by signal.
  std::signal(SIGPIPE, SIG_IGN);
}

std::size_t presentTerminalLine(std::span<char> line, std::size_t count) {
  if (count == 0 || line[count - 1] != '\n') {
    return count; // a line cut short by the end-of-input key, or too long
  }
  if (count < line.size()) {
    line[count - 1] = '\r';
    line[count] = '\n';
    return count + 1;
  }
  // subtle: CR LF would not fit; presenting the full request without its
  // line feed is exactly the overflowing line that the layer rejects.
  line[count - 1] = '\r';
  return count;
}

ReadOutcome PosixPlatform::readStandardInput(std::span<char> into) {
  const bool terminal{isTerminal(standardInput)};
  ssize_t got{};
  do {
    got = ::read(standardInput, into.data(), into.size());
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    return {0, true};
  }
  auto count{static_cast<std::size_t>(got)};
  if (terminal) {
    count = presentTerminalLine(into, count);
  }
  return {count, false};
}

WriteOutcome PosixPlatform::write(Handle handle, std::span<const char> bytes) {
  std::size_t done{0};
  while (done < bytes.size()) {
    const ssize_t put{::write(handle, bytes.data() + done, bytes.size() - done)};
    if (put > 0) {
      done += static_cast<std::size_t>(put);
      continue;
    }
    if (put < 0 && errno == EINTR) {
      continue;
    }
    if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      awaitWritable(handle);
      continue;
    }
    return {done, put < 0 && isRefusal(errno)};
  }
  return {done, false};
}

bool PosixPlatform::isTerminal(Handle handle) { return ::isatty(handle) == 1; }

CreateOutcome PosixPlatform::createNew(std::string_view name, AccessMode mode) {
  std::array<char, PATH_MAX> path{};
  if (!terminated(name, path)) {
    return {-1, CreateRefusal::NotFound};
  }
  // O_EXCL makes the create fail on anything that exists, a symbolic link
  // included (dangling or not): nothing existing is ever opened.
  const int flags{openFlags(mode) | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC};
  int handle{};
  do {
    handle = ::open(path.data(), flags, 0666);
  } while (handle < 0 && errno == EINTR);
  if (handle < 0) {
    return {-1, refusalOf(errno)};
  }
  return {handle, CreateRefusal::None};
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

void PosixPlatform::close(Handle handle) { ::close(handle); }

void PosixPlatform::removeFile(std::string_view name) {
  std::array<char, PATH_MAX> path{};
  if (terminated(name, path)) {
    (void)::unlink(path.data());
  }
}

void PosixPlatform::onIntegerDivideByZero(void (*handler)()) {
  integerDivideHandler = handler;
  struct sigaction action {};
  action.sa_sigaction = onFloatingPointSignal;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  (void)::sigaction(SIGFPE, &action, nullptr);
}

void* PosixPlatform::allocate(std::size_t bytes) { return std::malloc(bytes); }

void PosixPlatform::release(void* block) { std::free(block); }

void PosixPlatform::exitProcess(int status) { std::exit(status); }

} // namespace niz::platform
