// The Win32 platform on the real system: files, pipes, the console and the
// traps, each through the seam as the I/O layer uses it.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/kept-records.h"
#include "platform/windows-console-control.h"
#include "platform/windows-platform.h"
#include "platform/write-failure.h"
#include "runtime/start-and-stop.h"
#include "support/letter-records.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace niz::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// A fresh empty directory, made the working directory while the object
// lives, and removed with all it holds when it goes.
class WorkDirectory {
public:
  WorkDirectory() : previous_{fs::current_path()} {
    const std::string unique{std::to_string(::GetCurrentProcessId()) + "-" +
                             std::to_string(::GetTickCount64()) + "-" + std::to_string(counter_++)};
    path_ = fs::temp_directory_path() / ("niz-win32-" + unique);
    fs::create_directories(path_);
    fs::current_path(path_);
  }
  ~WorkDirectory() {
    fs::current_path(previous_);
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  WorkDirectory(const WorkDirectory&) = delete;
  WorkDirectory& operator=(const WorkDirectory&) = delete;

private:
  static inline int counter_{0};
  fs::path previous_; // the working directory before
  fs::path path_;     // the directory made
};

std::string fileBytes(const fs::path& file) {
  std::ifstream in{file, std::ios::binary};
  return {std::istreambuf_iterator<char>{in}, std::istreambuf_iterator<char>{}};
}

void writeFile(const fs::path& file, std::string_view bytes) {
  std::ofstream{file, std::ios::binary} << bytes;
}

// One standard handle replaced while the object lives.
class StandardHandleSwap {
public:
  StandardHandleSwap(DWORD which, HANDLE replacement)
      : which_{which}, previous_{::GetStdHandle(which)} {
    ::SetStdHandle(which_, replacement);
  }
  ~StandardHandleSwap() { ::SetStdHandle(which_, previous_); }
  StandardHandleSwap(const StandardHandleSwap&) = delete;
  StandardHandleSwap& operator=(const StandardHandleSwap&) = delete;

private:
  DWORD which_;     // STD_INPUT_HANDLE and the like
  HANDLE previous_; // put back at the end
};

struct Pipe {
  HANDLE readEnd;  // the reading side
  HANDLE writeEnd; // the writing side
};

Pipe makePipe() {
  Pipe pipe{nullptr, nullptr};
  EXPECT_TRUE(::CreatePipe(&pipe.readEnd, &pipe.writeEnd, nullptr, 0));
  return pipe;
}

void closeIfOpen(HANDLE& handle) {
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
    ::CloseHandle(handle);
  }
  handle = nullptr;
}

std::string readAtMost(WindowsPlatform& system, std::size_t size, ReadOutcome& outcome) {
  std::string into(size, '\0');
  outcome = system.readStandardInput(into);
  into.resize(outcome.count);
  return into;
}

TEST(WindowsCreate, RefusalsMapToTheirReports) {
  struct Case {
    const char* what;       // what lies under the name
    void (*prepare)();      // puts it there
    const char* name;       // the name created
    CreateRefusal refusal;  // what createNew tells
    const char* leftIntact; // contents of "nizovi" afterwards, or nullptr
  };
  // what exists, how it is made, name, refusal, "nizovi" afterwards
  const Case cases[] = {
      {"nothing", [] {}, "nizovi", CreateRefusal::None, ""},
      {"a file", [] { writeFile("nizovi", "keep me\r\n"); }, "nizovi", CreateRefusal::Exists,
       "keep me\r\n"},
      {"an empty file", [] { writeFile("nizovi", ""); }, "nizovi", CreateRefusal::Exists, ""},
      {"a directory", [] { fs::create_directory("nizovi"); }, "nizovi", CreateRefusal::Exists,
       nullptr},
      {"a read-only file",
       [] {
         writeFile("nizovi", "old");
         ::SetFileAttributesA("nizovi", FILE_ATTRIBUTE_READONLY);
       },
       "nizovi", CreateRefusal::Exists, "old"},
      {"no directory on the way", [] {}, "missing\\nizovi", CreateRefusal::NotFound, nullptr},
      {"an invalid name", [] {}, "niz<ovi", CreateRefusal::BadMode, nullptr},
      {"a name with a wildcard", [] {}, "niz*ovi", CreateRefusal::BadMode, nullptr},
  };
  WindowsPlatform system;
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    const WorkDirectory directory;
    row.prepare();
    const CreateOutcome created{system.createNew(row.name, AccessMode::ReadWrite)};
    EXPECT_EQ(created.refusal, row.refusal);
    if (created.refusal == CreateRefusal::None) {
      EXPECT_GT(created.handle, standardError);
      system.close(created.handle);
    }
    if (row.leftIntact != nullptr) {
      EXPECT_EQ(fileBytes("nizovi"), row.leftIntact);
    }
    ::SetFileAttributesA("nizovi", FILE_ATTRIBUTE_NORMAL);
  }
}

