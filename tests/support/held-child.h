// A child the test holds still under ptrace between its system calls, so
// that a signal lands at a state the test has seen, however busy the machine.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>

namespace niz::testing {

// Whether a child can be held here (ptrace may be refused by a container
// or an emulator); when not, `why` says what failed.
bool childrenCanBeHeld(std::string& why);

// A child started with ResourceLimits::heldAtEachCall, stopped at its exec.
// Between the test's steps it stands still, whatever else the machine runs.
class HeldChild {
public:
  explicit HeldChild(pid_t child);
  HeldChild(const HeldChild&) = delete;
  HeldChild& operator=(const HeldChild&) = delete;

  // Lets it run to the start of its next system call; false once it has
  // ended or was never held.
  bool toNextCall();
  // It stands at a read of standard input (on a pipe that holds nothing
  // more, it will sleep there).
  bool atReadOfInput() const;
  // It stands at a write of `file`, the file of a descriptor it holds.
  bool atWriteOf(const std::filesystem::path& file) const;
  // Sends `signal` and lets go of the child, either right here, where it
  // stands, once `underWay` (when given) says the call it starts has begun
  // (the signal lands in that call, or right after it), or `onceRunning`:
  // somewhere in the work after that call. With `second`, that one is sent as the
  // handler of `signal` starts its first call. Afterwards the child runs
  // freely.
  void signalAndLetGo(int signal, bool onceRunning, int second,
                      const std::function<bool()>& underWay);
  // The wait status, when the child ended while it was held: it has been
  // waited for then.
  std::optional<int> endStatus() const { return endStatus_; }

private:
  bool awaitStop();
  bool toNextStop();
  // It stands at the end of a system call, else at its start.
  bool atCallExit() const;
  // Detaches, handing over `signal` when it stopped for that one.
  void letGo(int signal);

  pid_t child_;                  // the process held
  bool held_;                    // it stands in a stop and may be stepped
  std::optional<int> endStatus_; // as waitpid told it, once it ended
  int lastStop_{0};              // the stop signal waitpid told last
};

} // namespace niz::testing
