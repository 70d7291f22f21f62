// Timing of one free-form answer line read from redirected standard input.
#include "memory-platform.h"
#include "platform/platform.h"
#include "statement/statement.h"
#include "units/console-unit.h"
#include "units/io-state.h"

#include <benchmark/benchmark.h>

namespace {

// Each iteration is one read statement that fills b and k from the same line, which the memory
// platform hands out afresh every time. The platform is installed before the console units are
// made, and the set-up stays outside the timed loop.
void freeFormAnswerLine(benchmark::State& state) {
  niz::bench::MemoryPlatform memory{};
  memory.input = "0.5 -1000\n";
  niz::platform::usePlatform(&memory);
  niz::resetIoState();
  niz::createConsoleUnits(false, false);
  double b{0.0};
  double k{0.0};
  for (auto _ : state) {
    niz::beginRead(niz::console, niz::freeForm, niz::noRecord, {niz::into(b), niz::into(k)},
                   niz::ItemBatchEnd::EndOfStatement);
    benchmark::DoNotOptimize(b);
    benchmark::DoNotOptimize(k);
  }
  // Uninstalled before `memory` is destroyed, so no pointer to a dead object stays behind for the
  // next benchmark.
  niz::platform::usePlatform(nullptr);
}
BENCHMARK(freeFormAnswerLine);

} // namespace
