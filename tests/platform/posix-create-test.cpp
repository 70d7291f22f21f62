// A created file on the real system never takes the number of a standard
// handle, whatever the process was started with.
#include "platform/posix-platform.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/program-runner.h"

namespace niz::platform {
namespace {

namespace fs = std::filesystem;

// How the create in the child came out.
enum Outcome : int {
  AboveTheStandardThree = 10, // created on 3 or above
  OnAStandardHandle = 11,     // created on 0, 1 or 2
  NoFreeHandle = 12,          // refused for want of a handle
  OtherRefusal = 13,          // refused otherwise
};

struct CreateCase {
  const char* what; // the start the process had
  bool closeAll;    // 0, 1 and 2 closed, else only 2
  rlim_t openFiles; // RLIMIT_NOFILE; 0: none set
  Outcome outcome;  // how the create comes out
  bool fileLeft;    // the file exists afterwards
};

// start | all three closed | descriptor limit | outcome | file left
const CreateCase createCases[] = {
    {"standard error closed", false, 0, AboveTheStandardThree, true},
    {"all three closed", true, 0, AboveTheStandardThree, true},
    // The create gets 2, and nothing above it is allowed: it cannot be used.
    {"standard error closed, no descriptor above it", false, 3, NoFreeHandle, false},
};

// Runs the create in a child started as `row` says, without a stand-in for
// the closed handles (as where /dev/null cannot be opened).
int createInChild(const CreateCase& row, const fs::path& file) {
  const pid_t child{::fork()};
  if (child == 0) {
    for (int handle{row.closeAll ? 0 : 2}; handle <= 2; ++handle) {
      ::close(handle);
    }
    if (row.openFiles != 0) {
      const rlimit limit{row.openFiles, row.openFiles};
      ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    const CreateOutcome made{operatingSystem().createNew(file.string(), AccessMode::ReadWrite)};
    if (made.refusal != CreateRefusal::None) {
      ::_exit(made.refusal == CreateRefusal::NoFreeHandle ? NoFreeHandle : OtherRefusal);
    }
    ::_exit(made.handle > 2 ? AboveTheStandardThree : OnAStandardHandle);
  }
  int waitStatus{0};
  ::waitpid(child, &waitStatus, 0);
  return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
}

TEST(PosixCreate, TheFileNeverTakesAStandardHandle) {
  const fs::path directory{fs::temp_directory_path() /
                           ("niz-create-" + std::to_string(::getpid()))};
  fs::create_directories(directory);
  for (const CreateCase& row : createCases) {
    // subtle: the sanitizer's runtime holds descriptors of its own above 2
    // and cannot run within a limit of three.
    if (row.openFiles != 0 && ::niz::testing::builtWithAddressSanitizer()) {
      std::cout << "[          ] left out under AddressSanitizer: " << row.what << "\n";
      continue;
    }
    const fs::path file{directory / "nizovi"};
    fs::remove(file);
    EXPECT_EQ(createInChild(row, file), row.outcome) << row.what;
    EXPECT_EQ(fs::exists(file), row.fileLeft) << row.what;
  }
  fs::remove_all(directory);
}

} // namespace
} // namespace niz::platform
