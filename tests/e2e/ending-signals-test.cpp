// Signals that end the program in the middle of the file branch: the record
// file keeps every record written before the signal and no torn one, and
// the process ends by the signal sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "e2e/transcript.h"
#include "support/child-process.h"
#include "support/ending-signals.h"
#include "support/process-view.h"
#include "support/program-runner.h"

namespace niz::e2e {
namespace {

namespace fs = std::filesystem;

using Clock = std::chrono::steady_clock;
using testing::closeIfOpen;
using testing::makePipe;
using testing::notOpen;
using testing::Pipe;
using testing::readFileBytes;
using testing::ResourceLimits;
using testing::runsTheProgram;
using testing::WorkDirectory;

// Large enough that the records go out in many held pieces and that their
// writing lasts long enough (some milliseconds) for kills to land inside
// it, and the largest count whose indexes fit their field; a run takes some
// tens of milliseconds. The sanitized program is ten times slower and still
// writes several pieces of the smaller count.
constexpr int elementCount{testing::builtWithAddressSanitizer() ? 12000 : 99999};
constexpr std::size_t recordSize{82};

// The child sleeps in a read of standard input: with every answer up to the
// choice given at once, that is the wait for the count of records.
bool waitsForInput(pid_t child) {
  return testing::sleepsIn(child, testing::watchedCalls.read, "0x0");
}

// Waits up to `limit` for `condition`; false when the time ran out.
template <typename Condition> bool awaitCondition(Condition condition, Clock::duration limit) {
  const auto deadline{Clock::now() + limit};
  while (!condition()) {
    if (Clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::microseconds{50});
  }
  return true;
}

int openForChild(const fs::path& path) {
  const int opened{::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
  const int moved{::fcntl(opened, F_DUPFD_CLOEXEC, 3)};
  ::close(opened);
  return moved;
}

// Bytes of `file`, 0 before it exists.
std::uintmax_t fileSize(const fs::path& file) {
  std::error_code failed;
  const std::uintmax_t size{fs::file_size(file, failed)};
  return failed ? 0 : size;
}

// When a run is sent its signal: once "nizovi" has reached `size` bytes and
// then `lag` more has passed, or once it waits for the count.
struct Moment {
  std::uintmax_t size; // bytes of the file first
  Clock::duration lag; // then this long
};

// One run of the file branch with its answers up to the choice given: sent
// `signal` at `moment` (and `second` right after it, unless 0), then given
// `afterSignal` and its input closed.
struct KilledRun {
  int waitStatus;                     // as waitpid tells it; -1 when the run could not be had
  bool killedWhileWaiting;            // the signal came while it waited for the count
  std::optional<std::string> records; // "nizovi" afterwards
  std::string standardError;          // what it wrote there
};

KilledRun runAndKill(const Moment& moment, int signal, const ResourceLimits& limits = {},
                     std::string_view afterSignal = {}, int second = 0) {
  KilledRun run{-1, false, std::nullopt, {}};
  const WorkDirectory directory;
  const WorkDirectory elsewhere;
  Pipe in{makePipe()};
  const std::string answers{std::to_string(elementCount) + "\n1 0\n2\n"};
  if (::write(in.writeEnd, answers.data(), answers.size()) !=
      static_cast<ssize_t>(answers.size())) {
    ADD_FAILURE() << "cannot give the answers: errno " << errno;
  }
  const int out{openForChild(elsewhere / "out")};
  const int err{openForChild(elsewhere / "err")};
  const std::string where{directory.path().string()};
  const testing::ChildPlan plan{in.readEnd, out,   err,           nullptr,
                                false,      false, where.c_str(), &limits};
  const pid_t child{testing::startChild(plan)};
  closeIfOpen(in.readEnd);
  ::close(out);
  ::close(err);
  if (child < 0) {
    closeIfOpen(in.writeEnd);
    return run;
  }
  // Before the exec the child is still the test's; the signal is for the program.
  EXPECT_TRUE(awaitCondition([&] { return runsTheProgram(child); }, std::chrono::seconds{5}))
      << "the program did not start";
  EXPECT_TRUE(awaitCondition(
      [&] { return fileSize(directory / "nizovi") >= moment.size || waitsForInput(child); },
      std::chrono::seconds{10}))
      << "the program neither wrote the file nor asked for the count";
  std::this_thread::sleep_for(moment.lag);
  run.killedWhileWaiting = waitsForInput(child);
  ::kill(child, signal);
  if (second != 0) {
    ::kill(child, second);
  }
  if (!afterSignal.empty() && ::write(in.writeEnd, afterSignal.data(), afterSignal.size()) !=
                                  static_cast<ssize_t>(afterSignal.size())) {
    ADD_FAILURE() << "cannot give the answers after the signal: errno " << errno;
  }
  closeIfOpen(in.writeEnd);
  int waitStatus{0};
  const bool ended{awaitCondition([&] { return ::waitpid(child, &waitStatus, WNOHANG) == child; },
                                  std::chrono::seconds{5})};
  if (!ended) {
    ADD_FAILURE() << "the program outlived signal " << signal;
    ::kill(child, SIGKILL);
    ::waitpid(child, &waitStatus, 0);
  }
  run.waitStatus = waitStatus;
  run.records = readFileBytes(directory / "nizovi");
  run.standardError = readFileBytes(elsewhere / "err").value_or("(none)");
  return run;
}

// The records of n = count with b = 1 and k = 0, as the file branch stores them.
std::string recordsUpTo(int count) {
  std::string records;
  records.reserve(static_cast<std::size_t>(count) * recordSize);
  for (int r{1}; r <= count; ++r) {
    records += fileRecord(r, std::to_string(r) + ".0000");
  }
  return records;
}

std::string describeStatus(int waitStatus) {
  if (WIFSIGNALED(waitStatus)) {
    return "ended by signal " + std::to_string(WTERMSIG(waitStatus));
  }
  return WIFEXITED(waitStatus) ? "exit status " + std::to_string(WEXITSTATUS(waitStatus))
                               : "neither exited nor signalled";
}

// A dumped core is no part of what a run leaves: SIGQUIT and SIGXCPU would
// write one beside "nizovi" for every run.
void withoutCoreDumps() {
  const rlimit none{0, 0};
  ::setrlimit(RLIMIT_CORE, &none);
}

std::string traceOf(int run, int signal, const Moment& moment) {
  return "run " + std::to_string(run) + ", signal " + std::to_string(signal) + " after " +
         std::to_string(moment.size) + " bytes and " +
         std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(moment.lag).count()) +
         " us";
}

// What a killed run must leave: an end by one of `sent`, no report, and a
// "nizovi" of whole, consecutive, correct records from the first; all of
// them when it was killed waiting for the count.
::testing::AssertionResult leftWholeRecords(const KilledRun& got, std::initializer_list<int> sent,
                                            const std::string& expected) {
  const bool bySent{WIFSIGNALED(got.waitStatus) &&
                    std::find(sent.begin(), sent.end(), WTERMSIG(got.waitStatus)) != sent.end()};
  if (!bySent) {
    return ::testing::AssertionFailure() << describeStatus(got.waitStatus);
  }
  if (const std::string error{testing::withoutEmulatorNotes(got.standardError)}; !error.empty()) {
    return ::testing::AssertionFailure() << "a report for a signal: " << error;
  }
  const std::string records{got.records.value_or("")};
  if (records.size() % recordSize != 0) {
    return ::testing::AssertionFailure()
           << "a torn record; the file has " << records.size() << " bytes";
  }
  if (records != std::string_view{expected}.substr(0, records.size())) {
    return ::testing::AssertionFailure()
           << "the " << records.size() / recordSize << " records are not the first ones in order";
  }
  if (got.killedWhileWaiting && records.size() != expected.size()) {
    return ::testing::AssertionFailure()
           << "killed while it waited, with only " << records.size() / recordSize << " records";
  }
  return ::testing::AssertionSuccess();
}

// At random moments of the file branch, every ending signal in turn:
// whatever "nizovi" holds is whole, consecutive, correct records from the
// first; a run killed while it waits for the count holds all of them. The
// moments are taken by the file's progress, so that every part of it is
// hit however fast the machine is, and a little later, to land anywhere
// inside a write.
TEST(EndingSignals, TheRecordFileKeepsWholeRecordsOnly) {
  withoutCoreDumps();
  const std::vector<int> signals{testing::endingSignals()};
  // Every signal four times over; the sanitized build looks for memory
  // faults, not for more moments: each of its runs costs ten of the plain
  // build's.
  const int runs{static_cast<int>(signals.size()) * (testing::builtWithAddressSanitizer() ? 1 : 4)};
  const std::string expected{recordsUpTo(elementCount)};
  std::mt19937 random{std::random_device{}()};
  // A tenth of the runs reach the wait for the count.
  std::uniform_int_distribution<std::uintmax_t> size{0, expected.size() * 11 / 10};
  std::uniform_int_distribution<int> lag{0, 300};
  int midWrite{0};
  int beforeAny{0};
  int whileWaiting{0};
  for (int run{0}; run < runs; ++run) {
    const int signal{signals[static_cast<std::size_t>(run) % signals.size()]};
    const Moment moment{size(random), std::chrono::microseconds{lag(random)}};
    const KilledRun got{runAndKill(moment, signal)};
    ASSERT_TRUE(leftWholeRecords(got, {signal}, expected)) << traceOf(run, signal, moment);
    const std::size_t stored{got.records.value_or("").size()};
    if (got.killedWhileWaiting) {
      ++whileWaiting;
    } else if (stored == 0) {
      ++beforeAny;
    } else if (stored < expected.size()) {
      ++midWrite;
    }
  }
  // Without runs ended in the middle of the file the loop proved nothing.
  EXPECT_GT(midWrite, runs / 2) << "too few runs were ended while they wrote the file";
  std::cout << "[          ] " << runs << " runs: " << midWrite << " ended mid-write, " << beforeAny
            << " before any record, " << whileWaiting << " while waiting for the count; torn: 0\n";
}

// A second signal right after the first, while the first one's handler
// writes out the records kept: the handler is not cut short, and the run
// ends by one of the two.
TEST(EndingSignals, ASecondSignalAtOnceTearsNothing) {
  withoutCoreDumps();
  struct SignalPair {
    int first;  // sent first
    int second; // sent right after it
  };
  // first | second
  const SignalPair pairs[] = {
      {SIGTERM, SIGUSR1},  {SIGINT, SIGALRM},  {SIGHUP, SIGRTMIN},
      {SIGRTMAX, SIGTERM}, {SIGUSR2, SIGPROF},
  };
  constexpr int runsEach{testing::builtWithAddressSanitizer() ? 2 : 8};
  const std::string expected{recordsUpTo(elementCount)};
  std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<std::uintmax_t> size{0, expected.size()};
  std::uniform_int_distribution<int> lag{0, 300};
  int run{0};
  for (const SignalPair& pair : pairs) {
    for (int again{0}; again < runsEach; ++again, ++run) {
      const Moment moment{size(random), std::chrono::microseconds{lag(random)}};
      const KilledRun got{runAndKill(moment, pair.first, {}, {}, pair.second)};
      EXPECT_TRUE(leftWholeRecords(got, {pair.first, pair.second}, expected))
          << traceOf(run, pair.first, moment) << ", then " << pair.second;
    }
  }
}

// Killed while it waits for the count, by any ending signal: every record
// written is in the file.
TEST(EndingSignals, AKillWhileWaitingForTheCountKeepsEveryRecord) {
  withoutCoreDumps();
  const std::string expected{recordsUpTo(elementCount)};
  const Moment waiting{std::numeric_limits<std::uintmax_t>::max(), {}};
  for (const int signal : testing::endingSignals()) {
    const KilledRun got{runAndKill(waiting, signal)};
    EXPECT_TRUE(got.killedWhileWaiting) << "signal " << signal;
    EXPECT_TRUE(leftWholeRecords(got, {signal}, expected)) << "signal " << signal;
  }
}

// A timeout that sets its alarm and then starts the program: the timer
// survives the exec and ends the run by SIGALRM wherever it is, writing the
// file or waiting for the count.
TEST(EndingSignals, AnAlarmSetBeforeTheStartTearsNothing) {
  const std::string expected{recordsUpTo(elementCount)};
  std::mt19937 random{std::random_device{}()};
  // From the start-up to the wait for the count, some milliseconds.
  std::uniform_int_distribution<std::uint32_t> after{500, 30000};
  const int runs{testing::builtWithAddressSanitizer() ? 5 : 20};
  for (int run{0}; run < runs; ++run) {
    const WorkDirectory directory;
    const WorkDirectory elsewhere;
    Pipe in{makePipe()};
    const std::string answers{std::to_string(elementCount) + "\n1 0\n2\n"};
    ASSERT_EQ(::write(in.writeEnd, answers.data(), answers.size()),
              static_cast<ssize_t>(answers.size()));
    ResourceLimits limits{};
    limits.alarmAfter = after(random);
    const int out{openForChild(elsewhere / "out")};
    const std::string where{directory.path().string()};
    const testing::ChildPlan plan{in.readEnd, out,   out,           nullptr,
                                  false,      false, where.c_str(), &limits};
    const pid_t child{testing::startChild(plan)};
    closeIfOpen(in.readEnd);
    ::close(out);
    ASSERT_GE(child, 0);
    int waitStatus{0};
    const bool ended{awaitCondition([&] { return ::waitpid(child, &waitStatus, WNOHANG) == child; },
                                    std::chrono::seconds{5})};
    if (!ended) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &waitStatus, 0);
    }
    closeIfOpen(in.writeEnd);
    const KilledRun got{waitStatus, false, readFileBytes(directory / "nizovi"), ""};
    EXPECT_TRUE(leftWholeRecords(got, {SIGALRM}, expected))
        << "run " << run << ", alarm after " << *limits.alarmAfter << " us";
  }
}

