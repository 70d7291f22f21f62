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
#include <functional>
#include <iostream>
#include <limits>
#include <numeric>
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
#include "support/held-child.h"
#include "support/process-view.h"
#include "support/program-runner.h"
#include "support/test-seed.h"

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

// Waits up to `limit` for `condition`, a guard against a hang only: every
// wait here is for a state, which comes at once on any machine unless the
// program is broken; false when the time ran out.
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

constexpr std::chrono::seconds hangGuard{testing::runTimeoutSeconds};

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

// When a run is sent its signal: at the first write of "nizovi" that
// finds it at `size` bytes or more, or once it waits for the count. The
// program is held still meanwhile, so the moment is the same however fast
// or busy the machine is.
struct Moment {
  std::uintmax_t size; // bytes of the file first
  bool onceRunning;    // then somewhere in the work up to the next call, else at that call
};

std::string describeStatus(int waitStatus) {
  if (WIFSIGNALED(waitStatus)) {
    return "ended by signal " + std::to_string(WTERMSIG(waitStatus));
  }
  return WIFEXITED(waitStatus) ? "exit status " + std::to_string(WEXITSTATUS(waitStatus))
                               : "neither exited nor signalled";
}

// One run of the file branch with its answers up to the choice given: sent
// `signal` at `moment` (and `second` right after it, unless 0), then given
// `afterSignal` and its input closed.
struct KilledRun {
  int waitStatus;                     // as waitpid tells it; -1 when the run could not be had
  bool killedWhileWaiting;            // the signal came while it waited for the count
  std::uintmax_t sizeAtSignal;        // bytes of "nizovi" when the signal was sent
  std::optional<std::string> records; // "nizovi" afterwards
  std::string standardError;          // what it wrote there
};

