// Starting the program in a child process with its standard streams set up.
#include "support/child-process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <iterator>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "support/ending-signals.h"
#include "support/probed-once.h"

namespace niz::testing {
namespace {

// Moves a descriptor above the standard three, so that setting up the
// child's 0, 1 and 2 can never close it by accident (the test process
// itself may run without a standard input).
int aboveStandardStreams(int descriptor) {
  if (descriptor < 0 || descriptor > 2) {
    return descriptor;
  }
  const int moved{::fcntl(descriptor, F_DUPFD_CLOEXEC, 3)};
  ::close(descriptor);
  return moved;
}

void setLimit(int resource, const std::optional<std::uint64_t>& value) {
  if (!value.has_value()) {
    return;
  }
  const rlimit limit{static_cast<rlim_t>(*value), static_cast<rlim_t>(*value)};
  ::setrlimit(resource, &limit);
}

// Opens the slave as the controlling terminal of a new session, in the mode
// the parent gave the terminal. subtle: setting a mode here would race the
// bytes the parent typed ahead, which the line discipline may take before
// or after it.
int openTerminal(const char* slaveName) {
  ::setsid();
  const int slave{aboveStandardStreams(::open(slaveName, O_RDWR))};
  if (slave < 0) {
    return notOpen;
  }
  ::ioctl(slave, TIOCSCTTY, 0);
  return slave;
}

// Makes `from` the standard stream `standard`; notOpen leaves it closed.
int placeStream(int from, int standard) {
  if (from == notOpen) {
    ::close(standard);
    return 0;
  }
  return ::dup2(from, standard);
}

// Puts an empty file system over /dev in a mount namespace of the child's
// own: no /dev/null, as in a minimal chroot or a container without it.
bool hideDevices() {
  return ::unshare(CLONE_NEWNS) == 0 &&
         ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         ::mount("none", "/dev", "tmpfs", 0, "size=4k") == 0;
}

// The signals that end a process, as the program should find them unless a
// case says otherwise: their default action, none blocked, whatever the
// test process itself was started with.
void defaultSignals(const ResourceLimits& limits) {
  for (const int signal : endingSignals()) {
    ::signal(signal, SIG_DFL);
  }
  for (const int signal : {SIGPIPE, SIGXFSZ}) {
    ::signal(signal, SIG_DFL);
  }
  if (limits.hangUpIgnored) {
    ::signal(SIGHUP, SIG_IGN);
  }
  sigset_t none{};
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

#if defined(__x86_64__)
constexpr std::uint32_t thisArchitecture{AUDIT_ARCH_X86_64};
#elif defined(__aarch64__)
constexpr std::uint32_t thisArchitecture{AUDIT_ARCH_AARCH64};
#elif defined(__i386__)
constexpr std::uint32_t thisArchitecture{AUDIT_ARCH_I386};
#endif

// Has the system refuse, with EINVAL, every write to standard output of more
// than `limit` bytes, as a character device with a limit per write does;
// the filter stays through the exec. False where it cannot be set.
bool limitOutputWrites(std::uint32_t limit) {
#if defined(__x86_64__) || defined(__aarch64__) || defined(__i386__)
  // subtle: the filter reads 32-bit words; an argument's low word comes
  // first on these little-endian machines.
  constexpr std::uint32_t nr{offsetof(seccomp_data, nr)};
  constexpr std::uint32_t arch{offsetof(seccomp_data, arch)};
  constexpr std::uint32_t handle{offsetof(seccomp_data, args[0])};
  constexpr std::uint32_t countLow{offsetof(seccomp_data, args[2])};
  constexpr std::uint32_t countHigh{countLow + 4};
  constexpr std::uint32_t refuse{SECCOMP_RET_ERRNO | (EINVAL & SECCOMP_RET_DATA)};
  // Each jump's false branch goes to the allowing return, or for a count
  // above 32 bits to the refusal.
  sock_filter program[]{
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, arch),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, thisArchitecture, 0, 9),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, nr),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_write, 0, 7),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, handle),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 1, 0, 5),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, countHigh),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 0, 0, 2),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, countLow),
      BPF_JUMP(BPF_JMP | BPF_JGT | BPF_K, limit, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, refuse),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  const sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
#else
  (void)limit;
  return false;
#endif
}

// Gives the process up to user nobody, as an unprivileged user runs.
bool becomeNobody() {
  constexpr uid_t nobody{65534};
  return ::setgroups(0, nullptr) == 0 && ::setgid(nobody) == 0 && ::setuid(nobody) == 0;
}

