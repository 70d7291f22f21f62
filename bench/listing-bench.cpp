// Timing of the dialogue's hot path: one listing line edited under
// (8X,'i=',I5,9X,'d=',F15.4) and written to the console.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <tuple>

#include "app/program-formats.h"
#include "memory-platform.h"
#include "statement/repeated-write.h"
#include "statement/statement.h"
#include "transfer/template-write.h"
#include "units/console-unit.h"
#include "units/io-state.h"

namespace {

void listingLine(benchmark::State& state) {
  const niz::bench::MemoryRun run{};
  std::int32_t index{1};
  double element{0.0};
  for (auto _ : state) {
    niz::beginWrite(niz::console, niz::ListingFormat, niz::noRecord,
                    {niz::item(index), niz::item(element)}, niz::ItemBatchEnd::EndOfStatement);
    index = index % 99999 + 1; // stays within the I5 field
    element += 0.25;
  }
}
BENCHMARK(listingLine);

// The same lines from the program's loop, as one write repeated.
void repeatedListingLine(benchmark::State& state) {
  const niz::bench::MemoryRun run{};
  niz::RepeatedWrite<niz::ListingFormat, std::int32_t, double> listing{niz::console};
  std::int32_t index{1};
  double element{0.0};
  for (auto _ : state) {
    listing.writeEach(1, [&] { return std::tuple{index, element}; });
    index = index % 99999 + 1;
    element += 0.25;
  }
}
BENCHMARK(repeatedListingLine);

// The same lines as the program's loop writes them: batches of one repeated
// write, a thousand lines an iteration (items: lines).
void batchedListingLine(benchmark::State& state) {
  const niz::bench::MemoryRun run{};
  niz::RepeatedWrite<niz::ListingFormat, std::int32_t, double> listing{niz::console};
  constexpr std::int64_t linesPerBatch{1000};
  std::int32_t index{1};
  double element{0.0};
  for (auto _ : state) {
    listing.writeEach(linesPerBatch, [&] {
      index = index % 99999 + 1;
      element += 0.25;
      return std::tuple{index, element};
    });
  }
  state.SetItemsProcessed(state.iterations() * linesPerBatch);
}
BENCHMARK(batchedListingLine);

} // namespace

namespace {

// The listing line's record alone, from its template: the share of a line
// that is editing rather than statement and unit.
void listingRecordFromTemplate(benchmark::State& state) {
  std::array<char, niz::templateColumns> record{};
  std::int32_t index{1};
  double element{0.0};
  for (auto _ : state) {
    niz::fillTemplateRecordWith<niz::listingLayout>(record, index, element);
    benchmark::DoNotOptimize(record);
    index = index % 99999 + 1;
    element += 0.25;
  }
}
BENCHMARK(listingRecordFromTemplate);

} // namespace
