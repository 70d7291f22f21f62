// Runs on the real system with failing streams, limits and file systems:
// each ends with its report and status, keeps what was stored and changes
// nothing that was there before.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/mount.h>

#include "e2e/transcript.h"
#include "support/program-runner.h"
#include "support/stream-runner.h"

namespace niz::e2e {
namespace {

namespace fs = std::filesystem;

using testing::readFileBytes;
using testing::ResourceLimits;
using testing::runWithStreams;
using testing::Stream;
using testing::StreamPlan;
using testing::WorkDirectory;

// A file the program has no business with; every run must leave it as it was.
constexpr std::string_view witnessName{"svjedok"};
constexpr std::string_view witnessBytes{"ne diraj\r\n"};

void putWitness(const fs::path& directory) {
  std::ofstream{directory / witnessName, std::ios::binary} << witnessBytes;
}

// The records of n = count with b = 1 and k = 0, as the file branch stores them.
std::string recordsUpTo(int count) {
  std::string records;
  for (int r{1}; r <= count; ++r) {
    records += fileRecord(r, std::to_string(r) + ".0000");
  }
  return records;
}

// The screen line of element r with b = 1 and k = 0; an index of six
// digits does not fit its field.
std::string elementLine(int r) {
  const std::string value{std::to_string(r) + ".0000"};
  return r <= 99999 ? screenLine(r, value)
                    : concat({"       i=*****         d=", rightJustified(value, 15)});
}

// The screen listing of n = count with b = 1 and k = 0 through pipes.
std::string listingUpTo(int count) {
  std::string listing{redirectedDialogue()};
  for (int r{1}; r <= count; ++r) {
    listing += concat({crlf, elementLine(r)});
  }
  return concat({listing, crlf, stopMessage, crlf});
}

std::string fileDialogue() {
  return joinedLines({redirectedDialogue(), askRecordCount, askFirstRecord});
}

const std::string readOnly{
    report("F6421", "WRITE(CON)", "file read-only or locked against writing")};
const std::string consoleFull{report("F6422", "WRITE(CON)", "no space left on device")};
const std::string recordsFull{report("F6422", "WRITE(nizovi)", "no space left on device")};
const std::string notReadable{
    report("F6500", "READ(CON)", "file not open for reading or file locked")};

constexpr std::size_t sizeLimit{1024}; // ulimit -f 1

struct FaultCase {
  const char* what;                   // the fault
  StreamPlan streams;                 // standard input, output, error
  ResourceLimits limits;              // limits of the program's process
  std::string input;                  // standard input, when a pipe
  std::string output;                 // standard output expected (its start with outputIsPrefix)
  bool outputIsPrefix;                // the output is cut where the reader went away
  std::string error;                  // standard error expected; empty when closed
  int status;                         // exit status
  std::optional<std::string> records; // "nizovi" afterwards; nullopt: none made
};

const Stream pipe{Stream::Pipe};
const Stream closed{Stream::Closed};
const ResourceLimits noLimits{};
const ResourceLimits fileSizeLimit{std::nullopt, std::nullopt, false, sizeLimit};

// fault | streams | limits | input | output | prefix | error | status | records
// clang-format off
const FaultCase faultCases[] = {
    // A closed standard error must not become the number "nizovi" gets: the
    // report of the read past the end would overwrite record 1.
    {"standard error closed, read-back past the end", {pipe, pipe, closed, {}, {}}, noLimits,
     "3\n1 0\n2\n1\n5\n", fileDialogue(), false, "", 1, recordsUpTo(3)},
    {"standard error closed, bad answer", {pipe, pipe, closed, {}, {}}, noLimits,
     "abc\n", std::string{askCount}, false, "", 1, std::nullopt},
    {"standard error closed, normal run", {pipe, pipe, closed, {}, {}}, noLimits,
     "2\n1 0\n2\n2\n1\n", concat({fileDialogue(), crlf, screenLine(1, "1.0000"), crlf,
                                   screenLine(2, "2.0000"), crlf, stopMessage}),
     false, "", 0, recordsUpTo(2)},
    {"standard input closed", {closed, pipe, pipe, {}, {}}, noLimits,
     "", std::string{askCount}, false, notReadable, 1, std::nullopt},
    {"standard output closed", {pipe, closed, pipe, {}, {}}, noLimits,
     "2\n1 0\n2\n1\n1\n", "", false, readOnly, 1, std::nullopt},
    {"all three closed", {closed, closed, closed, {}, {}}, noLimits,
     "", "", false, "", 1, std::nullopt},
    {"standard output on /dev/full", {pipe, Stream::FullDevice, pipe, {}, {}}, noLimits,
     "2\n1 0\n2\n1\n1\n", "", false, consoleFull, 1, std::nullopt},
    {"the reader of standard output goes away mid-listing", {pipe, pipe, pipe, 10000, {}}, noLimits,
     "100000\n1 0\n1\n", listingUpTo(100).substr(0, 4000), true, readOnly, 1, std::nullopt},
    {"standard input left non-blocking", {Stream::NonBlockingPipe, pipe, pipe, {}, {}}, noLimits,
     "2\n1 0\n1\n", listingUpTo(2), false, "", 0, std::nullopt},
    {"non-blocking input, file branch", {Stream::NonBlockingPipe, pipe, pipe, {}, {}}, noLimits,
     "2\n1 0\n2\n0\n1\n", concat({fileDialogue(), crlf, stopMessage}), false, "", 0,
     recordsUpTo(2)},
    // Its writer stays: the run must end on its last answer, not on the writer's leaving.
    {"non-blocking input, writer left open", {Stream::NonBlockingPipeLeftOpen, pipe, pipe, {}, {}},
     noLimits, "2\n1 0\n1\n", listingUpTo(2), false, "", 0, std::nullopt},
    // Each full pipe is waited on until the reader has made room again.
    {"standard output a non-blocking pipe, read slowly", {pipe, Stream::NonBlockingPipe, pipe, {}, {}},
     noLimits, "100000\n1 0\n1\n", listingUpTo(100000), false, "", 0, std::nullopt},
    // A held piece is too large for one message: it goes a record at a time.
    {"standard output a datagram socket", {pipe, Stream::DatagramSocket, pipe, {}, {}}, noLimits,
     "20000\n1 0\n1\n", listingUpTo(20000), false, "", 0, std::nullopt},
    {"standard output a sequenced-packet socket", {pipe, Stream::SeqPacketSocket, pipe, {}, {}},
     noLimits, "20000\n1 0\n1\n", listingUpTo(20000), false, "", 0, std::nullopt},
    // The reader went away, the disk is not full.
    {"the peer resets the connection mid-listing", {pipe, Stream::TcpConnection, pipe, 10000, {}},
     noLimits, "100000\n1 0\n1\n", listingUpTo(100).substr(0, 4000), true, readOnly, 1,
     std::nullopt},
    // The size limit cuts the write that crosses it; the records before it stay whole.
    {"file size limit, file branch", {pipe, pipe, pipe, {}, {}}, fileSizeLimit,
     "20\n1 0\n2\n1\n1\n", concat({redirectedDialogue(), crlf}), false, recordsFull, 1,
     recordsUpTo(20).substr(0, sizeLimit)},
};
// clang-format on

TEST(FaultMatrix, EachFaultEndsWithItsReportAndKeepsWhatWasThere) {
  for (const FaultCase& row : faultCases) {
    SCOPED_TRACE(row.what);
    const WorkDirectory directory;
    putWitness(directory.path());
    const auto result{runWithStreams(row.input, directory.path(), row.streams, row.limits)};
    if (row.outputIsPrefix) {
      EXPECT_EQ(result.standardOutput.substr(0, row.output.size()), row.output);
    } else {
      EXPECT_EQ(result.standardOutput, row.output);
    }
    EXPECT_EQ(result.standardError, row.error);
    EXPECT_EQ(result.exitStatus, row.status);
    EXPECT_EQ(readFileBytes(directory / "nizovi"), row.records);
    EXPECT_EQ(readFileBytes(directory / witnessName), witnessBytes);
    EXPECT_EQ(std::distance(fs::directory_iterator{directory.path()}, fs::directory_iterator{}),
              row.records.has_value() ? 2 : 1);
  }
}

// Standard output a device that takes at most a page per write and refuses
// more with EINVAL: a held piece too large for it goes a record at a time.
TEST(FaultMatrix, StandardOutputWithALimitPerWrite) {
  std::string why;
  if (!testing::writeLimitsCanBeSet(why)) {
    GTEST_SKIP() << "cannot limit the writes here, so this case is NOT tested: " << why;
  }
  const WorkDirectory directory;
  ResourceLimits pagePerWrite{};
  pagePerWrite.outputWriteLimit = 4096;
  const auto result{runWithStreams("20000\n1 0\n1\n", directory.path(), {pipe, pipe, pipe, {}, {}},
                                   pagePerWrite)};
  EXPECT_TRUE(result.standardOutput == listingUpTo(20000))
      << "the listing differs; it has " << result.standardOutput.size() << " bytes";
  EXPECT_EQ(result.standardError, "");
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_TRUE(fs::is_empty(directory.path()));
}

// Without /dev/null a closed standard error has no stand-in: the record
// file must still not take its number, or the report would overwrite
// record 1.
TEST(FaultMatrix, StandardErrorClosedWithoutDevNull) {
  std::string why;
  if (!testing::devicesCanBeHidden(why)) {
    GTEST_SKIP() << "cannot run without /dev here, so this case is NOT tested: " << why;
  }
  const WorkDirectory directory;
  ResourceLimits withoutDevices{};
  withoutDevices.withoutDevices = true;
  const auto result{runWithStreams("3\n1 0\n2\n1\n5\n", directory.path(),
                                   {pipe, pipe, closed, {}, {}}, withoutDevices)};
  EXPECT_EQ(result.standardOutput, fileDialogue());
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(readFileBytes(directory / "nizovi"), recordsUpTo(3));
}

// The screen listing into a file that reaches the size limit: the bytes up
// to the limit are the listing's, then the report.
TEST(FaultMatrix, FileSizeLimitOnStandardOutput) {
  const WorkDirectory directory;
  const WorkDirectory elsewhere;
  const StreamPlan streams{pipe, Stream::File, pipe, {}, elsewhere / "out"};
  const auto result{runWithStreams("200\n1 0\n1\n", directory.path(), streams, fileSizeLimit)};
  EXPECT_EQ(result.standardOutput, listingUpTo(200).substr(0, sizeLimit));
  EXPECT_EQ(result.standardError, consoleFull);
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_TRUE(fs::is_empty(directory.path()));
}

// A small file system of its own, mounted for the run and gone after it.
class SmallFileSystem {
public:
  explicit SmallFileSystem(const fs::path& at) : at_{at} {
    mounted_ = ::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=12k") == 0;
    why_ = mounted_ ? "" : std::strerror(errno);
  }
  ~SmallFileSystem() {
    if (mounted_) {
      ::umount2(at_.c_str(), MNT_DETACH);
    }
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }

private:
  fs::path at_;     // the mount point
  bool mounted_;    // the mount succeeded
  std::string why_; // why it did not
};

// 12 KiB hold the witness's page and two pages of output: the write that
// crosses 8192 bytes is cut there, the next finds the device full.
TEST(FaultMatrix, FullFileSystem) {
  constexpr std::size_t room{8192};
  struct Case {
    const char* what;    // which stream fills the file system
    bool screen;         // standard output into a file there, else "nizovi"
    std::string input;   // standard input
    std::string error;   // standard error expected
    std::string written; // the full file's bytes
  };
  // fault | screen | input | error | bytes of the file that filled it
  const Case cases[] = {
      {"records", false, "200\n1 0\n2\n1\n1\n", recordsFull, recordsUpTo(200).substr(0, room)},
      {"screen listing", true, "200\n1 0\n1\n", consoleFull, listingUpTo(200).substr(0, room)},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    const WorkDirectory directory;
    const SmallFileSystem small{directory.path()};
    if (!small.mounted()) {
      GTEST_SKIP() << "cannot mount a small tmpfs here (" << small.why() << ")";
    }
    putWitness(directory.path());
    const StreamPlan streams{pipe, row.screen ? Stream::File : pipe, pipe, {}, directory / "out"};
    const auto result{runWithStreams(row.input, directory.path(), streams)};
    EXPECT_EQ(row.screen ? result.standardOutput : readFileBytes(directory / "nizovi"),
              row.written);
    EXPECT_EQ(result.standardError, row.error);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(readFileBytes(directory / witnessName), witnessBytes);
  }
}

// Pasted answers: what the program does not read of its first line would be
// run by the shell as a command. Lines typed after it stay for the shell.
TEST(FaultMatrix, OverlongTypedLineLeavesOnlyTheLinesAfterIt) {
  std::string why;
  if (!testing::terminalsCanBeHad(why)) {
    GTEST_SKIP() << why;
  }
  const std::string overflow{report("F6407", "READ(CON)", "terminal buffer overflow")};
  const std::string invalid{report("F6101", "READ(CON)", "invalid INTEGER")};
  const std::string typedAhead{"echo next\n"};
  struct Case {
    std::string line;  // the first line typed, with its line feed
    std::string error; // standard error expected
  };
  // first line | standard error (the second line must be left)
  const Case cases[] = {
      {std::string(132, 'x') + "; touch PWNED\n", overflow},
      {std::string(132, 'x') + "\n", overflow},
      {std::string(131, 'x') + "\n", overflow},
      {"abc\n", invalid},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(visible(row.line));
    const WorkDirectory directory;
    const auto run{testing::runWithTypedAhead(row.line + typedAhead, directory.path())};
    EXPECT_EQ(run.result.standardError, row.error);
    EXPECT_EQ(run.result.exitStatus, 1);
    EXPECT_EQ(run.leftUnread, typedAhead);
    EXPECT_TRUE(fs::is_empty(directory.path()));
  }
}

// A parent that left the terminal out of line mode (-icanon): the answers
// pasted at once arrive in one read, and each is taken in its turn, none
// dropped as the rest of the first line.
TEST(FaultMatrix, AnswersPastedIntoATerminalOutOfLineMode) {
  std::string why;
  if (!testing::terminalsCanBeHad(why)) {
    GTEST_SKIP() << why;
  }
  const std::string pasted{"3\n1 0\n1\n"};
  std::string listing;
  for (int r{1}; r <= 3; ++r) {
    listing += concat({screenLine(r, std::to_string(r) + ".0000"), crlf});
  }
  // Nothing is echoed; each read ends its prompt's line.
  const std::string screen{
      concat({askCount, crlf, formula, crlf, askStepAndStart, crlf, offerScreen, crlf, offerFile,
              crlf, listing, stopMessage, crlf})};
  const WorkDirectory directory;
  const auto run{
      testing::runWithTypedAhead(pasted, directory.path(), testing::LineMode::NonCanonical)};
  EXPECT_EQ(run.result.exitStatus, 0);
  EXPECT_EQ(run.result.standardError, "");
  EXPECT_EQ(visible(run.result.standardOutput), visible(screen));
  EXPECT_EQ(run.leftUnread, "");
  EXPECT_TRUE(fs::is_empty(directory.path()));
}

} // namespace
} // namespace niz::e2e