// Wine maps the Linux file system to drive Z:, and /sys takes no new file
// even from root.
TEST(WindowsCreate, FolderThatRefusesIsAccessDenied) {
  const char* const refusingFolder{"Z:\\sys"};
  if (::GetFileAttributesA(refusingFolder) == INVALID_FILE_ATTRIBUTES) {
    GTEST_SKIP() << "no folder that refuses every create here (Z:\\sys exists under Wine)";
  }
  WindowsPlatform system;
  const CreateOutcome created{system.createNew("Z:\\sys\\nizovi", AccessMode::ReadWrite)};
  EXPECT_EQ(created.refusal, CreateRefusal::AccessDenied);
}

TEST(WindowsCreate, TooLongNameIsNotFound) {
  WindowsPlatform system;
  const WorkDirectory directory;
  EXPECT_EQ(system.createNew(std::string(MAX_PATH, 'n'), AccessMode::ReadWrite).refusal,
            CreateRefusal::NotFound);
  EXPECT_EQ(system.createNew(std::string_view{"niz\0ovi", 7}, AccessMode::ReadWrite).refusal,
            CreateRefusal::NotFound);
  EXPECT_TRUE(fs::is_empty(fs::current_path()));
}

// Records land at their offsets, a gap reads as zeros, and the end of the
// file is 0 bytes, not a refusal.
TEST(WindowsFiles, PositionedTransfers) {
  WindowsPlatform system;
  const WorkDirectory directory;
  const CreateOutcome created{system.createNew("nizovi", AccessMode::ReadWrite)};
  ASSERT_EQ(created.refusal, CreateRefusal::None);
  const Handle file{created.handle};

  const std::string first{"first\r\n"};
  const std::string third{"third\r\n"};
  EXPECT_EQ(system.writeAt(file, 0, first).written, first.size());
  EXPECT_EQ(system.writeAt(file, 20, third).written, third.size());

  struct Case {
    std::int64_t offset;  // where the read starts
    std::size_t size;     // bytes asked
    std::string expected; // bytes delivered
  };
  // offset, size, bytes delivered
  const Case cases[] = {
      {0, 7, first},    {20, 7, third}, {2, 3, "rst"},  {7, 13, std::string(13, '\0')},
      {20, 100, third}, {27, 10, ""},   {1000, 10, ""}, {std::int64_t{1} << 40, 10, ""},
  };
  for (const Case& row : cases) {
    std::string into(row.size, 'x');
    const ReadOutcome got{system.readAt(file, row.offset, into)};
    into.resize(got.count);
    EXPECT_FALSE(got.failed) << "offset " << row.offset;
    EXPECT_EQ(into, row.expected) << "offset " << row.offset;
  }
  system.close(file);
  EXPECT_EQ(fileBytes("nizovi"), first + std::string(13, '\0') + third);
  system.removeFile("nizovi");
  EXPECT_FALSE(fs::exists("nizovi"));
}

// A file made for one direction refuses the other: the reports of a locked
// file come from these.
TEST(WindowsFiles, AccessModeIsEnforced) {
  WindowsPlatform system;
  const WorkDirectory directory;
  const CreateOutcome readOnly{system.createNew("reading", AccessMode::ReadOnly)};
  ASSERT_EQ(readOnly.refusal, CreateRefusal::None);
  const WriteOutcome put{system.writeAt(readOnly.handle, 0, std::string_view{"x"})};
  EXPECT_EQ(put.written, 0U);
  EXPECT_TRUE(put.refused);
  system.close(readOnly.handle);

  const CreateOutcome writeOnly{system.createNew("writing", AccessMode::WriteOnly)};
  ASSERT_EQ(writeOnly.refusal, CreateRefusal::None);
  EXPECT_EQ(system.writeAt(writeOnly.handle, 0, std::string_view{"abc"}).written, 3U);
  std::string into(3, '\0');
  const ReadOutcome got{system.readAt(writeOnly.handle, 0, into)};
  EXPECT_EQ(got.count, 0U);
  EXPECT_TRUE(got.failed);
  system.close(writeOnly.handle);
}

