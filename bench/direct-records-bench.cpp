// Timing of one direct record written and read back by number, over a file
// held in memory so that only the record handling is measured.
#include "app/program-formats.h"
#include "files/open-unit.h"
#include "format/format-list.h"
#include "io/console-unit.h"
#include "io/statement.h"
#include "memory-platform.h"
#include "platform/platform.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

namespace {

void writeAndReadOneRecord(benchmark::State& state) {
  niz::bench::MemoryPlatform memory{};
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
    niz::beginWrite(60, niz::RecordFormat, 1, {niz::item(7), niz::item(element)},
                    niz::ItemBatchEnd::EndOfStatement);
    niz::beginRead(60, niz::ReadBackFormat, 1,
                   {niz::into(labelI), niz::into(index), niz::into(labelD), niz::into(readBack)},
                   niz::ItemBatchEnd::EndOfStatement);
    benchmark::DoNotOptimize(readBack);
  }
  niz::closeAllUnits();
  niz::platform::usePlatform(nullptr);
}
BENCHMARK(writeAndReadOneRecord);

} // namespace
