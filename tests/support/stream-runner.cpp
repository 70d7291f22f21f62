// Runs with failing standard streams.
#include "support/stream-runner.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "support/child-process.h"
#include "support/child-supervision.h"
#include "support/process-view.h"

namespace niz::testing {
namespace {

// Opens `path` above the standard three, so that the child's set-up of its
// own 0, 1 and 2 cannot close it.
int openAbove(const std::filesystem::path& path, int flags) {
  const int opened{::open(path.c_str(), flags | O_CLOEXEC, 0644)};
  if (opened < 0) {
    ADD_FAILURE() << "cannot open " << path << ": errno " << errno;
    return notOpen;
  }
  const int moved{::fcntl(opened, F_DUPFD_CLOEXEC, 3)};
  ::close(opened);
  return moved;
}

// A connected pair of AF_UNIX sockets of `type`: the child's end, then the
// test's, both above the standard three.
Pipe socketPair(int type) {
  int ends[2]{notOpen, notOpen};
  if (::socketpair(AF_UNIX, type | SOCK_CLOEXEC, 0, ends) != 0) {
    ADD_FAILURE() << "socketpair failed: errno " << errno;
    return {notOpen, notOpen};
  }
  return {ends[1], ends[0]};
}

// A loopback TCP connection: the child's end (connected), then the test's
// (accepted). The test's end resets the connection when it is closed, as a
// peer that goes away mid-transfer does.
Pipe tcpConnection() {
  const int listener{::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length{sizeof address};
  auto* const generic{reinterpret_cast<sockaddr*>(&address)};
  const int sender{::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
  if (listener < 0 || sender < 0 || ::bind(listener, generic, length) != 0 ||
      ::listen(listener, 1) != 0 || ::getsockname(listener, generic, &length) != 0 ||
      ::connect(sender, generic, length) != 0) {
    ADD_FAILURE() << "no loopback TCP connection: errno " << errno;
    return {notOpen, notOpen};
  }
  const int receiver{::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC)};
  ::close(listener);
  const linger abort{1, 0};
  ::setsockopt(receiver, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  return {sender, receiver};
}

// The child's standard output: the descriptor it gets, and the pipe the
// test drains when it is one.
struct OutputSide {
  int target; // becomes the child's standard output
  Pipe pipe;  // drained by the test; notOpen ends otherwise
};

OutputSide outputSide(const StreamPlan& plan) {
  switch (plan.output) {
  case Stream::Pipe: {
    const Pipe pipe{makePipe()};
    return {pipe.writeEnd, pipe};
  }
  case Stream::NonBlockingPipe: {
    const Pipe pipe{makePipe()};
    makeNonBlocking(pipe.writeEnd);
    return {pipe.writeEnd, pipe};
  }
  case Stream::FullDevice:
    return {openAbove("/dev/full", O_WRONLY), {notOpen, notOpen}};
  case Stream::File:
    return {openAbove(plan.outputFile, O_WRONLY | O_CREAT | O_TRUNC), {notOpen, notOpen}};
  case Stream::DatagramSocket:
  case Stream::SeqPacketSocket:
  case Stream::TcpConnection: {
    // subtle: the pair's first end is the child's, its second the test's;
    // as a Pipe: the child writes on readEnd, the test reads writeEnd.
    const Pipe ends{plan.output == Stream::TcpConnection    ? tcpConnection()
                    : plan.output == Stream::DatagramSocket ? socketPair(SOCK_DGRAM)
                                                            : socketPair(SOCK_SEQPACKET)};
    return {ends.readEnd, {ends.writeEnd, notOpen}};
  }
  case Stream::Closed:
  case Stream::NonBlockingPipeLeftOpen:
    break;
  }
  return {notOpen, {notOpen, notOpen}};
}

// What a slow reader of standard output takes each round: a page, so that
// a listing fills the pipe again and again.
constexpr std::size_t slowReads{4096};

Pipe pipeUnlessClosed(Stream stream) {
  return stream == Stream::Closed ? Pipe{notOpen, notOpen} : makePipe();
}

// The child has ended (a zombie) or sleeps in poll, which is how it waits
// for input that is not there yet.
bool endedOrPolling(pid_t child) {
  const std::string stat{procText(child, "stat")};
  const auto nameEnd{stat.rfind(')')};
  if (nameEnd == std::string::npos || stat.compare(nameEnd, 3, ") Z") == 0) {
    return true;
  }
  const std::string call{procText(child, "syscall")};
  const std::string number{call.substr(0, call.find(' '))};
  return number == std::to_string(watchedCalls.poll) ||
         number == std::to_string(watchedCalls.ppoll);
}

// Gives up after a few seconds; the run then goes on and shows what happened.
void awaitWaitingForInput(pid_t child) {
  const auto deadline{std::chrono::steady_clock::now() + std::chrono::seconds{5}};
  while (!endedOrPolling(child) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds{2});
  }
}

// Reads what a non-blocking descriptor holds now.
std::string takeAvailable(int descriptor) {
  std::string taken;
  char chunk[512];
  ssize_t got{};
  while ((got = ::read(descriptor, chunk, sizeof chunk)) > 0 || (got < 0 && errno == EINTR)) {
    if (got > 0) {
      taken.append(chunk, static_cast<std::size_t>(got));
    }
  }
  return taken;
}

// Canonical input and echo as on a user's terminal, or neither as a parent
// that left the terminal raw; no output post-processing; set before
// anything is typed, so the program's own set-up of the same mode changes
// nothing.
void setTerminalMode(int slave, LineMode lines) {
  termios mode{};
  ::tcgetattr(slave, &mode);
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  mode.c_lflag |= static_cast<tcflag_t>(ICANON | ECHO);
  if (lines == LineMode::NonCanonical) {
    mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
  }
  ::tcsetattr(slave, TCSANOW, &mode);
}

} // namespace

TypedAheadRun runWithTypedAhead(std::string_view typed, const std::filesystem::path& workDirectory,
                                LineMode mode) {
  TypedAheadRun run{{{}, {}, -1}, {}};
  Terminal terminal{openPseudoTerminal()};
  if (terminal.master < 0) {
    return run;
  }
  const int slave{openAbove(terminal.name, O_RDWR | O_NOCTTY | O_NONBLOCK)};
  setTerminalMode(slave, mode);
  if (::write(terminal.master, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) {
    ADD_FAILURE() << "typing into the terminal failed: errno " << errno;
  }
  Pipe err{makePipe()};
  const std::string directory{workDirectory.string()};
  const ResourceLimits limits{};
  const ChildPlan plan{notOpen, notOpen, err.writeEnd,      terminal.name.c_str(),
                       true,    true,    directory.c_str(), &limits};
  const pid_t child{startChild(plan)};
  closeIfOpen(err.writeEnd);
  if (child >= 0) {
    makeNonBlocking(err.readEnd);
    // subtle: the screen is not drained: a master reads only while no
    // slave is open, and the test's own slave stays open; the few bytes
    // the program writes fit the terminal's buffer.
    Supervision supervision{
        child, {{err.readEnd, &run.result.standardError, false}}, {notOpen, {}}, {}, notOpen, {}};
    run.result.exitStatus = superviseUntilEnd(supervision);
    run.leftUnread = takeAvailable(slave);
    makeNonBlocking(terminal.master);
    run.result.standardOutput = takeAvailable(terminal.master);
  }
  closeIfOpen(err.readEnd);
  int held{slave};
  closeIfOpen(held);
  closeIfOpen(terminal.master);
  return run;
}

RunResult runWithStreams(std::string_view input, const std::filesystem::path& workDirectory,
                         const StreamPlan& plan, const ResourceLimits& limits) {
  ::signal(SIGPIPE, SIG_IGN);
  Pipe in{pipeUnlessClosed(plan.input)};
  const bool nonBlockingInput{plan.input == Stream::NonBlockingPipe ||
                              plan.input == Stream::NonBlockingPipeLeftOpen};
  if (nonBlockingInput) {
    makeNonBlocking(in.readEnd);
  }
  OutputSide out{outputSide(plan)};
  Pipe err{pipeUnlessClosed(plan.error)};
  const std::string directory{workDirectory.string()};
  const ChildPlan childPlan{in.readEnd, out.target, err.writeEnd,      nullptr,
                            false,      false,      directory.c_str(), &limits};
  const pid_t child{startChild(childPlan)};
  closeIfOpen(in.readEnd);
  closeIfOpen(out.target);
  closeIfOpen(err.writeEnd);
  RunResult result{{}, {}, -1};
  if (child < 0) {
    closeIfOpen(in.writeEnd);
    closeIfOpen(out.pipe.readEnd);
    closeIfOpen(err.readEnd);
    return result;
  }
  for (const int end : {in.writeEnd, out.pipe.readEnd, err.readEnd}) {
    if (end >= 0) {
      makeNonBlocking(end);
    }
  }
  if (nonBlockingInput) {
    awaitWaitingForInput(child);
  }
  Supervision run{
      child,
      {{out.pipe.readEnd, &result.standardOutput, false, plan.readerLeavesAfter.value_or(SIZE_MAX),
        plan.output == Stream::DatagramSocket,
        plan.output == Stream::NonBlockingPipe ? slowReads : SIZE_MAX},
       {err.readEnd, &result.standardError, false}},
      {in.writeEnd, input, plan.input == Stream::NonBlockingPipeLeftOpen},
      {},
      notOpen,
      limits.openFiles};
  result.exitStatus = superviseUntilEnd(run);
  if (plan.output == Stream::File) {
    result.standardOutput = readFileBytes(plan.outputFile).value_or("");
  }
  return result;
}

} // namespace niz::testing