// A request takes at most its size; the end of a pipe or a file is 0 bytes
// as often as asked.
TEST(WindowsStandardInput, PipeAndFileEndWithNothingDelivered) {
  WindowsPlatform system;
  const std::string sent{"2\r\n1 0\n\x1a\0x"s};

  Pipe pipe{makePipe()};
  DWORD put{0};
  ASSERT_TRUE(
      ::WriteFile(pipe.writeEnd, sent.data(), static_cast<DWORD>(sent.size()), &put, nullptr));
  closeIfOpen(pipe.writeEnd);
  {
    const StandardHandleSwap input{STD_INPUT_HANDLE, pipe.readEnd};
    EXPECT_FALSE(system.isTerminal(standardInput));
    ReadOutcome outcome{};
    EXPECT_EQ(readAtMost(system, 3, outcome), "2\r\n");
    EXPECT_EQ(readAtMost(system, 132, outcome), sent.substr(3));
    for (int again{0}; again < 2; ++again) {
      EXPECT_EQ(readAtMost(system, 132, outcome), "");
      EXPECT_FALSE(outcome.failed);
    }
  }
  closeIfOpen(pipe.readEnd);

  const WorkDirectory directory;
  writeFile("answers", sent);
  HANDLE file{::CreateFileA("answers", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr)};
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  {
    const StandardHandleSwap input{STD_INPUT_HANDLE, file};
    EXPECT_FALSE(system.isTerminal(standardInput));
    ReadOutcome outcome{};
    EXPECT_EQ(readAtMost(system, 132, outcome), sent);
    EXPECT_EQ(readAtMost(system, 132, outcome), "");
    EXPECT_FALSE(outcome.failed);
  }
  closeIfOpen(file);
}

// No standard handle at all (a program started without one) is a refused
// read and write, not an end of input.
TEST(WindowsStandardInput, MissingHandleIsRefused) {
  WindowsPlatform system;
  const StandardHandleSwap input{STD_INPUT_HANDLE, nullptr};
  const StandardHandleSwap output{STD_OUTPUT_HANDLE, nullptr};
  ReadOutcome outcome{};
  readAtMost(system, 132, outcome);
  EXPECT_TRUE(outcome.failed);
  EXPECT_TRUE(system.write(standardOutput, std::string_view{"x"}).refused);
  EXPECT_FALSE(system.isTerminal(standardInput));
}

// Much more than a pipe holds arrives whole and in order while the reader
// drains it; once the reader is gone a write is refused.
TEST(WindowsStandardOutput, PipeTakesEveryByteUntilTheReaderGoes) {
  WindowsPlatform system;
  Pipe pipe{makePipe()};
  std::string sent(300000, '\0');
  for (std::size_t i{0}; i < sent.size(); ++i) {
    sent[i] = static_cast<char>(i % 251);
  }
  std::string received;
  std::thread reader{[&] {
    char chunk[4096];
    DWORD got{0};
    while (::ReadFile(pipe.readEnd, chunk, sizeof chunk, &got, nullptr) != FALSE && got > 0) {
      received.append(chunk, got);
    }
  }};
  {
    const StandardHandleSwap output{STD_OUTPUT_HANDLE, pipe.writeEnd};
    EXPECT_FALSE(system.isTerminal(standardOutput));
    const WriteOutcome put{system.write(standardOutput, sent)};
    EXPECT_EQ(put.written, sent.size());
    EXPECT_FALSE(put.refused);
  }
  closeIfOpen(pipe.writeEnd);
  reader.join();
  EXPECT_TRUE(received == sent) << "received " << received.size() << " bytes";
  closeIfOpen(pipe.readEnd);

  Pipe orphan{makePipe()};
  closeIfOpen(orphan.readEnd);
  {
    const StandardHandleSwap output{STD_OUTPUT_HANDLE, orphan.writeEnd};
    const WriteOutcome put{system.write(standardOutput, std::string_view{"lost"})};
    EXPECT_EQ(put.written, 0U);
    EXPECT_TRUE(put.refused);
  }
  closeIfOpen(orphan.writeEnd);
}

