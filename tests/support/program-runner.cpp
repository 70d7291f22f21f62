// The runs of the end-to-end tests, their directories and their files.
#include "support/program-runner.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>

#include "support/child-process.h"
#include "support/child-supervision.h"

namespace niz::testing {
namespace {

// Starts the program with its standard streams on pipes, an input file or a pseudo-terminal, and
// gathers what it writes until it ends. Each run function describes the child in a ChildPlan,
// starts it, gives up the child's pipe ends, and hands a Supervision to superviseUntilEnd, which
// fills the strings of the RunResult. The exit status stays -1 when no child was started.
// WorkDirectory supplies a temporary directory for such runs, and readFileBytes reads files back.
void ignoreBrokenPipes() {
  // A program that ends without reading all its input must not take the
  // test process with it.
  static const bool done{[] {
    ::signal(SIGPIPE, SIG_IGN);
    // The result only gives the static something to hold, so the handler is set once per process,
    // on the first call.
    return true;
  }()};
  static_cast<void>(done);
}

// "12" becomes "12\n", while the end-of-input key stays bare: a line feed after it would count as
// another, empty line.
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
    // A pipe has no line discipline, so Ctrl-D would reach the program as an ordinary byte.
    // Closing the pipe marks the end instead, and entries after the key are dropped: "5", Ctrl-D,
    // "7" gives "5\n".
    if (line == endOfInputKey) {
      break;
    }
    bytes += line + "\n";
  }
  return bytes;
}

// The pipes of the child's standard input, output and error.
struct StandardPipes {
  Pipe in;  // the child reads its input from here
  Pipe out; // its standard output
  Pipe err; // its standard error
};

StandardPipes makeStandardPipes() { return {makePipe(), makePipe(), makePipe()}; }

// Once the child has started: its ends are closed here, and ours never block.
void keepParentEnds(StandardPipes& pipes) {
  // A pipe reports end of file only once every write end is closed, so a copy of the child's
  // output ends kept here would hold off the end of its output.
  closeIfOpen(pipes.in.readEnd);
  closeIfOpen(pipes.out.writeEnd);
  closeIfOpen(pipes.err.writeEnd);
  // A blocking write to a full input pipe could deadlock with a child that is itself blocked on a
  // full output pipe.
  makeNonBlocking(pipes.in.writeEnd);
  makeNonBlocking(pipes.out.readEnd);
  makeNonBlocking(pipes.err.readEnd);
}

} // namespace

RunResult runWithPipes(std::string_view input, const std::filesystem::path& workDirectory,
                       const ResourceLimits& limits) {
  ignoreBrokenPipes();
  StandardPipes pipes{makeStandardPipes()};
  auto& [in, out, err]{pipes};
  // Named so that the pointer c_str() puts into the plan stays valid until startChild has used it.
  const std::string directory{workDirectory.string()};
  const ChildPlan plan{in.readEnd, out.writeEnd, err.writeEnd,      nullptr,
                       false,      false,        directory.c_str(), &limits};
  const pid_t child{startChild(plan)};
  keepParentEnds(pipes);
  RunResult result{{}, {}, -1};
  if (child < 0) {
    return result;
  }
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

RunResult runWithInputFrom(const std::filesystem::path& inputFile,
                           const std::filesystem::path& workDirectory) {
  ignoreBrokenPipes();
  RunResult result{{}, {}, -1};
  int input{::open(inputFile.c_str(), O_RDONLY | O_CLOEXEC)};
  if (input < 0) {
    ADD_FAILURE() << "cannot open " << inputFile << ": errno " << errno;
    return result;
  }
  StandardPipes pipes{makeStandardPipes()};
  auto& [in, out, err]{pipes};
  const std::string directory{workDirectory.string()};
  const ResourceLimits limits{};
  const ChildPlan plan{input, out.writeEnd, err.writeEnd,      nullptr,
                       false, false,        directory.c_str(), &limits};
  const pid_t child{startChild(plan)};
  keepParentEnds(pipes);
  closeIfOpen(input);
  // The plan gives the child the opened file in place of this pipe, so nothing is ever written
  // here.
  closeIfOpen(in.writeEnd);
  if (child < 0) {
    return result;
  }
  Supervision run{
      child,
      {{out.readEnd, &result.standardOutput, false}, {err.readEnd, &result.standardError, false}},
      {notOpen, {}},
      {},
      notOpen,
      std::nullopt};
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
  // A stream is on the terminal unless `sides` names only the other one, so InputAndOutput makes
  // both flags true.
  const bool inputOnTerminal{sides != TerminalSides::OutputOnly};
  const bool outputOnTerminal{sides != TerminalSides::InputOnly};
  StandardPipes pipes{makeStandardPipes()};
  auto& [in, out, err]{pipes};
  const std::string directory{workDirectory.string()};
  const ChildPlan plan{in.readEnd,      out.writeEnd,     err.writeEnd,      terminal.name.c_str(),
                       inputOnTerminal, outputOnTerminal, directory.c_str(), &limits};
  const pid_t child{startChild(plan)};
  keepParentEnds(pipes);
  RunResult result{{}, {}, -1};
  if (child < 0) {
    closeIfOpen(terminal.master);
    return result;
  }
  makeNonBlocking(terminal.master);
  // What the terminal shows is the program's output where that is the
  // terminal; otherwise the echo there is dropped and the pipe counts.
  std::string screen;
  std::string* terminalSink{outputOnTerminal ? &result.standardOutput : &screen};
  // The typed lines travel one way only: through this pipe, or as keys on the terminal master,
  // with the other left empty.
  const std::string pipedInput{inputOnTerminal ? std::string{} : pipedKeys(typedLines)};
  // With output on the terminal, two sources share result.standardOutput, but the program's output
  // then arrives through the master and not through the pipe.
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
  // mkdtemp replaces the X's in place, hence the writable buffer; path_ takes the finished name
  // afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "mkdtemp failed: errno " << errno;
  }
  path_ = pattern;
}

WorkDirectory::~WorkDirectory() {
  std::error_code ignored;
  // The overload with an error code reports a failed removal without throwing out of the
  // destructor.
  std::filesystem::remove_all(path_, ignored);
}

std::optional<std::string> readFileBytes(const std::filesystem::path& file) {
  std::error_code error;
  // symlink_status does not follow links, so a symbolic link gives nothing even when it leads to a
  // regular file, as do a directory and a missing name.
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file, error))) {
    return std::nullopt;
  }
  std::ifstream stream{file, std::ios::binary};
  // An empty file gives an empty string, which differs from the nullopt above.
  return std::string{std::istreambuf_iterator<char>{stream}, std::istreambuf_iterator<char>{}};
}

} // namespace niz::testing
