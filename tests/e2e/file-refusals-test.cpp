// Runs whose open of "nizovi" is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "e2e/transcript.h"
#include "support/program-runner.h"

namespace niz::e2e {
namespace {

namespace fs = std::filesystem;

using testing::readFileBytes;
using testing::ResourceLimits;
using testing::runOnTerminal;
using testing::runWithPipes;
using testing::WorkDirectory;

const std::string fileExists{report("F6415", "OPEN(nizovi)", "file already exists")};

void writeFile(const fs::path& path, std::string_view bytes) {
  std::ofstream{path, std::ios::binary} << bytes;
}

// The open fails before anything is written, and what was there stays as it
// was: no record, no new target behind a link.
TEST(FileRefusals, ExistingNameStopsTheOpen) {
  struct Case {
    const char* what;                                  // what lies under the name
    std::function<void(const fs::path&)> prepare;      // puts it in the directory
    std::function<void(const fs::path&)> expectIntact; // checks it afterwards
  };
  // what exists, how it is made, how it is checked
  const Case cases[] = {
      {"a file", [](const fs::path& at) { writeFile(at / "nizovi", "keep me\r\n"); },
       [](const fs::path& at) { EXPECT_EQ(readFileBytes(at / "nizovi"), "keep me\r\n"); }},
      {"an empty file", [](const fs::path& at) { writeFile(at / "nizovi", ""); },
       [](const fs::path& at) { EXPECT_EQ(readFileBytes(at / "nizovi"), ""); }},
      {"a directory", [](const fs::path& at) { fs::create_directory(at / "nizovi"); },
       [](const fs::path& at) {
         EXPECT_TRUE(fs::is_directory(at / "nizovi"));
         EXPECT_TRUE(fs::is_empty(at / "nizovi"));
       }},
      {"a link to nothing",
       [](const fs::path& at) { fs::create_symlink(at / "target", at / "nizovi"); },
       [](const fs::path& at) {
         EXPECT_TRUE(fs::is_symlink(at / "nizovi"));
         EXPECT_FALSE(fs::exists(at / "target"));
       }},
      {"a link to a file",
       [](const fs::path& at) {
         writeFile(at / "target", "target\n");
         fs::create_symlink(at / "target", at / "nizovi");
       },
       [](const fs::path& at) {
         EXPECT_TRUE(fs::is_symlink(at / "nizovi"));
         EXPECT_EQ(readFileBytes(at / "target"), "target\n");
       }},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    const WorkDirectory directory;
    row.prepare(directory.path());
    const auto result{runWithPipes("2\n1 0\n2\n1\n1\n", directory.path())};
    EXPECT_EQ(result.standardOutput, redirectedDialogue());
    EXPECT_EQ(result.standardError, fileExists);
    EXPECT_EQ(result.exitStatus, 1);
    row.expectIntact(directory.path());
  }
}

TEST(FileRefusals, SecondFileRunKeepsTheFirstRunsRecords) {
  const WorkDirectory directory;
  const auto first{runWithPipes("2\n1 0\n2\n0\n1\n", directory.path())};
  ASSERT_EQ(first.exitStatus, 0) << describe(first);
  const auto records{readFileBytes(directory / "nizovi")};

  const auto second{runWithPipes("3\n5 5\n2\n3\n1\n", directory.path())};
  EXPECT_EQ(second.standardOutput, redirectedDialogue());
  EXPECT_EQ(second.standardError, fileExists);
  EXPECT_EQ(second.exitStatus, 1);
  EXPECT_EQ(readFileBytes(directory / "nizovi"), records);
  EXPECT_EQ(records, concat({fileRecord(1, "1.0000"), fileRecord(2, "2.0000")}));
}

// On the terminal the open follows the read of the choice, which has ended
// its line: the output stops right after the echo of the answer.
TEST(FileRefusals, ExistingFileAtTheTerminal) {
  std::string why;
  if (!testing::terminalsCanBeHad(why)) {
    GTEST_SKIP() << why;
  }
  const WorkDirectory directory;
  writeFile(directory / "nizovi", "keep me\r\n");
  const auto result{runOnTerminal({"2", "1 0", "2"}, directory.path())};
  EXPECT_EQ(result.standardOutput, terminalDialogue("2", "1 0", "2"));
  EXPECT_EQ(result.standardError, fileExists);
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(readFileBytes(directory / "nizovi"), "keep me\r\n");
}

// subtle: with standard input, output and error open, a limit of 3
// descriptors leaves none for the create, whichever number it would get.
TEST(FileRefusals, NoFreeHandleStopsTheOpen) {
  std::string why;
  if (!testing::terminalsCanBeHad(why)) {
    GTEST_SKIP() << why;
  }
  if (testing::builtWithAddressSanitizer()) {
    GTEST_SKIP() << "the sanitizer's leak check needs descriptors of its own at the exit";
  }
  const std::string tooMany{report("F6417", "OPEN(nizovi)", "too many open files")};
  const ResourceLimits limits{3, std::nullopt, false};
  struct Case {
    bool terminal;      // both streams at the terminal, else pipes
    std::string output; // standard output expected
  };
  // terminal, standard output (standard error is the report)
  const Case cases[] = {
      {false, redirectedDialogue()},
      {true, terminalDialogue("2", "1 0", "2")},
  };
  for (const Case& row : cases) {
    const WorkDirectory directory;
    const auto result{row.terminal ? runOnTerminal({"2", "1 0", "2"}, directory.path(),
                                                   testing::TerminalSides::InputAndOutput, limits)
                                   : runWithPipes("2\n1 0\n2\n1\n1\n", directory.path(), limits)};
    const char* input{row.terminal ? "terminal" : "pipes"};
    EXPECT_EQ(result.standardOutput, row.output) << input;
    EXPECT_EQ(result.standardError, tooMany) << input;
    EXPECT_EQ(result.exitStatus, 1) << input;
    EXPECT_FALSE(fs::exists(fs::symlink_status(directory / "nizovi"))) << input;
  }
}

// A directory in which nothing may be created refuses the open; the run
// leaves nothing behind.
TEST(FileRefusals, DirectoryThatRefusesTheCreate) {
  std::string why;
  if (!testing::unprivilegedRunsCanBeHad(why)) {
    GTEST_SKIP() << why;
  }
  const WorkDirectory directory;
  const auto readOnly{fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec};
  fs::permissions(directory.path(), readOnly);
  const auto result{
      runWithPipes("2\n1 0\n2\n1\n1\n", directory.path(), {std::nullopt, std::nullopt, true})};
  fs::permissions(directory.path(), fs::perms::owner_all);
  EXPECT_EQ(result.standardOutput, redirectedDialogue());
  EXPECT_EQ(result.standardError, report("F6414", "OPEN(nizovi)", "access not allowed"));
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_TRUE(fs::is_empty(directory.path()));
}

} // namespace
} // namespace niz::e2e