// The environment the program starts with: the test's, less a preloaded
// library, whose start-up runs before the program's and may open a
// descriptor (taking the number of a closed standard stream) or need
// /dev/shm (hidden in a run without devices): libfaketime, as reprotest's
// time variation preloads it, does both.
std::vector<char*> programEnvironment() {
  std::vector<char*> kept;
  for (char** entry{environ}; *entry != nullptr; ++entry) {
    if (!std::string_view{*entry}.starts_with("LD_PRELOAD=")) {
      kept.push_back(*entry);
    }
  }
  kept.push_back(nullptr);
  return kept;
}

// Runs in the child between fork and exec: only plain system calls here.
[[noreturn]] void becomeProgram(const ChildPlan& plan, char* const* environment) {
  int input{plan.input};
  int output{plan.output};
  if (plan.terminal != nullptr) {
    const int slave{openTerminal(plan.terminal)};
    if (slave < 0) {
      ::_exit(126);
    }
    input = plan.inputOnTerminal ? slave : input;
    output = plan.outputOnTerminal ? slave : output;
  }
  if (placeStream(input, 0) < 0 || placeStream(output, 1) < 0 || placeStream(plan.error, 2) < 0) {
    ::_exit(126);
  }
  if (plan.limits->withoutDevices && !hideDevices()) {
    ::_exit(123);
  }
  if (::chdir(plan.directory) != 0) {
    ::_exit(125);
  }
  // subtle: as root every permission check passes; a refusal by the
  // directory can only be seen as somebody else.
  if (plan.limits->unprivileged && ::geteuid() == 0 && !becomeNobody()) {
    ::_exit(124);
  }
  ::close_range(3, ~0U, 0);
  setLimit(RLIMIT_AS, plan.limits->addressSpace);
  setLimit(RLIMIT_FSIZE, plan.limits->fileSize);
  defaultSignals(*plan.limits);
  if (plan.limits->alarmAfter.has_value()) {
    const auto after{static_cast<suseconds_t>(*plan.limits->alarmAfter)};
    const itimerval alarm{{0, 0}, {after / 1000000, after % 1000000}};
    ::setitimer(ITIMER_REAL, &alarm, nullptr);
  }
  if (plan.limits->outputWriteLimit.has_value() &&
      !limitOutputWrites(*plan.limits->outputWriteLimit)) {
    ::_exit(122);
  }
  if (plan.limits->heldAtEachCall && ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) {
    ::_exit(121);
  }
  char program[]{NIZ_PROGRAM};
#if defined(NIZ_EMULATOR)
  // subtle: named, not left to binfmt_misc, which may not be registered.
  char emulator[]{NIZ_EMULATOR};
  char* const arguments[]{emulator, program, nullptr};
  ::execve(NIZ_EMULATOR, arguments, environment);
#else
  char* const arguments[]{program, nullptr};
  ::execve(NIZ_PROGRAM, arguments, environment);
#endif
  constexpr char complaint[]{"cannot start " NIZ_PROGRAM "\n"};
  [[maybe_unused]] const auto ignored{::write(2, complaint, sizeof complaint - 1)};
  ::_exit(127);
}

} // namespace

Pipe makePipe() {
  int ends[2]{notOpen, notOpen};
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe2 failed: errno " << errno;
    return {notOpen, notOpen};
  }
  return {aboveStandardStreams(ends[0]), aboveStandardStreams(ends[1])};
}

void closeIfOpen(int& descriptor) {
  if (descriptor >= 0) {
    ::close(descriptor);
    descriptor = notOpen;
  }
}

void makeNonBlocking(int descriptor) {
  ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) | O_NONBLOCK);
}

void setLimitOf(pid_t child, int resource, std::uint64_t value) {
  const rlimit limit{static_cast<rlim_t>(value), static_cast<rlim_t>(value)};
  if (::prlimit(child, static_cast<__rlimit_resource>(resource), &limit, nullptr) != 0) {
    ADD_FAILURE() << "prlimit failed: errno " << errno;
  }
}

pid_t startChild(const ChildPlan& plan) {
  const std::vector<char*> environment{programEnvironment()};
  const pid_t child{::fork()};
  if (child == 0) {
    becomeProgram(plan, environment.data());
  }
  if (child < 0) {
    ADD_FAILURE() << "fork failed: errno " << errno;
  }
  return child;
}

