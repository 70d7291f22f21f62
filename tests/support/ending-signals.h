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
  for (int signal{SIGRTMIN}; signal <= SIGRTMAX; ++signal) {
    signals.push_back(signal);
  }
  return signals;
}

} // namespace niz::testing
