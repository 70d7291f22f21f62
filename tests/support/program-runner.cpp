// Child processes for the end-to-end tests: start, feed, capture, reap.
#include "support/program-runner.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace niz::testing {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int notOpen{-1};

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

struct Pipe {
  int readEnd;  // the reading descriptor
  int writeEnd; // the writing descriptor
};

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

// What the child turns into its standard streams before it starts the program.
struct ChildPlan {
  int input;                    // becomes standard input, unless the terminal does
  int output;                   // becomes standard output, unless the terminal does
  int error;                    // becomes standard error
  const char* terminal;         // the pseudo-terminal's slave, or nullptr
  bool inputOnTerminal;         // standard input is the terminal
  bool outputOnTerminal;        // standard output is the terminal
  const char* directory;        // where the program runs
  const ResourceLimits* limits; // limits to set
};

void setLimit(int resource, const std::optional<std::uint64_t>& value) {
  if (!value.has_value()) {
    return;
  }
  const rlimit limit{static_cast<rlim_t>(*value), static_cast<rlim_t>(*value)};
  ::setrlimit(resource, &limit);
}

void setLimitOf(pid_t child, int resource, std::uint64_t value) {
  const rlimit limit{static_cast<rlim_t>(value), static_cast<rlim_t>(value)};
  if (::prlimit(child, static_cast<__rlimit_resource>(resource), &limit, nullptr) != 0) {
    ADD_FAILURE() << "prlimit failed: errno " << errno;
  }
}

// Opens the slave as the controlling terminal of a new session, with
// output post-processing off so that bytes written arrive as written.
int openTerminal(const char* slaveName) {
  ::setsid();
  const int slave{aboveStandardStreams(::open(slaveName, O_RDWR))};
  if (slave < 0) {
    return notOpen;
  }
  ::ioctl(slave, TIOCSCTTY, 0);
  termios mode{};
  ::tcgetattr(slave, &mode);
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  mode.c_lflag |= static_cast<tcflag_t>(ICANON | ECHO);
  ::tcsetattr(slave, TCSANOW, &mode);
  return slave;
}

// Runs in the child between fork and exec: only plain system calls here.
[[noreturn]] void becomeProgram(const ChildPlan& plan) {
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
  if (::dup2(input, 0) < 0 || ::dup2(output, 1) < 0 || ::dup2(plan.error, 2) < 0) {
    ::_exit(126);
  }
  if (::chdir(plan.directory) != 0) {
    ::_exit(125);
  }
  ::close_range(3, ~0U, 0);
  setLimit(RLIMIT_AS, plan.limits->addressSpace);
  ::signal(SIGPIPE, SIG_DFL);
  ::execl(NIZ_PROGRAM, NIZ_PROGRAM, static_cast<char*>(nullptr));
  constexpr char complaint[]{"cannot start " NIZ_PROGRAM "\n"};
  [[maybe_unused]] const auto ignored{::write(2, complaint, sizeof complaint - 1)};
  ::_exit(127);
}

// One descriptor whose bytes are collected.
struct Drain {
  int descriptor;         // non-blocking; notOpen once finished
  std::string* sink;      // where its bytes go
  bool endsOnlyAfterExit; // a terminal master reports EIO while no slave is open
};

