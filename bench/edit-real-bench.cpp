// Timing of real editing under F15.4 on values like the listing's.
#include "format/decimal-form.h"
#include "format/formatted-output.h"

#include <benchmark/benchmark.h>

namespace {

constexpr double listingValues[] = {1.5, -0.25, 1234.56789, 0.00015, 9999999999.99995, 1.0 / 3.0};
constexpr niz::EditItem f15_4{niz::editF(15, 4)};

void editListingValues(benchmark::State& state) {
  for (auto _ : state) {
    for (const double value : listingValues) {
      benchmark::DoNotOptimize(niz::editReal(value, f15_4));
    }
  }
}
BENCHMARK(editListingValues);

void decimalFormOfListingValues(benchmark::State& state) {
  for (auto _ : state) {
    for (const double value : listingValues) {
      benchmark::DoNotOptimize(niz::decimalForm(value));
    }
  }
}
BENCHMARK(decimalFormOfListingValues);

} // namespace