namespace {

// Runs `step` in a forked child: true when it succeeds there, else false
// with `why` saying what could not be had and the child's errno.
bool succeedsInAChild(bool (*step)(), const char* what, std::string& why) {
  const pid_t probe{::fork()};
  if (probe == 0) {
    // subtle: a step that fails without an errno must not pass for one
    // that succeeded.
    errno = 0;
    const bool succeeded{step()};
    ::_exit(succeeded ? 0 : errno != 0 ? errno : ENOTSUP);
  }
  int waitStatus{0};
  if (probe < 0 || ::waitpid(probe, &waitStatus, 0) != probe) {
    why = "fork failed";
    return false;
  }
  if (WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 0) {
    return true;
  }
  why = std::string{what} + ": " +
        (WIFEXITED(waitStatus) ? std::strerror(WEXITSTATUS(waitStatus)) : "the probe died");
  return false;
}

} // namespace

bool devicesCanBeHidden(std::string& why) {
  return succeedsInAChild(hideDevices, "no private mount namespace with /dev hidden", why);
}

bool writeLimitsCanBeSet(std::string& why) {
#if defined(NIZ_EMULATOR)
  // A filter would judge the emulator's own calls, by the host's numbers.
  why = "qemu-user refuses seccomp filters";
  return false;
#endif
  return succeedsInAChild([] { return limitOutputWrites(4096); }, "no seccomp filter can be set",
                          why);
}

namespace {

// As user nobody, the program can be started, and the temporary directory,
// where the work directories are made, reached.
bool nobodyStartsTheProgram() { return becomeNobody() && ::access(NIZ_PROGRAM, X_OK) == 0; }
bool nobodyReachesTheWorkDirectories() {
  return becomeNobody() && ::access(std::filesystem::temp_directory_path().c_str(), X_OK) == 0;
}

bool probeUnprivilegedRuns(std::string& why) {
  if (::geteuid() != 0) {
    return true;
  }
  return succeedsInAChild(becomeNobody,
                          "running as root and cannot switch to user nobody (65534), as in a user "
                          "namespace that does not map it",
                          why) &&
         succeedsInAChild(nobodyStartsTheProgram,
                          "user nobody cannot start " NIZ_PROGRAM
                          ", as in a private build folder or on a FUSE mount without allow_other "
                          "(disorderfs)",
                          why) &&
         succeedsInAChild(nobodyReachesTheWorkDirectories,
                          "user nobody cannot reach the temporary directory (TMPDIR)", why);
}

// The slave opened by its name is the master's own: in a chroot whose
// /dev/pts is another instance than the one /dev/ptmx belongs to, the name
// is missing or names another terminal.
bool probeTerminals(std::string& why) {
  const int master{::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC)};
  char name[256]{};
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0 ||
      ::ptsname_r(master, name, sizeof name) != 0) {
    why = std::string{"no pseudo-terminal can be had: "} + std::strerror(errno);
    if (master >= 0) {
      ::close(master);
    }
    return false;
  }
  // A size no other terminal has, set on the master, read on the slave.
  const winsize mark{4711, 17, static_cast<unsigned short>(::getpid()), 0x4e5a};
  const int byName{::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC)};
  const int openError{errno};
  winsize seen{};
  const bool same{byName >= 0 && ::ioctl(master, TIOCSWINSZ, &mark) == 0 &&
                  ::ioctl(byName, TIOCGWINSZ, &seen) == 0 && seen.ws_row == mark.ws_row &&
                  seen.ws_col == mark.ws_col && seen.ws_xpixel == mark.ws_xpixel &&
                  seen.ws_ypixel == mark.ws_ypixel};
  if (!same) {
    why = std::string{"the slave "} + name +
          (byName >= 0 ? " is another terminal than its master's"
                       : " does not open: " + std::string{std::strerror(openError)}) +
          " (is /dev/pts the instance /dev/ptmx belongs to?)";
  }
  for (const int descriptor : {byName, master}) {
    if (descriptor >= 0) {
      ::close(descriptor);
    }
  }
  return same;
}

} // namespace

bool unprivilegedRunsCanBeHad(std::string& why) { return probedOnce<probeUnprivilegedRuns>(why); }

bool terminalsCanBeHad(std::string& why) { return probedOnce<probeTerminals>(why); }

Terminal openPseudoTerminal() {
  const int master{aboveStandardStreams(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC))};
  char name[256]{};
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0 ||
      ::ptsname_r(master, name, sizeof name) != 0) {
    ADD_FAILURE() << "no pseudo-terminal: errno " << errno;
    return {notOpen, {}};
  }
  // A user's terminal: canonical input and echo; output post-processing off
  // so that bytes written arrive as written.
  termios mode{};
  ::tcgetattr(master, &mode);
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  mode.c_lflag |= static_cast<tcflag_t>(ICANON | ECHO);
  ::tcsetattr(master, TCSANOW, &mode);
  return {master, name};
}

} // namespace niz::testing
