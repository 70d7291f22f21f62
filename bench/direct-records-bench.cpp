// Timing of one direct record written, read back by number, and both, over a
// file held in memory so that only the record handling is measured.
#include "app/program-formats.h"
#include "memory-platform.h"
#include "platform/platform.h"
#include "statement/open-unit.h"
#include "statement/statement.h"
#include "transfer/format-list.h"
#include "units/console-unit.h"
#include "units/io-state.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

namespace {

constexpr double element{1234.5678};

// The memory platform with unit 60 open on "nizovi", for one benchmark.
struct OpenRecordFile {
  niz::bench::MemoryRun run{};

  OpenRecordFile() {
    niz::openUnit(60, "nizovi",
                  {.access = niz::Access::Direct,
                   .form = niz::Form::Formatted,
                   .recl = 80,
                   .status = niz::Status::New});
  }
  ~OpenRecordFile() { niz::closeAllUnits(); }
  OpenRecordFile(const OpenRecordFile&) = delete;
  OpenRecordFile& operator=(const OpenRecordFile&) = delete;
};

void writeRecord() {
  niz::beginWrite(60, niz::RecordFormat, 1, {niz::item(7), niz::item(element)},
                  niz::ItemBatchEnd::EndOfStatement);
}

// Record 1 read back as the file branch reads it: labels and index, then
// the element in a continued batch.
double readRecord() {
  std::array<char, 2> labelI{};
  std::array<char, 2> labelD{};
  std::int32_t index{0};
  double readBack{0.0};
  niz::beginRead(60, niz::ReadBackFormat, 1,
                 {niz::into(labelI), niz::into(index), niz::into(labelD)},
                 niz::ItemBatchEnd::MoreItemsFollow);
  niz::continueRead({niz::into(readBack)}, niz::ItemBatchEnd::EndOfStatement);
  return readBack;
}

void writeOneRecord(benchmark::State& state) {
  const OpenRecordFile file{};
  for (auto _ : state) {
    writeRecord();
  }
}
BENCHMARK(writeOneRecord);

void readBackOneRecord(benchmark::State& state) {
  const OpenRecordFile file{};
  writeRecord();
  for (auto _ : state) {
    benchmark::DoNotOptimize(readRecord());
  }
}
BENCHMARK(readBackOneRecord);

void writeAndReadOneRecord(benchmark::State& state) {
  const OpenRecordFile file{};
  for (auto _ : state) {
    writeRecord();
    benchmark::DoNotOptimize(readRecord());
  }
}
BENCHMARK(writeAndReadOneRecord);

} // namespace
