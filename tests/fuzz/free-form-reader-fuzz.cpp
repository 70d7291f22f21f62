// Fuzz target: free-form read statements on arbitrary console bytes, with a
// mix of integer and real items chosen by the input, on a terminal or
// redirected.
//
// Input: byte 0 says how (bit 0: standard input and output are terminals;
// bit 1: a prompt is written before each read; bits 2-4: items per statement
// less one), byte 1 which items are reals (bit n for item n), the rest is
// what standard input delivers.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz/fuzz-run.h"
#include "runtime/run-state.h"
#include "runtime/start-and-stop.h"
#include "statement/statement.h"
#include "support/in-process-run.h"

namespace niz::fuzz {
namespace {

// Enough for any input: each statement takes at least one record.
constexpr int mostStatements{4096};

struct Plan {
  bool terminal;           // both standard streams are terminals
  bool prompted;           // a prompt before each read
  std::size_t itemCount;   // items per statement
  std::uint8_t realItems;  // bit n: item n is a real
  std::string_view stream; // standard input
};

Plan planOf(std::string_view bytes) {
  const auto byteAt{[&bytes](std::size_t at) {
    return at < bytes.size() ? static_cast<std::uint8_t>(bytes[at]) : std::uint8_t{0};
  }};
  const std::uint8_t how{byteAt(0)};
  return {(how & 1U) != 0, (how & 2U) != 0, ((how >> 2U) & 7U) + 1U, byteAt(1),
          bytes.size() > 2 ? bytes.substr(2) : std::string_view{}};
}

// The values of one statement's items.
struct Values {
  std::array<std::int32_t, 8> integers; // the integer items
  std::array<double, 8> reals;          // the real items
};

std::vector<Item> itemsOf(const Plan& plan, Values& values) {
  std::vector<Item> items;
  for (std::size_t at{0}; at < plan.itemCount; ++at) {
    if (((plan.realItems >> at) & 1U) != 0) {
      items.push_back(into(values.reals[at]));
    } else {
      items.push_back(into(values.integers[at]));
    }
  }
  return items;
}

// Statements until one ends the run; the exit status.
int readUntilTheEnd(FuzzRun& run, const Plan& plan) {
  for (int statement{0}; statement < mostStatements; ++statement) {
    Values values{};
    const std::vector<Item> items{itemsOf(plan, values)};
    const int status{run.statusOf([&] {
      if (plan.prompted) {
        beginWrite(console, freeForm, noRecord, {item("unesite b i k ")},
                   ItemBatchEnd::EndOfStatement);
      }
      // One item per batch: a statement's items in a row, as a continued
      // read goes on with them.
      for (std::size_t at{0}; at < items.size(); ++at) {
        const ItemBatchEnd end{at + 1 == items.size() ? ItemBatchEnd::EndOfStatement
                                                      : ItemBatchEnd::MoreItemsFollow};
        if (at == 0) {
          beginRead(console, freeForm, noRecord, {items[at]}, end);
        } else {
          continueRead({items[at]}, end);
        }
      }
    })};
    if (status != -1) {
      return status;
    }
    require(run.fake.standardError.empty(), "a report from a read that went through");
    for (const double value : values.reals) {
      require(std::isfinite(value), "a real read that is not finite");
    }
  }
  return -1;
}

} // namespace
} // namespace niz::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace niz;
  using fuzz::require;
  const fuzz::Plan plan{fuzz::planOf(fuzz::textOf(data, size))};
  fuzz::FuzzRun run;
  // subtle: the run was started for redirected streams; start it again for
  // the console this input asks for.
  testing::scriptConsole(run.fake, plan.stream,
                         plan.terminal ? testing::ConsoleMode::Terminal
                                       : testing::ConsoleMode::Redirected);
  resetRun(&run.fake);
  startUp();
  const int status{fuzz::readUntilTheEnd(run, plan)};
  require(status == 1, "the reads ended with a status other than 1");
  require(fuzz::isReport(run.fake.standardError, "READ(CON)"),
          "standard error is not one report of a read");
  require(plan.prompted || run.fake.standardOutput.empty(), "reads alone wrote to the screen");
  require(run.fake.writtenToInput.empty(), "a write went to standard input");
  require(run.fake.liveAllocations == 0, "memory was kept");
  return 0;
}
