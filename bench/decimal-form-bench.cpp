// Timing of the two ways to the 16-digit decimal form, side by side.
#include "format/decimal-form.h"

#include <benchmark/benchmark.h>

namespace {

// Both benchmarks run the same six values in the same order, one pass per iteration, so their
// times compare directly as long as they share this array. The values mix signs, magnitudes from
// 0.00015 to nearly 1e10, and a fraction that does not terminate.
constexpr double listingValues[] = {1.5, -0.25, 1234.56789, 0.00015, 9999999999.99995, 1.0 / 3.0};

void decimalFormByIntegersOfListingValues(benchmark::State& state) {
  for (auto _ : state) {
    for (const double value : listingValues) {
      benchmark::DoNotOptimize(niz::decimalFormByIntegers(value));
    }
  }
}
BENCHMARK(decimalFormByIntegersOfListingValues);

void decimalFormByLibraryOfListingValues(benchmark::State& state) {
  for (auto _ : state) {
    for (const double value : listingValues) {
      benchmark::DoNotOptimize(niz::decimalFormByLibrary(value));
    }
  }
}
BENCHMARK(decimalFormByLibraryOfListingValues);

} // namespace