KilledRun runAndKill(const Moment& moment, int signal, ResourceLimits limits = {},
                     std::string_view afterSignal = {}, int second = 0) {
  KilledRun run{-1, false, 0, std::nullopt, {}};
  limits.heldAtEachCall = true;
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
  const fs::path records{directory / "nizovi"};
  testing::HeldChild held{child};
  bool reached{false};
  while (!reached && held.toNextCall()) {
    // subtle: every answer before the count was in the pipe from the start,
    // so a read of standard input once the file exists is the wait for it.
    run.killedWhileWaiting = held.atReadOfInput() && fs::exists(records);
    run.sizeAtSignal = fileSize(records);
    reached =
        run.killedWhileWaiting || (run.sizeAtSignal >= moment.size && held.atWriteOf(records));
  }
  if (reached) {
    // A write under way shows as a file grown beyond its size at the call;
    // the wait for the count shows nothing.
    const std::function<bool()> writing{[&] { return fileSize(records) > run.sizeAtSignal; }};
    held.signalAndLetGo(signal, moment.onceRunning && !run.killedWhileWaiting, second,
                        run.killedWhileWaiting ? std::function<bool()>{} : writing);
  } else {
    ADD_FAILURE() << "the program ended before its signal: "
                  << describeStatus(held.endStatus().value_or(-1));
  }
  if (!afterSignal.empty() && ::write(in.writeEnd, afterSignal.data(), afterSignal.size()) !=
                                  static_cast<ssize_t>(afterSignal.size())) {
    ADD_FAILURE() << "cannot give the answers after the signal: errno " << errno;
  }
  closeIfOpen(in.writeEnd);
  int waitStatus{held.endStatus().value_or(0)};
  const bool ended{
      held.endStatus().has_value() ||
      awaitCondition([&] { return ::waitpid(child, &waitStatus, WNOHANG) == child; }, hangGuard)};
  if (!ended) {
    ADD_FAILURE() << "the program outlived signal " << signal;
    ::kill(child, SIGKILL);
    ::waitpid(child, &waitStatus, 0);
  }
  run.waitStatus = waitStatus;
  run.records = readFileBytes(records);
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

// A dumped core is no part of what a run leaves: SIGQUIT and SIGXCPU would
// write one beside "nizovi" for every run.
void withoutCoreDumps() {
  const rlimit none{0, 0};
  ::setrlimit(RLIMIT_CORE, &none);
}

std::string traceOf(int run, int signal, const Moment& moment) {
  return "run " + std::to_string(run) + ", signal " + std::to_string(signal) + " at " +
         std::to_string(moment.size) + " bytes" +
         (moment.onceRunning ? ", in the work after that call" : ", at that call");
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
  if (records.size() < got.sizeAtSignal) {
    return ::testing::AssertionFailure() << "the file had " << got.sizeAtSignal
                                         << " bytes at the signal, " << records.size() << " after";
  }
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

// Why the program cannot be held still here; empty when it can.
std::string whyNotHeld() {
  std::string why;
  return testing::childrenCanBeHeld(why) ? std::string{} : "cannot hold the program still: " + why;
}

// At random moments of the file branch, every ending signal in turn:
// whatever "nizovi" holds is whole, consecutive, correct records from the
// first, and no fewer than it had at the signal; a run killed while it
// waits for the count holds all of them. The moments are taken by the
// file's progress, one in each of as many equal slices of it as there are
// runs, in an order drawn at random, so that every part of it is hit on any
// machine; each lands at a system call or in the work after it.
TEST(EndingSignals, TheRecordFileKeepsWholeRecordsOnly) {
  if (const std::string why{whyNotHeld()}; !why.empty()) {
    GTEST_SKIP() << why;
  }
  withoutCoreDumps();
  const std::vector<int> signals{testing::endingSignals()};
  // Every signal four times over; the sanitized build looks for memory
  // faults, not for more moments: each of its runs costs ten of the plain
  // build's.
  const int runs{static_cast<int>(signals.size()) * (testing::builtWithAddressSanitizer() ? 1 : 4)};
  const std::string expected{recordsUpTo(elementCount)};
  std::mt19937 random{testing::testSeed()};
  // A tenth of the slices lie past the file's end: those runs reach the
  // wait for the count.
  const double slice{static_cast<double>(expected.size()) * 1.1 / runs};
  std::vector<int> slices(static_cast<std::size_t>(runs));
  std::iota(slices.begin(), slices.end(), 0);
  std::shuffle(slices.begin(), slices.end(), random);
  std::uniform_real_distribution<double> within{0.0, 1.0};
  std::bernoulli_distribution onceRunning{0.5};
  int midWrite{0};
  int cutShort{0};
  int whileWaiting{0};
  for (int run{0}; run < runs; ++run) {
    const int signal{signals[static_cast<std::size_t>(run) % signals.size()]};
    const double at{(slices[static_cast<std::size_t>(run)] + within(random)) * slice};
    const Moment moment{static_cast<std::uintmax_t>(at), onceRunning(random)};
    const KilledRun got{runAndKill(moment, signal)};
    ASSERT_TRUE(leftWholeRecords(got, {signal}, expected)) << traceOf(run, signal, moment);
    if (got.killedWhileWaiting) {
      ++whileWaiting;
    } else if (got.sizeAtSignal < expected.size()) {
      ++midWrite;
    }
    if (got.records.value_or("").size() < expected.size()) {
      ++cutShort;
    }
  }
  // Without runs signalled in the middle of the file the loop proved
  // nothing. subtle: that is where the program stood when the signal was
  // sent, so with the moments one to a slice this holds for any seed and
  // any machine, as long as the last of the file's pieces is less than two
  // fifths of it.
  EXPECT_GT(midWrite, runs / 2) << "too few runs were signalled while they wrote the file";
  std::cout << "[          ] " << runs << " runs: " << midWrite << " signalled mid-write, "
            << whileWaiting << " while waiting for the count; " << cutShort
            << " left fewer than all records; torn: 0\n";
}

// A second signal at the first system call of the first one's handler,
// which writes out the records kept: the handler is not cut short, and the
// run ends by one of the two.
TEST(EndingSignals, ASecondSignalAtOnceTearsNothing) {
  if (const std::string why{whyNotHeld()}; !why.empty()) {
    GTEST_SKIP() << why;
  }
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
  std::mt19937 random{testing::testSeed()};
  std::uniform_int_distribution<std::uintmax_t> size{0, expected.size()};
  std::bernoulli_distribution onceRunning{0.5};
  int run{0};
  for (const SignalPair& pair : pairs) {
    for (int again{0}; again < runsEach; ++again, ++run) {
      const Moment moment{size(random), onceRunning(random)};
      const KilledRun got{runAndKill(moment, pair.first, {}, {}, pair.second)};
      EXPECT_TRUE(leftWholeRecords(got, {pair.first, pair.second}, expected))
          << traceOf(run, pair.first, moment) << ", then " << pair.second;
    }
  }
}

// Killed while it waits for the count, by any ending signal: every record
// written is in the file.
TEST(EndingSignals, AKillWhileWaitingForTheCountKeepsEveryRecord) {
  if (const std::string why{whyNotHeld()}; !why.empty()) {
    GTEST_SKIP() << why;
  }
  withoutCoreDumps();
  const std::string expected{recordsUpTo(elementCount)};
  const Moment waiting{std::numeric_limits<std::uintmax_t>::max(), false};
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
  std::mt19937 random{testing::testSeed()};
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
    const bool ended{
        awaitCondition([&] { return ::waitpid(child, &waitStatus, WNOHANG) == child; }, hangGuard)};
    if (!ended) {
      ADD_FAILURE() << "the alarm did not end the program";
      ::kill(child, SIGKILL);
      ::waitpid(child, &waitStatus, 0);
    }
    closeIfOpen(in.writeEnd);
    const KilledRun got{waitStatus, false, 0, readFileBytes(directory / "nizovi"), ""};
    EXPECT_TRUE(leftWholeRecords(got, {SIGALRM}, expected))
        << "run " << run << ", alarm after " << *limits.alarmAfter << " us";
  }
}

// A signal the program was started ignoring stays ignored: under nohup a
// hang-up does not end it, and the run goes on to its normal end.
TEST(EndingSignals, AHangUpIgnoredFromTheStartStaysIgnored) {
  if (const std::string why{whyNotHeld()}; !why.empty()) {
    GTEST_SKIP() << why;
  }
  ResourceLimits limits{};
  limits.hangUpIgnored = true;
  const Moment waiting{std::numeric_limits<std::uintmax_t>::max(), false};
  const KilledRun got{runAndKill(waiting, SIGHUP, limits, "0\n1\n")};
  EXPECT_TRUE(WIFEXITED(got.waitStatus) && WEXITSTATUS(got.waitStatus) == 0)
      << describeStatus(got.waitStatus);
  EXPECT_EQ(got.records.value_or("").size(), std::size_t{elementCount} * recordSize);
  EXPECT_EQ(got.standardError, "");
}

// A listing stuck on a pipe nobody reads: Ctrl-C still ends it, by that
// signal, while the pipe stays full.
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
  const bool stalled{awaitCondition(
      [&] { return testing::sleepsIn(child, testing::watchedCalls.write, "0x1"); }, hangGuard)};
  EXPECT_TRUE(stalled) << "the listing never waited on its pipe";
  ::kill(child, SIGINT);
  int waitStatus{0};
  const bool ended{
      awaitCondition([&] { return ::waitpid(child, &waitStatus, WNOHANG) == child; }, hangGuard)};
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
