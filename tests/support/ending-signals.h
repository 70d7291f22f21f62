// The signals that end the program by default and come from outside it, as
// the tests send them: each one must leave whole records behind.
#pragma once

#include <csignal>
#include <vector>

namespace niz::testing {

// Hang-up, interrupt, quit, terminate, the two user signals, the three
// timers, I/O, power, stack fault, processor limit, then every real-time
// signal the C library leaves to programs.
inline std::vector<int> endingSignals() {
  std::vector<int> signals{SIGHUP,    SIGINT,  SIGQUIT, SIGTERM, SIGUSR1,   SIGUSR2, SIGALRM,
                           SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT, SIGXCPU};
#if defined(NIZ_EMULATOR)
  // subtle: qemu-user maps the target's real-time signals from the host C
  // library's first one, two above the kernel's, and so has no host signal
  // for the target's last two: it can neither catch nor deliver them, and
  // they are not sent there.
  const int last{SIGRTMAX - 2};
#else
  const int last{SIGRTMAX};
#endif
  for (int signal{SIGRTMIN}; signal <= last; ++signal) {
    signals.push_back(signal);
  }
  return signals;
}

} // namespace niz::testing
