// Holding a child still between its system calls.
#include "support/held-child.h"

#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sched.h>
#include <sstream>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/probed-once.h"

namespace niz::testing {
namespace {

// How often the test looks whether the call it let go is under way before it
// sends the signal anyway (the call is over already, or the child has not
// had a turn: on one processor it can have none while the test looks).
// subtle: a count, not a time, and no yielding: beside busy processes each
// turn given away can last milliseconds.
constexpr int mostLooksForTheCall{5000};

// How a stop at a system call shows, with PTRACE_O_TRACESYSGOOD.
constexpr int callStop{SIGTRAP | 0x80};

void* signalData(int signal) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(signal)); }

bool step(pid_t child, int signal) {
  return ::ptrace(PTRACE_SYSCALL, child, nullptr, signalData(signal)) == 0;
}

// Traces a child of its own to its first system call and back: false with
// `why` when any part of it is refused.
bool holdOnce(std::string& why) {
  const pid_t probe{::fork()};
  if (probe == 0) {
    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) {
      ::_exit(1);
    }
    ::raise(SIGSTOP);
    ::_exit(0);
  }
  if (probe < 0) {
    why = std::string{"fork failed: "} + std::strerror(errno);
    return false;
  }
  // subtle: WUNTRACED, so that a stop is seen even where the trace was
  // granted in name only (an emulator's), instead of waiting for ever.
  int status{0};
  ::waitpid(probe, &status, WUNTRACED);
  if (!WIFSTOPPED(status)) {
    why = "PTRACE_TRACEME was refused (qemu-user has no ptrace; a container may forbid it)";
    return false;
  }
  const bool stepped{::ptrace(PTRACE_SETOPTIONS, probe, nullptr, PTRACE_O_TRACESYSGOOD) == 0 &&
                     step(probe, 0) && ::waitpid(probe, &status, 0) == probe &&
                     WIFSTOPPED(status) && WSTOPSIG(status) == callStop};
  if (!stepped) {
    why = "the traced child did not stop at its next system call";
  }
  ::kill(probe, SIGKILL);
  ::waitpid(probe, &status, 0);
  return stepped;
}

std::string procText(pid_t child, const char* entry) {
  std::ifstream file{"/proc/" + std::to_string(child) + "/" + entry};
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

} // namespace

bool childrenCanBeHeld(std::string& why) { return probedOnce<holdOnce>(why); }

HeldChild::HeldChild(pid_t child) : child_{child}, held_{false} {
  // The stop that the exec of a child asking to be traced makes.
  if (child_ > 0 && awaitStop()) {
    held_ = ::ptrace(PTRACE_SETOPTIONS, child_, nullptr,
                     PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) == 0;
  }
}

bool HeldChild::awaitStop() {
  int status{0};
  if (::waitpid(child_, &status, 0) != child_ || !WIFSTOPPED(status)) {
    endStatus_ = status;
    held_ = false;
    return false;
  }
  lastStop_ = WSTOPSIG(status);
  return true;
}

// Runs the child to its next stop at a system call, handing on a signal of
// its own that it stopped for; false once it has ended.
bool HeldChild::toNextStop() {
  int passOn{0};
  while (held_) {
    if (!step(child_, passOn) || !awaitStop()) {
      return false;
    }
    if (lastStop_ == callStop) {
      return true;
    }
    passOn = lastStop_;
  }
  return false;
}

bool HeldChild::atCallExit() const {
  __ptrace_syscall_info info{};
  return ::ptrace(PTRACE_GET_SYSCALL_INFO, child_, sizeof info, &info) > 0 &&
         info.op == PTRACE_SYSCALL_INFO_EXIT;
}

bool HeldChild::toNextCall() {
  while (toNextStop()) {
    if (!atCallExit()) {
      return true;
    }
  }
  return false;
}

bool HeldChild::atWriteOf(const std::filesystem::path& file) const {
  std::istringstream call{procText(child_, "syscall")};
  long number{-1};
  std::uint64_t descriptor{0};
  call >> number >> std::hex >> descriptor;
  const bool writes{number == SYS_write || number == SYS_pwrite64 || number == SYS_writev ||
                    number == SYS_pwritev};
  std::error_code failed;
  return writes && std::filesystem::read_symlink("/proc/" + std::to_string(child_) + "/fd/" +
                                                     std::to_string(descriptor),
                                                 failed) == file;
}

void HeldChild::letGo(int signal) {
  ::ptrace(PTRACE_DETACH, child_, nullptr, signalData(signal));
  held_ = false;
}

bool HeldChild::atReadOfInput() const {
  std::istringstream call{procText(child_, "syscall")};
  std::string number;
  std::string descriptor;
  call >> number >> descriptor;
  return number == std::to_string(SYS_read) && descriptor == "0x0";
}

void HeldChild::signalAndLetGo(int signal, bool onceRunning, int second,
                               const std::function<bool()>& underWay) {
  if (!held_) {
    return;
  }
  if (!onceRunning && second == 0) {
    // subtle: sent once the child is let go and the call is under way: to a
    // traced process a signal that kills is no more than pending, and one
    // sent before the call begins would stop it before it wrote anything;
    // either way it would never cut the call short, as such a signal can.
    letGo(0);
    for (int look{0}; underWay && look < mostLooksForTheCall && !underWay(); ++look) {
    }
    ::kill(child_, signal);
    return;
  }
  // Once running: from the end of this call on, in the work after it.
  bool running{onceRunning && toNextStop() && step(child_, 0)};
  ::kill(child_, signal);
  bool delivered{false};
  int passOn{0};
  while (held_) {
    if (!running && !step(child_, passOn)) {
      return;
    }
    running = false;
    passOn = 0;
    if (!awaitStop()) {
      return;
    }
    if (lastStop_ == callStop) {
      if (delivered && !atCallExit()) {
        // The handler's first call: the second lands in it, let go as above.
        letGo(0);
        ::kill(child_, second);
        return;
      }
      continue;
    }
    if (lastStop_ == signal && !delivered) {
      delivered = true;
      if (second == 0) {
        letGo(signal);
        return;
      }
    }
    passOn = lastStop_;
  }
}

} // namespace niz::testing
