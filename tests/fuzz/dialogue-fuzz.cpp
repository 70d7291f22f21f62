// Fuzz target: a whole run of the program on arbitrary standard-input bytes,
// on a terminal or redirected, the file branch writing into a file in memory.
//
// Input: bit 0 of byte 0 says whether standard input and output are
// terminals; the rest is standard input. Inputs whose n is above a million
// are left out (see mostElements).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz-run.h"
#include "runtime/run-state.h"
#include "runtime/start-and-stop.h"
#include "statement/statement.h"
#include "support/in-process-run.h"

namespace niz::fuzz {
namespace {

constexpr std::size_t recordSize{82};

// Output and file room, so that a large n ends at a full device instead of
// filling the memory of the fuzzer; the file's room is whole records, as a
// short write leaves what it stored.
constexpr std::size_t outputRoom{1U << 16U};
constexpr std::size_t fileRoom{recordSize * 1000};

// The additions are all checked before the first element is written, so a
// large n costs time that no room can cut short; the fuzzer would report such
// inputs as slow, and they add nothing that a smaller n does not show.
constexpr std::int32_t mostElements{1000000};

constexpr std::string_view mathReport{
    "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n"};

// The statements and units a report of the program can name.
constexpr std::string_view reportPlaces[]{
    "READ(CON)", "WRITE(CON)", "READ(nizovi)", "WRITE(nizovi)", "OPEN(nizovi)", "CLOSE(nizovi)",
};

bool isRunTimeReport(std::string_view text) {
  for (const std::string_view place : reportPlaces) {
    if (isReport(text, place)) {
      return true;
    }
  }
  return false;
}

bool wholeRecords(const std::string& bytes) {
  if (bytes.size() % recordSize != 0) {
    return false;
  }
  for (std::size_t end{recordSize}; end <= bytes.size(); end += recordSize) {
    if (bytes[end - 2] != '\r' || bytes[end - 1] != '\n') {
      return false;
    }
  }
  return true;
}

// n as the program's first read takes it from `input`; nothing when that
// read ends the run.
std::optional<std::int32_t> countOf(std::string_view input, testing::ConsoleMode mode) {
  FuzzRun run;
  testing::scriptConsole(run.fake, input, mode);
  resetRun(&run.fake);
  startUp();
  std::int32_t n{0};
  if (run.statusOf([&n] {
        beginRead(console, freeForm, noRecord, {into(n)}, ItemBatchEnd::EndOfStatement);
      }) != -1) {
    return std::nullopt;
  }
  return n;
}

void checkRun(const testing::InProcessRun& run) {
  require(run.status == 0 || run.status == 1 || run.status == 132,
          "the run ended with a status other than 0, 1 or 132");
  if (run.status == 0) {
    require(run.standardError.empty(), "a report in a run that ended normally");
  } else if (run.status == 1) {
    require(isRunTimeReport(run.standardError), "standard error is not one run-time report");
  } else {
    require(run.standardError == mathReport, "standard error is not the overflow report");
  }
  for (const auto& [name, bytes] : run.files) {
    require(name == "nizovi", "a file other than nizovi was made");
    require(wholeRecords(bytes), "nizovi is not whole records ending in CR LF");
  }
  require(run.filesClosed, "a file was left open");
  require(run.allocationsLeft == 0, "memory was kept");
}

} // namespace
} // namespace niz::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace niz;
  const std::string_view bytes{fuzz::textOf(data, size)};
  const bool terminal{!bytes.empty() && (static_cast<std::uint8_t>(bytes.front()) & 1U) != 0};
  const std::string_view input{bytes.empty() ? bytes : bytes.substr(1)};
  const testing::ConsoleMode mode{terminal ? testing::ConsoleMode::Terminal
                                           : testing::ConsoleMode::Redirected};
  const std::optional<std::int32_t> count{fuzz::countOf(input, mode)};
  if (count.has_value() && *count > fuzz::mostElements) {
    return -1; // not kept in the corpus
  }
  const testing::InProcessRun run{
      testing::runInProcess(input, mode, [](testing::FakePlatform& fake) {
        fake.outputRoom = fuzz::outputRoom;
        fake.fileRoom = fuzz::fileRoom;
      })};
  fuzz::checkRun(run);
  return 0;
}
