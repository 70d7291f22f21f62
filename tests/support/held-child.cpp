// Holding a child still between its system calls.
#include "support/held-child.h"

#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/probed-once.h"

namespace niz::testing {
namespace {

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

HeldChild::HeldChild(pid_t child) : child_{child}, held_{false}, endStatus_{-1} {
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

bool HeldChild::toNextCall() {
  // A signal of its own that it stopped for goes on to it.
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

bool HeldChild::atReadOfInput() const {
  std::istringstream call{procText(child_, "syscall")};
  std::string number;
  std::string descriptor;
  call >> number >> descriptor;
  return number == std::to_string(SYS_read) && descriptor == "0x0";
}

void HeldChild::signalAndLetGo(int signal, bool onceRunning, int second) {
  if (!held_) {
    return;
  }
  bool running{onceRunning && step(child_, 0)};
  ::kill(child_, signal);
  bool delivered{false};
  int passOn{0};
  for (;;) {
    if (!running && !step(child_, passOn)) {
      return;
    }
    running = false;
    passOn = 0;
    if (!awaitStop()) {
      return;
    }
    if (lastStop_ == callStop) {
      if (!delivered) {
        continue;
      }
      // Inside the handler: its first call.
      ::kill(child_, second);
      break;
    }
    if (lastStop_ == signal && !delivered) {
      delivered = true;
      if (second == 0) {
        ::ptrace(PTRACE_DETACH, child_, nullptr, signalData(signal));
        held_ = false;
        return;
      }
    }
    passOn = lastStop_;
  }
  ::ptrace(PTRACE_DETACH, child_, nullptr, nullptr);
  held_ = false;
}

} // namespace niz::testing