// A signal the program was started ignoring stays ignored: under nohup a
// hang-up does not end it, and the run goes on to its normal end.
TEST(EndingSignals, AHangUpIgnoredFromTheStartStaysIgnored) {
  ResourceLimits limits{};
  limits.hangUpIgnored = true;
  const Moment waiting{std::numeric_limits<std::uintmax_t>::max(), {}};
  const KilledRun got{runAndKill(waiting, SIGHUP, limits, "0\n1\n")};
  EXPECT_TRUE(WIFEXITED(got.waitStatus) && WEXITSTATUS(got.waitStatus) == 0)
      << describeStatus(got.waitStatus);
  EXPECT_EQ(got.records.value_or("").size(), std::size_t{elementCount} * recordSize);
  EXPECT_EQ(got.standardError, "");
}

// A listing stuck on a pipe nobody reads: Ctrl-C still ends it at once, by
// that signal.
TEST(EndingSignals, AnInterruptEndsAListingStuckOnAStalledPipe) {
  const WorkDirectory directory;
  Pipe in{makePipe()};
  Pipe out{makePipe()};
  const std::string answers{"100000\n1 0\n1\n"};
  ASSERT_EQ(::write(in.writeEnd, answers.data(), answers.size()),
            static_cast<ssize_t>(answers.size()));
  const std::string where{directory.path().string()};
  const ResourceLimits limits{};
  const testing::ChildPlan plan{in.readEnd, out.writeEnd, notOpen,       nullptr,
                                false,      false,        where.c_str(), &limits};
  const pid_t child{testing::startChild(plan)};
  closeIfOpen(in.readEnd);
  closeIfOpen(out.writeEnd);
  ASSERT_GE(child, 0);
  const bool stalled{
      awaitCondition([&] { return testing::sleepsIn(child, testing::watchedCalls.write, "0x1"); },
                     std::chrono::seconds{5})};
  EXPECT_TRUE(stalled) << "the listing never waited on its pipe";
  ::kill(child, SIGINT);
  int waitStatus{0};
  const bool ended{awaitCondition([&] { return ::waitpid(child, &waitStatus, WNOHANG) == child; },
                                  std::chrono::seconds{2})};
  if (!ended) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &waitStatus, 0);
  }
  EXPECT_TRUE(ended) << "an interrupt did not end the stalled listing";
  EXPECT_TRUE(WIFSIGNALED(waitStatus) && WTERMSIG(waitStatus) == SIGINT)
      << describeStatus(waitStatus);
  closeIfOpen(in.writeEnd);
  closeIfOpen(out.readEnd);
}

} // namespace
} // namespace niz::e2e
