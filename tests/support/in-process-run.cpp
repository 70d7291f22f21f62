// A whole run of the program on the fake platform.
#include "support/in-process-run.h"

#include <algorithm>

#include "app/sequence-program.h"
#include "runtime/run-state.h"
#include "runtime/start-and-stop.h"
#include "units/io-state.h"

namespace niz::testing {
namespace {

// One read of a typed line as the platforms present it: its line feed as
// CR LF, or, when CR LF does not fit the read, the read ends with the CR.
std::string presented(std::string_view piece) {
  std::string read{piece};
  if (read.empty() || read.back() != '\n') {
    return read;
  }
  read.back() = '\r';
  if (read.size() < consoleBufferSize) {
    read.push_back('\n');
  }
  return read;
}

InProcessRun resultOf(int status, const FakePlatform& fake) {
  InProcessRun result{
      status, fake.standardOutput, fake.standardError, {}, true, fake.liveAllocations, {}};
  for (const auto& [handle, file] : fake.files) {
    result.files[file.name] = file.bytes;
    result.filesClosed = result.filesClosed && !file.open;
    result.fileCloses[file.name] = file.closes;
  }
  return result;
}

} // namespace

std::deque<std::string> terminalReads(std::string_view typed) {
  std::deque<std::string> reads;
  while (!typed.empty()) {
    const std::size_t lineFeed{typed.find('\n')};
    const std::size_t lineLength{lineFeed == std::string_view::npos ? typed.size() : lineFeed + 1};
    // subtle: a line longer than a read is delivered in pieces, only the
    // last of which holds its line feed.
    const std::size_t piece{std::min<std::size_t>(lineLength, consoleBufferSize)};
    reads.push_back(presented(typed.substr(0, piece)));
    typed.remove_prefix(piece);
  }
  return reads;
}

void scriptConsole(FakePlatform& fake, std::string_view input, ConsoleMode mode) {
  const bool terminal{mode == ConsoleMode::Terminal};
  fake.inputTerminal = terminal;
  fake.outputTerminal = terminal;
  fake.input.clear();
  if (terminal) {
    fake.input = terminalReads(input);
  } else if (!input.empty()) {
    fake.input.emplace_back(input);
  }
}

InProcessRun runInProcess(std::string_view input, ConsoleMode mode,
                          const std::function<void(FakePlatform&)>& prepare) {
  FakePlatform fake{};
  scriptConsole(fake, input, mode);
  if (prepare) {
    prepare(fake);
  }
  resetRun(&fake);
  int status{-1};
  try {
    startUp();
    SequenceProgram program{};
    runSequenceProgram(program);
  } catch (const ProgramExit& exit) {
    status = exit.status;
  }
  InProcessRun result{resultOf(status, fake)};
  resetRun(nullptr);
  return result;
}

} // namespace niz::testing