// Takes what is there now; closes the descriptor at its end.
void drainAvailable(Drain& drain, bool childGone) {
  char chunk[4096];
  while (drain.descriptor >= 0) {
    const ssize_t got{::read(drain.descriptor, chunk, sizeof chunk)};
    if (got > 0) {
      drain.sink->append(chunk, static_cast<std::size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0 && errno == EAGAIN) {
      return;
    }
    if (drain.endsOnlyAfterExit && !childGone) {
      return;
    }
    closeIfOpen(drain.descriptor);
  }
}

// Feeds the bytes of a redirected standard input through a pipe.
struct Feed {
  int descriptor;         // non-blocking write end; notOpen once all is written
  std::string_view bytes; // what is still to write
};

void feedAvailable(Feed& feed) {
  while (feed.descriptor >= 0 && !feed.bytes.empty()) {
    const ssize_t put{::write(feed.descriptor, feed.bytes.data(), feed.bytes.size())};
    if (put > 0) {
      feed.bytes.remove_prefix(static_cast<std::size_t>(put));
      continue;
    }
    if (put < 0 && errno == EINTR) {
      continue;
    }
    if (put < 0 && errno == EAGAIN) {
      return;
    }
    break; // the program went away without reading everything
  }
  closeIfOpen(feed.descriptor);
}

std::string procText(pid_t child, const char* entry) {
  std::ifstream file{"/proc/" + std::to_string(child) + "/" + entry};
  return {std::istreambuf_iterator<char>{file}, std::istreambuf_iterator<char>{}};
}

// The child sleeps inside read(0, ...): it has written everything that
// comes before its next typed line.
bool waitsForStandardInput(pid_t child) {
  std::istringstream call{procText(child, "syscall")};
  std::string number;
  std::string descriptor;
  call >> number >> descriptor;
  return number == std::to_string(SYS_read) && descriptor == "0x0";
}

// Read calls the child has completed so far.
std::uint64_t completedReads(pid_t child) {
  const std::string io{procText(child, "io")};
  const auto at{io.find("syscr: ")};
  if (at == std::string::npos) {
    return 0;
  }
  return std::strtoull(io.c_str() + at + 7, nullptr, 10);
}

// Types one line at a time into the terminal, each when the child asks.
struct Typist {
  std::vector<std::string> keys; // the bytes of each line, Enter included
  std::size_t next;              // index of the next line to type
  bool typed;                    // keys[next] is typed and not yet taken
  std::uint64_t readsBefore;     // completed reads when keys[next] was typed
};

bool typedEverything(const Typist& typist) {
  return typist.next >= typist.keys.size() && !typist.typed;
}

void typeLine(int master, std::string_view line) {
  while (!line.empty()) {
    const ssize_t put{::write(master, line.data(), line.size())};
    if (put > 0) {
      line.remove_prefix(static_cast<std::size_t>(put));
    } else if (errno != EINTR && errno != EAGAIN) {
      ADD_FAILURE() << "typing into the terminal failed: errno " << errno;
      return;
    }
  }
}

void typeWhenAsked(Typist& typist, pid_t child, bool asking, int master) {
  if (typist.typed) {
    if (completedReads(child) > typist.readsBefore) {
      typist.typed = false;
      ++typist.next;
    }
    return;
  }
  if (!asking || typist.next >= typist.keys.size()) {
    return;
  }
  typist.readsBefore = completedReads(child);
  typeLine(master, typist.keys[typist.next]);
  typist.typed = true;
}

int exitStatusOf(int waitStatus) {
  if (WIFEXITED(waitStatus)) {
    return WEXITSTATUS(waitStatus);
  }
  if (WIFSIGNALED(waitStatus)) {
    return 1000 + WTERMSIG(waitStatus);
  }
  return -1;
}

// Everything the parent tends while the child runs.
struct Supervision {
  pid_t child;                            // the program's process
  std::vector<Drain> drains;              // its outputs
  Feed feed;                              // its redirected input, if any
  Typist typist;                          // its typed input, if any
  int master;                             // terminal to type on, or notOpen
  std::optional<std::uint64_t> openFiles; // descriptor limit still to set
};

bool allDrained(const std::vector<Drain>& drains) {
  for (const Drain& drain : drains) {
    if (drain.descriptor >= 0) {
      return false;
    }
  }
  return true;
}

void waitForActivity(Supervision& run) {
  std::vector<pollfd> watched;
  for (const Drain& drain : run.drains) {
    if (drain.descriptor >= 0) {
      watched.push_back({drain.descriptor, POLLIN, 0});
    }
  }
  if (run.feed.descriptor >= 0 && !run.openFiles.has_value()) {
    watched.push_back({run.feed.descriptor, POLLOUT, 0});
  }
  // subtle: a short timeout, because the child's sleeping in a read shows
  // only in /proc, and a master without a slave reports a hang-up at once.
  ::poll(watched.data(), watched.size(), 2);
  ::usleep(200);
}

// One round while the child lives: limits, input, and the check that it
// does not wait for a line nobody will type.
bool tendLivingChild(Supervision& run) {
  const bool asking{waitsForStandardInput(run.child)};
  if (run.openFiles.has_value()) {
    // subtle: set only once the program runs, because the dynamic loader
    // needs a descriptor of its own to open the libraries.
    if (!asking) {
      return true;
    }
    setLimitOf(run.child, RLIMIT_NOFILE, *run.openFiles);
    run.openFiles.reset();
  }
  feedAvailable(run.feed);
  if (run.master < 0) {
    return true;
  }
  if (asking && typedEverything(run.typist)) {
    ADD_FAILURE() << "the program asks for more input than the " << run.typist.keys.size()
                  << " typed lines";
    return false;
  }
  typeWhenAsked(run.typist, run.child, asking, run.master);
  return true;
}

int stopChild(Supervision& run) {
  ::kill(run.child, SIGKILL);
  int waitStatus{0};
  ::waitpid(run.child, &waitStatus, 0);
  for (Drain& drain : run.drains) {
    drainAvailable(drain, true);
    closeIfOpen(drain.descriptor);
  }
  closeIfOpen(run.feed.descriptor);
  return -1;
}

int superviseUntilEnd(Supervision& run) {
  const auto deadline{Clock::now() + std::chrono::seconds{runTimeoutSeconds}};
  bool gone{false};
  int waitStatus{0};
  while (!gone || !allDrained(run.drains)) {
    if (Clock::now() > deadline) {
      ADD_FAILURE() << "the program did not end within " << runTimeoutSeconds
                    << " s and was killed";
      return stopChild(run);
    }
    if (!gone && ::waitpid(run.child, &waitStatus, WNOHANG) == run.child) {
      gone = true;
      closeIfOpen(run.feed.descriptor);
    }
    if (!gone && !tendLivingChild(run)) {
      return stopChild(run);
    }
    waitForActivity(run);
    for (Drain& drain : run.drains) {
      drainAvailable(drain, gone);
    }
  }
  return exitStatusOf(waitStatus);
}

pid_t startChild(const ChildPlan& plan) {
  const pid_t child{::fork()};
  if (child == 0) {
    becomeProgram(plan);
  }
  if (child < 0) {
    ADD_FAILURE() << "fork failed: errno " << errno;
  }
  return child;
}

void ignoreBrokenPipes() {
  // A program that ends without reading all its input must not take the
  // test process with it.
  static const bool done{[] {
    ::signal(SIGPIPE, SIG_IGN);
    return true;
  }()};
  static_cast<void>(done);
}

std::vector<std::string> keysOf(const std::vector<std::string>& typedLines) {
  std::vector<std::string> keys;
  for (const std::string& line : typedLines) {
    keys.push_back(line == endOfInputKey ? line : line + "\n");
  }
  return keys;
}

// What a pipe standing in for the keyboard holds: the lines up to the
// end-of-input key, each ended by a line feed.
std::string pipedKeys(const std::vector<std::string>& typedLines) {
  std::string bytes;
  for (const std::string& line : typedLines) {
    if (line == endOfInputKey) {
      break;
    }
    bytes += line + "\n";
  }
  return bytes;
}

struct Terminal {
  int master;       // the side the test reads and types on
  std::string name; // the slave's path
};

Terminal openPseudoTerminal() {
  const int master{aboveStandardStreams(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC))};
  char name[256]{};
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0 ||
      ::ptsname_r(master, name, sizeof name) != 0) {
    ADD_FAILURE() << "no pseudo-terminal: errno " << errno;
    return {notOpen, {}};
  }
  return {master, name};
}

} // namespace