// GetFileType calls the null device a character device, like a console.
// Only a volume out of room is "no space"; a reset connection or a failing
// device is a refusal.
TEST(WindowsWriteFailure, OnlyAVolumeOutOfRoomIsNoRoom) {
  struct Case {
    DWORD error;          // the Win32 error of the write
    WriteFailure failure; // how it is reported
  };
  // error | reported as
  const Case cases[] = {
      {ERROR_DISK_FULL, WriteFailure::NoRoom},
      {ERROR_HANDLE_DISK_FULL, WriteFailure::NoRoom},
      {1295, WriteFailure::NoRoom}, // ERROR_DISK_QUOTA_EXCEEDED
      {ERROR_ACCESS_DENIED, WriteFailure::Refused},
      {ERROR_BROKEN_PIPE, WriteFailure::Refused},
      {ERROR_NETNAME_DELETED, WriteFailure::Refused},
      {ERROR_CRC, WriteFailure::Refused},
      {ERROR_GEN_FAILURE, WriteFailure::Refused}, // not in the table
  };
  for (const Case& row : cases) {
    EXPECT_EQ(writeFailureOf(row.error), row.failure) << "error " << row.error;
  }
}

TEST(WindowsTerminal, NullDeviceIsNoTerminal) {
  WindowsPlatform system;
  HANDLE device{
      ::CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr)};
  ASSERT_NE(device, INVALID_HANDLE_VALUE);
  ASSERT_EQ(::GetFileType(device), static_cast<DWORD>(FILE_TYPE_CHAR));
  const StandardHandleSwap input{STD_INPUT_HANDLE, device};
  EXPECT_FALSE(system.isTerminal(standardInput));
  closeIfOpen(device);
}

// Standard output's next byte lands at its offset on a disk file, and
// nowhere known on a pipe or the null device.
TEST(WindowsStandardOutput, OnlyADiskFileHasAnOffset) {
  WindowsPlatform system;
  const WorkDirectory directory;
  writeFile("out", std::string(1500, 'x'));
  HANDLE file{::CreateFileA("out", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr)};
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  LARGE_INTEGER at{};
  at.QuadPart = 1000;
  ASSERT_NE(::SetFilePointerEx(file, at, nullptr, FILE_BEGIN), FALSE);
  Pipe pipe{makePipe()};
  HANDLE device{::CreateFileA("NUL", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr)};
  ASSERT_NE(device, INVALID_HANDLE_VALUE);
  struct Case {
    const char* what;                   // standard output
    HANDLE handle;                      // it
    std::optional<std::int64_t> offset; // where its next byte lands
  };
  // standard output | handle | offset
  const Case cases[]{
      {"a disk file moved to 1000", file, 1000},
      {"a pipe", pipe.writeEnd, std::nullopt},
      {"the null device", device, std::nullopt},
  };
  for (const Case& c : cases) {
    const StandardHandleSwap output{STD_OUTPUT_HANDLE, c.handle};
    EXPECT_EQ(system.regularFileOffset(standardOutput), c.offset) << c.what;
  }
  for (HANDLE* handle : {&file, &pipe.readEnd, &pipe.writeEnd, &device}) {
    closeIfOpen(*handle);
  }
}

// The console's own handles, or nothing when the process has no console (as
// under Wine without a terminal).
struct Console {
  HANDLE input;  // CONIN$
  HANDLE output; // CONOUT$
};

Console openConsole() {
  const auto open{[](const char* name) {
    return ::CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
  }};
  Console console{open("CONIN$"), open("CONOUT$")};
  DWORD mode{0};
  if (console.input == INVALID_HANDLE_VALUE || console.output == INVALID_HANDLE_VALUE ||
      ::GetConsoleMode(console.input, &mode) == FALSE) {
    closeIfOpen(console.input);
    closeIfOpen(console.output);
  }
  return console;
}

// Puts `text` into the console's input as typed keys; '\r' is Enter.
void type(HANDLE console, std::string_view text) {
  std::vector<INPUT_RECORD> keys;
  for (const char c : text) {
    for (const BOOL down : {TRUE, FALSE}) {
      INPUT_RECORD key{};
      key.EventType = KEY_EVENT;
      key.Event.KeyEvent.bKeyDown = down;
      key.Event.KeyEvent.wRepeatCount = 1;
      key.Event.KeyEvent.wVirtualKeyCode = c == '\r' ? VK_RETURN : 0;
      key.Event.KeyEvent.uChar.AsciiChar = c;
      keys.push_back(key);
    }
  }
  DWORD written{0};
  ASSERT_TRUE(
      ::WriteConsoleInputA(console, keys.data(), static_cast<DWORD>(keys.size()), &written));
}

