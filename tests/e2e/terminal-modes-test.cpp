// Runs on a pseudo-terminal that a parent left out of line mode: the
// answers are taken whether typed ahead or late, Enter as CR or LF, and a
// line typed after the last answer stays for whoever reads the terminal next.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "e2e/transcript.h"
#include "support/child-process.h"
#include "support/child-supervision.h"
#include "support/process-view.h"
#include "support/program-runner.h"

namespace niz::e2e {
namespace {

using testing::closeIfOpen;
using testing::notOpen;
using testing::procText;
using testing::sleepsIn;
using testing::watchedCalls;
using testing::WorkDirectory;

using Clock = std::chrono::steady_clock;

// A mode a parent can leave the terminal in. Output post-processing is
// turned off in each, so that the screen holds the program's bytes as
// written.
struct TerminalMode {
  const char* name;         // as stty would set it
  void (*set)(termios&);    // the change from a user's terminal
  bool readsNothing;        // VMIN 0: a read with nothing typed comes back empty
  std::string_view lineEnd; // what Enter leaves in the input queue
};

void outOfLineMode(termios& mode, cc_t minimum, cc_t time) {
  mode.c_lflag &= ~static_cast<tcflag_t>(ICANON);
  mode.c_cc[VMIN] = minimum;
  mode.c_cc[VTIME] = time;
}

// name | change | reads nothing | Enter in the queue
const TerminalMode modes[] = {
    {"-icanon min 0 time 0", [](termios& mode) { outOfLineMode(mode, 0, 0); }, true, "\n"},
    {"-icanon min 0 time 20", [](termios& mode) { outOfLineMode(mode, 0, 20); }, true, "\n"},
    {"-icanon min 1", [](termios& mode) { outOfLineMode(mode, 1, 0); }, false, "\n"},
    {"raw (cfmakeraw)", [](termios& mode) { ::cfmakeraw(&mode); }, false, "\r"},
};

// Whether a pseudo-terminal can be had and opened here; when not, `why`
// says what failed.
bool pseudoTerminalUsable(std::string& why) {
  const int master{::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC)};
  char name[256]{};
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0 ||
      ::ptsname_r(master, name, sizeof name) != 0) {
    why = "no pseudo-terminal (posix_openpt and its set-up failed, errno " + std::to_string(errno) +
          ")";
    if (master >= 0) {
      ::close(master);
    }
    return false;
  }
  const int slave{::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC)};
  if (slave < 0) {
    why = std::string{"the pseudo-terminal "} + name + " cannot be opened (errno " +
          std::to_string(errno) + "): /dev/pts is not usable";
  } else {
    ::close(slave);
  }
  ::close(master);
  return slave >= 0;
}

// Whether the system call a process sleeps in can be seen here.
bool sleepingCallsVisible(std::string& why) {
  if (procText(::getpid(), "syscall").empty()) {
    why = "/proc/PID/syscall cannot be read, so a wait for input cannot be seen";
    return false;
  }
  return true;
}

// The child waits for typing: asleep in a read of standard input, or in
// poll, where it waits once a read has come back empty (VMIN 0).
bool waitsForTyping(pid_t child, bool inPoll) {
  if (!inPoll) {
    return sleepsIn(child, watchedCalls.read, "0x0");
  }
  const std::string call{procText(child, "syscall")};
  const std::string number{call.substr(0, call.find(' '))};
  return number == std::to_string(watchedCalls.poll) ||
         number == std::to_string(watchedCalls.ppoll);
}

// Opens `path` above the standard three, so that the child's set-up of its
// own 0, 1 and 2 cannot close it.
int openAbove(const std::string& path, int flags) {
  const int opened{::open(path.c_str(), flags | O_CLOEXEC)};
  if (opened < 0) {
    return notOpen;
  }
  const int moved{::fcntl(opened, F_DUPFD_CLOEXEC, 3)};
  ::close(opened);
  return moved;
}

// Appends what a non-blocking descriptor holds now.
void takeAvailable(int descriptor, std::string& into) {
  char chunk[512];
  ssize_t got{};
  while ((got = ::read(descriptor, chunk, sizeof chunk)) > 0 || (got < 0 && errno == EINTR)) {
    if (got > 0) {
      into.append(chunk, static_cast<std::size_t>(got));
    }
  }
}

// One answer: typed once the screen shows `prompt` with the line end its
// read begins with (when typed late).
struct Answer {
  std::string prompt; // what the screen shows before the answer is asked for
  std::string keys;   // the keys typed, Enter included
};

enum class Typing : std::uint8_t {
  Ahead, // everything typed before the program starts
  Late,  // each answer once the program waits for it
};

struct TerminalRun {
  std::string screen; // what the terminal shows, echo included
  std::string error;  // standard error
  int status;         // exit status, 1000 + a signal, -1 after a timeout
  std::string left;   // the terminal's input that the program did not take
};

