// The handler of the signals that end the process, through POSIX calls.
#include "platform/posix-signals.h"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <span>
#include <sys/types.h>
#include <unistd.h>

#include "platform/kept-records.h"

namespace niz::platform {
namespace {

// The signals whose default action ends the process and that come from
// outside it: a user, a terminal, a timer, a limit or another program. The
// program's own faults keep the system's action (SIGFPE its own handler),
// and SIGXFSZ is ignored.
constexpr int namedEndingSignals[] {
  SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGIO,
#if defined(SIGPWR)
      SIGPWR,
#endif
#if defined(SIGSTKFLT)
      SIGSTKFLT,
#endif
      SIGXCPU,
};

// Calls `each` with every ending signal: the named ones, then the real-time
// ones, whose range the C library fixes only at run time.
template <typename Each> void forEachEndingSignal(Each each) {
  for (const int signal : namedEndingSignals) {
    each(signal);
  }
  for (int signal{SIGRTMIN}; signal <= SIGRTMAX; ++signal) {
    each(signal);
  }
}

// Writes the records kept back for a signal to their place, then ends the
// process by the same signal, as if no handler had been there. Only
// async-signal-safe calls: pwrite, sigaction, sigprocmask, raise, _exit.
// subtle: a signal that kills cuts a write to a file short at a page
// boundary, in the middle of a record; a handled one lets the write finish
// (or cuts it short on some network file systems), and then the held
// records go out here whole, the same bytes at the same place as the
// interrupted write's. Every ending signal is blocked while this runs: a
// second one must not kill the process in the middle of this write.
void onEndingSignal(int signal) {
  const int savedError{errno};
  writeOutKept([](Handle file, std::int64_t offset, std::span<const char> bytes) {
    ssize_t put{};
    do {
      put = ::pwrite(file, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    } while (put < 0 && errno == EINTR);
    return put > 0 ? static_cast<std::size_t>(put) : std::size_t{0};
  });
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  (void)::sigaction(signal, &byDefault, nullptr);
  sigset_t only{};
  sigemptyset(&only);
  sigaddset(&only, signal);
  (void)::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  (void)::raise(signal);
  errno = savedError;
  ::_exit(128 + signal); // not reached: the signal has ended the process
}

} // namespace

// subtle: each handler is set in the call that also tells what was there, one
// call a signal, and a signal that was ignored is ignored again at once. The
// ending signals are blocked meanwhile, so none ignored at the start can
// arrive while it is caught: one pending then is dropped as it is ignored
// again.
void catchEndingSignals() {
  struct sigaction caught {};
  caught.sa_handler = onEndingSignal;
  sigemptyset(&caught.sa_mask);
  forEachEndingSignal([&caught](int signal) { sigaddset(&caught.sa_mask, signal); });
  sigset_t before{};
  (void)::sigprocmask(SIG_BLOCK, &caught.sa_mask, &before);
  forEachEndingSignal([&caught](int signal) {
    struct sigaction was {};
    if (::sigaction(signal, &caught, &was) == 0 && was.sa_handler == SIG_IGN) {
      (void)::sigaction(signal, &was, nullptr);
    }
  });
  (void)::sigprocmask(SIG_SETMASK, &before, nullptr);
}

} // namespace niz::platform