// The console hands over a typed line with its CR LF; a line longer than
// the request comes in pieces of the request's size, the first without a
// line feed, which the layer rejects as an overflowing line.
TEST(WindowsConsole, TypedLineArrivesWithItsLineEnd) {
  Console console{openConsole()};
  if (console.input == nullptr) {
    if (std::getenv("NIZ_EXPECT_CONSOLE") != nullptr) {
      FAIL() << "a console was expected (run on a terminal)";
    }
    GTEST_SKIP() << "no console here; the test pass runs this case again on a terminal";
  }
  WindowsPlatform system;
  {
    const StandardHandleSwap input{STD_INPUT_HANDLE, console.input};
    const StandardHandleSwap output{STD_OUTPUT_HANDLE, console.output};
    EXPECT_TRUE(system.isTerminal(standardInput));
    EXPECT_TRUE(system.isTerminal(standardOutput));

    ReadOutcome outcome{};
    type(console.input, "12 3\r");
    EXPECT_EQ(readAtMost(system, 132, outcome), "12 3\r\n");
    EXPECT_FALSE(outcome.failed);

    const std::string longLine(140, '7');
    type(console.input, longLine + "\r");
    EXPECT_EQ(readAtMost(system, 132, outcome), longLine.substr(0, 132));
    EXPECT_EQ(readAtMost(system, 132, outcome), longLine.substr(132) + "\r\n");

    // What a run leaves of a typed line is dropped at its end, and only
    // that; after a whole line nothing is read (it would wait for typing).
    type(console.input, longLine + "\r5\r");
    EXPECT_EQ(readAtMost(system, 132, outcome), longLine.substr(0, 132));
    system.dropRestOfTypedLine();
    EXPECT_EQ(readAtMost(system, 132, outcome), "5\r\n");
    system.dropRestOfTypedLine();

    const std::string shown{"\r\n"};
    EXPECT_EQ(system.write(standardOutput, shown).written, shown.size());
  }
  closeIfOpen(console.input);
  closeIfOpen(console.output);
}

