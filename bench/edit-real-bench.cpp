// Timing of the 16-digit decimal form and of real editing under F15.4, on
// values like the listing's.
#include "numbers/decimal-form.h"
#include "transfer/field-editor.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <random>

namespace {

constexpr double listingValues[] = {1.5, -0.25, 1234.56789, 0.00015, 9999999999.99995, 1.0 / 3.0};
constexpr niz::FieldFit f15_4{niz::fieldFit(niz::EditKind::EditF, 15, 4)};

// The F15.4 field of `value`, as the field editor writes it.
std::array<char, 15> editF15_4(double value) {
  std::array<char, 15> field;
  field.fill(' ');
  benchmark::DoNotOptimize(niz::editRealField(field.data() + field.size(), 15, 4, f15_4, value));
  return field;
}

constexpr std::size_t manyValues{1024};

// The elements of the sequence b = 0.5, k = -1000.
std::array<double, manyValues> sequenceValues() {
  std::array<double, manyValues> values{};
  double element{-1000.0};
  for (double& value : values) {
    element += 0.5;
    value = element;
  }
  return values;
}

// Random values from 1e-4 to 1e10 with all 53 bits of significand used.
std::array<double, manyValues> randomValues() {
  std::array<double, manyValues> values{};
  std::mt19937_64 random{42};
  std::uniform_real_distribution<double> exponent{-4.0, 10.0};
  for (double& value : values) {
    value = std::pow(10.0, exponent(random));
  }
  return values;
}

// Runs `convert` on each of the listing's values.
template <typename Convert> void eachListingValue(benchmark::State& state, Convert convert) {
  for (auto _ : state) {
    for (const double value : listingValues) {
      benchmark::DoNotOptimize(convert(value));
    }
  }
}

void editListingValues(benchmark::State& state) { eachListingValue(state, editF15_4); }
BENCHMARK(editListingValues);

void editSequenceValues(benchmark::State& state) {
  const std::array<double, manyValues> values{sequenceValues()};
  for (auto _ : state) {
    for (const double value : values) {
      benchmark::DoNotOptimize(editF15_4(value));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(manyValues));
}
BENCHMARK(editSequenceValues);

void decimalFormOfListingValues(benchmark::State& state) {
  eachListingValue(state, niz::decimalForm);
}
BENCHMARK(decimalFormOfListingValues);

// The two ways to the decimal form, side by side.
void decimalFormByIntegersOfListingValues(benchmark::State& state) {
  eachListingValue(state, niz::decimalFormByIntegers);
}
BENCHMARK(decimalFormByIntegersOfListingValues);

void decimalFormByLibraryOfListingValues(benchmark::State& state) {
  eachListingValue(state, niz::decimalFormByLibrary);
}
BENCHMARK(decimalFormByLibraryOfListingValues);

void decimalFormOfRandomValues(benchmark::State& state) {
  const std::array<double, manyValues> values{randomValues()};
  for (auto _ : state) {
    for (const double value : values) {
      benchmark::DoNotOptimize(niz::decimalForm(value));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(manyValues));
}
BENCHMARK(decimalFormOfRandomValues);

} // namespace
