// Timing of one direct record written and read back by number, over a file
// held in memory so that only the record handling is measured.
#include "files/open-close.h"
#include "format/format-list.h"
#include "io/console-units.h"
#include "io/statement.h"
#include "platform/platform.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

namespace {

// One file in memory; the console is never used.
class MemoryPlatform final : public niz::platform::Platform {
public:
  niz::platform::ReadOutcome readStandardInput(std::span<char>) override { return {0, false}; }
  niz::platform::WriteOutcome write(niz::platform::Handle, std::span<const char> bytes) override {
    return {bytes.size(), false};
  }
  bool isTerminal(niz::platform::Handle) override { return false; }
  niz::platform::CreateOutcome createNew(std::string_view, niz::platform::AccessMode) override {
    file.clear();
    return {5, niz::platform::CreateRefusal::None};
  }
  niz::platform::ReadOutcome readAt(niz::platform::Handle, std::int64_t offset,
                                    std::span<char> into) override {
    const auto at{static_cast<std::size_t>(offset)};
    if (at >= file.size()) {
      return {0, false};
    }
    const std::size_t count{std::min(into.size(), file.size() - at)};
    std::copy_n(file.data() + at, count, into.data());
    return {count, false};
  }
  niz::platform::WriteOutcome writeAt(niz::platform::Handle, std::int64_t offset,
                                      std::span<const char> bytes) override {
    const auto at{static_cast<std::size_t>(offset)};
    file.resize(std::max(file.size(), at + bytes.size()));
    std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
    return {bytes.size(), false};
  }
  void close(niz::platform::Handle) override {}
  void removeFile(std::string_view) override {}
  void onIntegerDivideByZero(void (*)()) override {}
  void* allocate(std::size_t bytes) override { return std::malloc(bytes); }
  void release(void* block) override { std::free(block); }
  [[noreturn]] void exitProcess(int) override { std::abort(); }

private:
  std::string file{};
};

constexpr niz::EditItem recordItems[]{niz::tabRight(8), niz::literal("i="), niz::editI(5),
                                      niz::tabRight(9), niz::literal("d="), niz::editF(15, 4),
                                      niz::endOfList()};
constexpr niz::FormatList recordFormat{recordItems};
constexpr niz::EditItem readBackItems[]{niz::tabRight(8), niz::editA(2), niz::editI(5),
                                        niz::tabRight(9), niz::editA(2), niz::editF(15, 4),
                                        niz::endOfList()};
constexpr niz::FormatList readBackFormat{readBackItems};

void writeAndReadOneRecord(benchmark::State& state) {
  MemoryPlatform memory{};
  niz::platform::usePlatform(&memory);
  niz::createConsoleUnits(false, false);
  niz::openUnit(60, "nizovi",
                {.access = niz::Access::Direct,
                 .form = niz::Form::Formatted,
                 .recl = 80,
                 .status = niz::Status::New});
  const double element{1234.5678};
  std::array<char, 2> labelI{};
  std::array<char, 2> labelD{};
  std::int32_t index{0};
  double readBack{0.0};
  for (auto _ : state) {
    niz::beginWrite(60, recordFormat, 1, {niz::item(7), niz::item(element)},
                    niz::ItemBatchEnd::EndOfStatement);
    niz::beginRead(60, readBackFormat, 1,
                   {niz::into(labelI), niz::into(index), niz::into(labelD), niz::into(readBack)},
                   niz::ItemBatchEnd::EndOfStatement);
    benchmark::DoNotOptimize(readBack);
  }
  niz::closeAllUnits();
  niz::platform::usePlatform(nullptr);
}
BENCHMARK(writeAndReadOneRecord);

} // namespace
