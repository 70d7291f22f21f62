// The parent's side of a run: drain, feed, type, reap.
#include "support/child-supervision.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/child-process.h"
#include "support/process-view.h"
#include "support/program-runner.h"

namespace niz::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Takes what is there now; closes the descriptor at its end.
void drainAvailable(Drain& drain, bool childGone) {
  // subtle: large enough for any message of a message socket, which a
  // smaller read would cut short without a trace.
  static std::vector<char> chunk(std::size_t{1} << 20U);
  std::size_t taken{0};
  while (drain.descriptor >= 0 && (taken < drain.readsAtOnce || childGone)) {
    const std::size_t wanted{childGone ? chunk.size()
                                       : std::min(chunk.size(), drain.readsAtOnce - taken)};
    const ssize_t got{::read(drain.descriptor, chunk.data(), wanted)};
    if (got > 0) {
      taken += static_cast<std::size_t>(got);
      drain.sink->append(chunk.data(), static_cast<std::size_t>(got));
      if (drain.sink->size() >= drain.readerLeavesAfter) {
        closeIfOpen(drain.descriptor); // the writer's next write finds no reader
      }
      continue;
    }
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0 && errno == EAGAIN) {
      if (drain.tellsNoEnd && childGone) {
        closeIfOpen(drain.descriptor);
      }
      return;
    }
    if (drain.endsOnlyAfterExit && !childGone) {
      return;
    }
    closeIfOpen(drain.descriptor);
  }
}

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
  if (!feed.keptOpen || !feed.bytes.empty()) {
    closeIfOpen(feed.descriptor);
  }
}

// The child sleeps inside read(0, ...): it has written everything that
// comes before its next typed line.
bool waitsForStandardInput(pid_t child) { return sleepsIn(child, watchedCalls.read, "0x0"); }

// Read calls the child has completed so far.
std::uint64_t completedReads(pid_t child) {
  const std::string io{procText(child, "io")};
  const auto at{io.find("syscr: ")};
  if (at == std::string::npos) {
    return 0;
  }
  return std::strtoull(io.c_str() + at + 7, nullptr, 10);
}

bool typedEverything(const Typist& typist) {
  return typist.next >= typist.keys.size() && !typist.typed;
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
  if (run.feed.descriptor >= 0 && !run.feed.bytes.empty() && !run.openFiles.has_value()) {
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

} // namespace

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

} // namespace niz::testing
