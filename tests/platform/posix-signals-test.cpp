// The signals that end the process, on the real system: each one not
// ignored at the start is caught, writes the kept records at their own
// place with every other one held off, and still ends the process by itself.
#include "platform/kept-records.h"
#include "platform/posix-platform.h"

#include <csignal>
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "support/ending-signals.h"
#include "support/letter-records.h"
#include "support/program-runner.h"

namespace niz::platform {
namespace {

namespace fs = std::filesystem;

using testing::endingSignals;

// How the child's set-up came out, when it did not end by its signal.
enum Outcome : int {
  Survived = 10,        // the signal did not end it
  NotCaught = 11,       // no handler for the signal
  OtherNotHeldOff = 12, // another ending signal may interrupt the handler
  CannotOpen = 13,      // the record file could not be opened
  StillIgnored = 14,    // started ignoring it, the signal stayed ignored
  IgnoredNoLonger = 15, // started ignoring it, the signal has a handler now
};

using testing::letterRecords;

// The child: readies the process and makes the record file as the program
// does, writes `before` into it and keeps `kept` after that, checks the
// handler of `signal` and sends it to itself.
[[noreturn]] void keepAndRaise(const fs::path& file, const std::string& before,
                               const std::string& kept, int signal, bool startIgnoring) {
  const rlimit noCore{0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore); // SIGQUIT and SIGXCPU would dump one
  if (startIgnoring) {
    std::signal(signal, SIG_IGN);
  }
  operatingSystem().prepareProcess();
  const CreateOutcome made{operatingSystem().createNew(file.string(), AccessMode::ReadWrite)};
  if (made.refusal != CreateRefusal::None ||
      operatingSystem().writeAt(made.handle, 0, before).written != before.size()) {
    ::_exit(CannotOpen);
  }
  keepUntilWritten(made.handle, static_cast<std::int64_t>(before.size()), kept);
  struct sigaction now {};
  ::sigaction(signal, nullptr, &now);
  if (startIgnoring) {
    ::_exit(now.sa_handler == SIG_IGN ? StillIgnored : IgnoredNoLonger);
  }
  if (now.sa_handler == SIG_DFL || now.sa_handler == SIG_IGN) {
    ::_exit(NotCaught);
  }
  for (const int other : endingSignals()) {
    if (sigismember(&now.sa_mask, other) != 1) {
      ::_exit(OtherNotHeldOff);
    }
  }
  ::raise(signal);
  ::_exit(Survived);
}

struct ChildEnd {
  int waitStatus;        // as waitpid tells it
  std::string fileAfter; // the record file afterwards
};

ChildEnd runChild(int signal, bool startIgnoring) {
  const testing::WorkDirectory directory;
  const fs::path file{directory / "nizovi"};
  // Two records written before, three kept after them.
  const pid_t child{::fork()};
  if (child == 0) {
    keepAndRaise(file, letterRecords('a', 2), letterRecords('b', 3), signal, startIgnoring);
  }
  int waitStatus{-1};
  ::waitpid(child, &waitStatus, 0);
  return {waitStatus, testing::readFileBytes(file).value_or("(none)")};
}

std::string describe(int waitStatus) {
  if (WIFSIGNALED(waitStatus)) {
    return "ended by signal " + std::to_string(WTERMSIG(waitStatus));
  }
  return "exit status " + std::to_string(WEXITSTATUS(waitStatus));
}

TEST(PosixSignals, EachEndingSignalWritesTheKeptRecordsAtTheirPlaceAndEndsByItself) {
  const std::string expected{letterRecords('a', 2) + letterRecords('b', 3)};
  for (const int signal : endingSignals()) {
    const ChildEnd end{runChild(signal, false)};
    EXPECT_TRUE(WIFSIGNALED(end.waitStatus) && WTERMSIG(end.waitStatus) == signal)
        << "signal " << signal << ": " << describe(end.waitStatus);
    EXPECT_EQ(end.fileAfter, expected) << "signal " << signal;
  }
}

TEST(PosixSignals, AnEndingSignalIgnoredAtTheStartStaysIgnored) {
  for (const int signal : endingSignals()) {
    const ChildEnd end{runChild(signal, true)};
    EXPECT_TRUE(WIFEXITED(end.waitStatus) && WEXITSTATUS(end.waitStatus) == StillIgnored)
        << "signal " << signal << ": " << describe(end.waitStatus);
  }
}

// The program's own faults end it as the system ends it; a full file and a
// reader gone are reported instead.
TEST(PosixSignals, FaultsKeepTheSystemsActionAndTwoAreIgnored) {
  struct DispositionCase {
    int signal;   // the signal
    bool ignored; // SIG_IGN after the set-up, else as it was before
  };
  // signal | ignored
  const DispositionCase cases[] = {
      {SIGSEGV, false}, {SIGBUS, false},  {SIGILL, false}, {SIGTRAP, false},
      {SIGSYS, false},  {SIGABRT, false}, {SIGPIPE, true}, {SIGXFSZ, true},
  };
  const pid_t child{::fork()};
  if (child == 0) {
    // subtle: the sanitizer build's run-time library holds some faults
    // itself, so "as the system ends it" is the action found at the start.
    void (*before[std::size(cases)])(int){};
    for (std::size_t row{0}; row < std::size(cases); ++row) {
      struct sigaction was {};
      ::sigaction(cases[row].signal, nullptr, &was);
      before[row] = was.sa_handler;
    }
    operatingSystem().prepareProcess();
    for (std::size_t row{0}; row < std::size(cases); ++row) {
      struct sigaction now {};
      ::sigaction(cases[row].signal, nullptr, &now);
      if (now.sa_handler != (cases[row].ignored ? SIG_IGN : before[row])) {
        ::_exit(cases[row].signal);
      }
    }
    ::_exit(0);
  }
  int waitStatus{-1};
  ::waitpid(child, &waitStatus, 0);
  EXPECT_TRUE(WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 0)
      << "a changed disposition, signal " << WEXITSTATUS(waitStatus);
}

} // namespace
} // namespace niz::platform