TEST(WindowsClosing, OnlyARunAloneOnItsConsoleWaitsForEnter) {
  struct Case {
    const char* how;         // how the program was started
    std::uint32_t processes; // what GetConsoleProcessList counts
    bool inputIsConsole;     // standard input is the console
    bool outputIsConsole;    // standard output is the console
    bool waits;              // the run ends by waiting for Enter
  };
  // how, processes, input, output, waits
  const Case cases[] = {
      {"from Explorer", 1, true, true, true},
      {"from a command prompt", 2, true, true, false},
      {"from a prompt inside another program", 3, true, true, false},
      {"alone, answers from a file", 1, false, true, false},
      {"alone, output to a file", 1, true, false, false},
      {"alone, both redirected", 1, false, false, false},
      {"without a console", 0, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(waitsBeforeClosing(c.processes, c.inputIsConsole, c.outputIsConsole), c.waits)
        << c.how;
  }
}

TEST(WindowsClosing, OnlySlashQuestionMarkAsksForTheUsage) {
  WindowsPlatform system;
  // --help is the program's own; the platform adds the system's way only.
  EXPECT_TRUE(system.asksForUsage("/?"));
  for (const char* argument : {"-?", "/h", "/help", "?", "//?", "/?/?", "/? ", "--help", ""}) {
    EXPECT_FALSE(system.asksForUsage(argument)) << argument;
  }
}

// On a console of its own (as under Wine on a terminal, with nothing but
// the test on it) the run's end says why it waits, on a line of its own,
// and takes the one line Enter ends, no more.
TEST(WindowsConsole, RunAloneWaitsForEnterBeforeItEnds) {
  Console console{openConsole()};
  if (console.input == nullptr) {
    if (std::getenv("NIZ_EXPECT_CONSOLE") != nullptr) {
      FAIL() << "a console was expected (run on a terminal)";
    }
    GTEST_SKIP() << "no console here; the test pass runs this case again on a terminal";
  }
  std::array<DWORD, 2> processes{};
  if (::GetConsoleProcessList(processes.data(), static_cast<DWORD>(processes.size())) != 1) {
    GTEST_SKIP() << "the console is shared with another process";
  }
  WindowsPlatform system;
  {
    const StandardHandleSwap input{STD_INPUT_HANDLE, console.input};
    const StandardHandleSwap output{STD_OUTPUT_HANDLE, console.output};
    const std::string last{"Stop - Program terminated."};
    EXPECT_EQ(system.write(standardOutput, last).written, last.size());
    type(console.input, "\r5\r");
    system.holdWindowOpen();
    ReadOutcome outcome{};
    EXPECT_EQ(readAtMost(system, 132, outcome), "5\r\n");
    // The screen's last lines: the run's, the prompt on a line of its own
    // (ended by the echoed Enter), the next line typed.
    CONSOLE_SCREEN_BUFFER_INFO screen{};
    ASSERT_TRUE(::GetConsoleScreenBufferInfo(console.output, &screen));
    const auto lineAt{[&](SHORT row) {
      std::string text(static_cast<std::size_t>(screen.dwSize.X), ' ');
      DWORD read{0};
      ::ReadConsoleOutputCharacterA(console.output, text.data(), static_cast<DWORD>(text.size()),
                                    COORD{0, row}, &read);
      text.resize(read);
      return text.substr(0, text.find_last_not_of(' ') + 1);
    }};
    const SHORT row{screen.dwCursorPosition.Y};
    EXPECT_EQ(lineAt(static_cast<SHORT>(row - 3)), last);
    EXPECT_EQ(lineAt(static_cast<SHORT>(row - 2)), closingPrompt);
    EXPECT_EQ(lineAt(static_cast<SHORT>(row - 1)), "5");
  }
  closeIfOpen(console.input);
  closeIfOpen(console.output);
}

// The traps run through the real start-up in a child process: the report
// and the exit status are the run's last words.
void divideByZero() {
  niz::startUp();
  // Both operands volatile: with a constant dividend the compiler may
  // replace the division by a comparison that never traps.
  volatile int one{1};
  volatile int zero{0};
  volatile int quotient{one / zero};
  (void)quotient;
}

void divideSmallestByMinusOne() {
  niz::startUp();
  volatile int smallest{INT_MIN};
  volatile int minusOne{-1};
  volatile int quotient{smallest / minusOne};
  (void)quotient;
}

TEST(WindowsTrapsDeathTest, IntegerDivisionFaultIsReportedAsR6003) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The report's exact bytes are the error report tests' business; the
  // regular expressions here match within one line only.
  const char* const report{"run-time error R6003"};
  EXPECT_EXIT(divideByZero(), ::testing::ExitedWithCode(255), report);
  EXPECT_EXIT(divideSmallestByMinusOne(), ::testing::ExitedWithCode(255), report);
}

TEST(WindowsTrapsDeathTest, ExitStatusArrivesWhole) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const int status : {0, 1, 132, 255}) {
    WindowsPlatform system;
    EXPECT_EXIT(system.exitProcess(status), ::testing::ExitedWithCode(status), "")
        << "status " << status;
  }
}

// The console's ending control events: the handler the system runs on a
// thread of its own holds the program's thread still, writes the records
// kept at their place and ends the process as Ctrl-C ends a console program.
using testing::letterRecords;

// The record file of a control test, the same in a death test's child,
// which runs the test's body again: the first to ask names it for both.
fs::path controlTestFile() {
  constexpr const char* variable{"NIZ_CONTROL_TEST_FILE"};
  if (const char* named{std::getenv(variable)}; named != nullptr) {
    return named;
  }
  const fs::path file{fs::temp_directory_path() /
                      ("niz-control-" + std::to_string(::GetCurrentProcessId()) + "-" +
                       std::to_string(::GetTickCount64()))};
  ::SetEnvironmentVariableA(variable, file.string().c_str());
  (void)::_putenv_s(variable, file.string().c_str());
  return file;
}

// How a control event reaches the child.
enum class Delivery : std::uint8_t {
  HandlerThread, // the handler run on a thread of its own, as the system runs it
  Console,       // GenerateConsoleCtrlEvent on the console the process shares
};

enum ChildOutcome : UINT {
  CannotOpen = 10, // the record file could not be made
  NotEnded = 11,   // the event did not end the process
};