RunResult runWithPipes(std::string_view input, const std::filesystem::path& workDirectory,
                       const ResourceLimits& limits) {
  ignoreBrokenPipes();
  Pipe in{makePipe()};
  Pipe out{makePipe()};
  Pipe err{makePipe()};
  const std::string directory{workDirectory.string()};
  const ChildPlan plan{in.readEnd, out.writeEnd, err.writeEnd,      nullptr,
                       false,      false,        directory.c_str(), &limits};
  const pid_t child{startChild(plan)};
  closeIfOpen(in.readEnd);
  closeIfOpen(out.writeEnd);
  closeIfOpen(err.writeEnd);
  RunResult result{{}, {}, -1};
  if (child < 0) {
    return result;
  }
  makeNonBlocking(in.writeEnd);
  makeNonBlocking(out.readEnd);
  makeNonBlocking(err.readEnd);
  Supervision run{
      child,
      {{out.readEnd, &result.standardOutput, false}, {err.readEnd, &result.standardError, false}},
      {in.writeEnd, input},
      {},
      notOpen,
      limits.openFiles};
  result.exitStatus = superviseUntilEnd(run);
  return result;
}

RunResult runOnTerminal(const std::vector<std::string>& typedLines,
                        const std::filesystem::path& workDirectory, TerminalSides sides,
                        const ResourceLimits& limits) {
  ignoreBrokenPipes();
  Terminal terminal{openPseudoTerminal()};
  if (terminal.master < 0) {
    return {{}, {}, -1};
  }
  const bool inputOnTerminal{sides != TerminalSides::OutputOnly};
  const bool outputOnTerminal{sides != TerminalSides::InputOnly};
  Pipe in{makePipe()};
  Pipe out{makePipe()};
  Pipe err{makePipe()};
  const std::string directory{workDirectory.string()};
  const ChildPlan plan{in.readEnd,      out.writeEnd,     err.writeEnd,      terminal.name.c_str(),
                       inputOnTerminal, outputOnTerminal, directory.c_str(), &limits};
  const pid_t child{startChild(plan)};
  closeIfOpen(in.readEnd);
  closeIfOpen(out.writeEnd);
  closeIfOpen(err.writeEnd);
  RunResult result{{}, {}, -1};
  if (child < 0) {
    closeIfOpen(terminal.master);
    return result;
  }
  makeNonBlocking(terminal.master);
  makeNonBlocking(in.writeEnd);
  makeNonBlocking(out.readEnd);
  makeNonBlocking(err.readEnd);
  // What the terminal shows is the program's output where that is the
  // terminal; otherwise the echo there is dropped and the pipe counts.
  std::string screen;
  std::string* terminalSink{outputOnTerminal ? &result.standardOutput : &screen};
  const std::string pipedInput{inputOnTerminal ? std::string{} : pipedKeys(typedLines)};
  Supervision run{child,
                  {{terminal.master, terminalSink, true},
                   {out.readEnd, &result.standardOutput, false},
                   {err.readEnd, &result.standardError, false}},
                  {in.writeEnd, pipedInput},
                  {inputOnTerminal ? keysOf(typedLines) : std::vector<std::string>{}, 0, false, 0},
                  inputOnTerminal ? terminal.master : notOpen,
                  limits.openFiles};
  result.exitStatus = superviseUntilEnd(run);
  return result;
}

WorkDirectory::WorkDirectory() {
  std::string pattern{(std::filesystem::temp_directory_path() / "niz-e2e-XXXXXX").string()};
  if (::mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "mkdtemp failed: errno " << errno;
  }
  path_ = pattern;
}

WorkDirectory::~WorkDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::optional<std::string> readFileBytes(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file, error))) {
    return std::nullopt;
  }
  std::ifstream stream{file, std::ios::binary};
  return std::string{std::istreambuf_iterator<char>{stream}, std::istreambuf_iterator<char>{}};
}

} // namespace niz::testing