// Runs the program on a fresh pseudo-terminal in `mode`; the test holds
// the terminal open itself, so what the program leaves in its input queue
// stays there, as it would for the shell that started it.
TerminalRun runInMode(const TerminalMode& mode, Typing typing, const std::vector<Answer>& answers,
                      const WorkDirectory& directory) {
  TerminalRun run{{}, {}, -1, {}};
  testing::Terminal terminal{testing::openPseudoTerminal()};
  const int slave{openAbove(terminal.name, O_RDWR | O_NOCTTY | O_NONBLOCK)};
  termios settings{};
  ::tcgetattr(slave, &settings);
  mode.set(settings);
  settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  ::tcsetattr(slave, TCSANOW, &settings);
  testing::makeNonBlocking(terminal.master);
  if (typing == Typing::Ahead) {
    for (const Answer& answer : answers) {
      testing::typeLine(terminal.master, answer.keys);
    }
  }
  testing::Pipe err{testing::makePipe()};
  const std::string where{directory.path().string()};
  const testing::ResourceLimits limits{};
  const testing::ChildPlan plan{notOpen, notOpen, err.writeEnd,  terminal.name.c_str(),
                                true,    true,    where.c_str(), &limits};
  const pid_t child{testing::startChild(plan)};
  closeIfOpen(err.writeEnd);
  testing::makeNonBlocking(err.readEnd);
  std::size_t next{typing == Typing::Ahead ? answers.size() : 0};
  std::size_t seenUpTo{0}; // the screen before this was shown before an answer typed
  const auto deadline{Clock::now() + std::chrono::seconds{testing::runTimeoutSeconds}};
  int waitStatus{0};
  while (child > 0 && ::waitpid(child, &waitStatus, WNOHANG) != child) {
    if (Clock::now() > deadline) {
      ADD_FAILURE() << mode.name << ": the program did not end and was killed";
      ::kill(child, SIGKILL);
      ::waitpid(child, &waitStatus, 0);
      break;
    }
    pollfd outputs[]{{terminal.master, POLLIN, 0}, {err.readEnd, POLLIN, 0}};
    ::poll(outputs, 2, 2);
    takeAvailable(terminal.master, run.screen);
    takeAvailable(err.readEnd, run.error);
    if (next < answers.size()) {
      const std::string shown{answers[next].prompt + std::string{crlf}};
      const auto at{run.screen.find(shown, seenUpTo)};
      if (at != std::string::npos && waitsForTyping(child, mode.readsNothing)) {
        testing::typeLine(terminal.master, answers[next].keys);
        seenUpTo = at + shown.size();
        ++next;
      }
    }
  }
  if (WIFEXITED(waitStatus)) {
    run.status = WEXITSTATUS(waitStatus);
  } else if (WIFSIGNALED(waitStatus)) {
    run.status = 1000 + WTERMSIG(waitStatus);
  }
  takeAvailable(terminal.master, run.screen);
  takeAvailable(err.readEnd, run.error);
  takeAvailable(slave, run.left);
  closeIfOpen(err.readEnd);
  int held{slave};
  closeIfOpen(held);
  closeIfOpen(terminal.master);
  return run;
}

class TerminalModes : public ::testing::Test {
protected:
  void SetUp() override {
    std::string why;
    if (!pseudoTerminalUsable(why) || !sleepingCallsVisible(why)) {
      GTEST_SKIP() << why;
    }
  }
};

// The three answers of a screen listing, each Enter a CR as the keyboard
// sends it, and a command typed with the last for the shell after the run.
std::vector<Answer> answersWithCommand() {
  return {{std::string{askCount}, "3\r"},
          {std::string{askStepAndStart}, "1 0\r"},
          {std::string{offerFile}, "1\rls\r"}};
}

TEST_F(TerminalModes, AnswersTypedAheadOrLateAreTakenAndTheNextLineStays) {
  std::string listing;
  for (int r{1}; r <= 3; ++r) {
    listing += concat({screenLine(r, std::to_string(r) + ".0000"), crlf});
  }
  const std::string end{concat({listing, stopMessage, crlf})};
  for (const TerminalMode& mode : modes) {
    for (const Typing typing : {Typing::Ahead, Typing::Late}) {
      const std::string what{std::string{mode.name} +
                             (typing == Typing::Ahead ? ", typed ahead" : ", typed late")};
      const WorkDirectory directory;
      const TerminalRun run{runInMode(mode, typing, answersWithCommand(), directory)};
      EXPECT_EQ(run.status, 0) << what;
      EXPECT_EQ(run.error, "") << what;
      EXPECT_TRUE(run.screen.ends_with(end)) << what << ": the screen is " << visible(run.screen);
      EXPECT_EQ(visible(run.left), visible(concat({"ls", mode.lineEnd}))) << what;
    }
  }
}

// A line too long for the console's buffer ends the run; the rest of it is
// dropped up to its line end, CR or LF, and the line after it stays.
TEST_F(TerminalModes, TheRestOfAnOverlongLineIsDroppedUpToItsLineEnd) {
  const std::string overflow{report("F6407", "READ(CON)", "terminal buffer overflow")};
  for (const TerminalMode& mode : modes) {
    const WorkDirectory directory;
    const std::vector<Answer> typed{{std::string{askCount}, std::string(140, 'x') + "\rls\r"}};
    const TerminalRun run{runInMode(mode, Typing::Ahead, typed, directory)};
    EXPECT_EQ(run.status, 1) << mode.name;
    EXPECT_EQ(run.error, overflow) << mode.name;
    EXPECT_EQ(visible(run.left), visible(concat({"ls", mode.lineEnd}))) << mode.name;
  }
}

} // namespace
} // namespace niz::e2e