// The child: makes the record file as the program does, writes two
// records and keeps three after them, has `event` delivered and waits,
// as the program's thread would be busy, until it is ended.
[[noreturn]] void keepAndDeliver(const fs::path& file, DWORD event, Delivery delivery) {
  WindowsPlatform system;
  const std::string before{letterRecords('a', 2)};
  static const std::string kept{letterRecords('b', 3)};
  const CreateOutcome made{system.createNew(file.string(), AccessMode::ReadWrite)};
  if (made.refusal != CreateRefusal::None ||
      system.writeAt(made.handle, 0, before).written != before.size()) {
    ::ExitProcess(CannotOpen);
  }
  keepUntilWritten(made.handle, static_cast<std::int64_t>(before.size()), kept);
  if (delivery == Delivery::Console) {
    (void)::GenerateConsoleCtrlEvent(event, 0);
  } else {
    std::thread{[event] { (void)onConsoleControl(event); }}.detach();
  }
  // subtle: a bound only for a handler that never comes; the handler ends
  // the process as soon as it runs.
  ::Sleep(20000);
  ::ExitProcess(NotEnded);
}

struct ControlCase {
  const char* name; // the event
  DWORD event;      // its number
};

// event | number
const ControlCase endingEvents[] = {
    {"Ctrl-C", CTRL_C_EVENT},
    {"Ctrl-Break", CTRL_BREAK_EVENT},
    {"window closed", CTRL_CLOSE_EVENT},
    {"logoff", CTRL_LOGOFF_EVENT},
    {"shutdown", CTRL_SHUTDOWN_EVENT},
};

const auto endedByControl{::testing::ExitedWithCode(static_cast<int>(controlExitStatus))};

TEST(WindowsConsoleControlDeathTest, EachEndingEventWritesTheKeptRecordsAndEndsAsCtrlC) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const fs::path file{controlTestFile()};
  for (const ControlCase& row : endingEvents) {
    std::error_code ignored;
    fs::remove(file, ignored);
    EXPECT_EXIT(keepAndDeliver(file, row.event, Delivery::HandlerThread), endedByControl, "")
        << row.name;
    EXPECT_EQ(fileBytes(file), letterRecords('a', 2) + letterRecords('b', 3)) << row.name;
  }
  std::error_code ignored;
  fs::remove(file, ignored);
  EXPECT_FALSE(endsTheProcess(7)) << "no event of that number ends the process";
  EXPECT_EQ(onConsoleControl(7), FALSE) << "an event not caught is left to the system";
}

// Wine names itself through an export of its ntdll.
bool underWine() {
  const HMODULE ntdll{::GetModuleHandleA("ntdll.dll")};
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// Swallows every control event while it lives: the test's own process
// shares the console with the child the events are generated for.
class ControlEventsSwallowed {
public:
  ControlEventsSwallowed() { ::SetConsoleCtrlHandler(swallow, TRUE); }
  ~ControlEventsSwallowed() { ::SetConsoleCtrlHandler(swallow, FALSE); }
  ControlEventsSwallowed(const ControlEventsSwallowed&) = delete;
  ControlEventsSwallowed& operator=(const ControlEventsSwallowed&) = delete;

private:
  static BOOL WINAPI swallow(DWORD) { return TRUE; }
};

TEST(WindowsConsoleControlDeathTest, CtrlCAndCtrlBreakOnTheConsoleAreCaught) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Console console{openConsole()};
  if (console.input == nullptr) {
    if (std::getenv("NIZ_EXPECT_CONSOLE") != nullptr) {
      FAIL() << "a console was expected (run on a terminal)";
    }
    GTEST_SKIP() << "no console here; the test pass runs this case again on a terminal";
  }
  closeIfOpen(console.input);
  closeIfOpen(console.output);
  const fs::path file{controlTestFile()};
  const ControlEventsSwallowed swallowed{};
  for (const ControlCase& row : {endingEvents[0], endingEvents[1]}) {
    if (row.event == CTRL_BREAK_EVENT && underWine()) {
      // Wine hands Ctrl-C generated on the console to the handlers, and
      // drops Ctrl-Break.
      std::cout << "Ctrl-Break skipped: Wine does not deliver it to a handler\n";
      continue;
    }
    std::error_code ignored;
    fs::remove(file, ignored);
    EXPECT_EXIT(keepAndDeliver(file, row.event, Delivery::Console), endedByControl, "") << row.name;
    EXPECT_EQ(fileBytes(file), letterRecords('a', 2) + letterRecords('b', 3)) << row.name;
  }
  std::error_code ignored;
  fs::remove(file, ignored);
}

} // namespace
} // namespace niz::platform
