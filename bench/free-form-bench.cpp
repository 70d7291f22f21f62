// Timing of one free-form answer line read from redirected standard input.
#include "memory-platform.h"
#include "platform/platform.h"
#include "statement/statement.h"
#include "units/console-unit.h"
#include "units/io-state.h"

#include <benchmark/benchmark.h>

namespace {

void freeFormAnswerLine(benchmark::State& state) {
  niz::bench::MemoryRun run{};
  run.memory.input = "0.5 -1000\n";
  double b{0.0};
  double k{0.0};
  for (auto _ : state) {
    niz::beginRead(niz::console, niz::freeForm, niz::noRecord, {niz::into(b), niz::into(k)},
                   niz::ItemBatchEnd::EndOfStatement);
    benchmark::DoNotOptimize(b);
    benchmark::DoNotOptimize(k);
  }
}
BENCHMARK(freeFormAnswerLine);

} // namespace
