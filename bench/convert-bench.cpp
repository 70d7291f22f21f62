// Timing of the number conversions on typical typed answers.
#include "numbers/convert-integer.h"
#include "numbers/convert-real.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string_view>

namespace {

// Each benchmark converts its whole array once per iteration, so a reported time covers the batch,
// four integers or five real answers, and not a single conversion. DoNotOptimize keeps the
// compiler from dropping results that nothing else uses.
constexpr std::string_view integerAnswers[] = {"5", "-42", "2147483647", "16#FF"};
constexpr std::string_view realAnswers[] = {"1.5", "-42", "0.015", "1.5-2", "123456.789012345678"};

// Converts every one of `texts` in each iteration.
template <std::size_t Count>
void convertIntegers(benchmark::State& state, const std::string_view (&texts)[Count]) {
  for (auto _ : state) {
    for (const std::string_view text : texts) {
      benchmark::DoNotOptimize(niz::convertInteger(text));
    }
  }
}

void convertIntegerAnswers(benchmark::State& state) { convertIntegers(state, integerAnswers); }
BENCHMARK(convertIntegerAnswers);

// I5 fields of records read back, as the field rules keep them.
constexpr std::string_view integerFields[] = {"1", "-12", "999", "9999", "-9999"};

void convertIntegerFields(benchmark::State& state) { convertIntegers(state, integerFields); }
BENCHMARK(convertIntegerFields);

// F15.4 fields of records read back, as the field rules keep them.
constexpr std::string_view realFields[] = {"1234.5678", "-990.5000", ".5000", "9999999999.9999"};

void convertRealFields(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string_view text : realFields) {
      // The 4 is the d of F15.4; the typed answers below pass 0 instead.
      benchmark::DoNotOptimize(niz::convertReal(text, 4));
    }
  }
}
BENCHMARK(convertRealFields);

void convertRealAnswers(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string_view text : realAnswers) {
      // Adding a text to the array lengthens every iteration, so times from before and after are
      // not comparable.
      benchmark::DoNotOptimize(niz::convertReal(text, 0));
    }
  }
}
BENCHMARK(convertRealAnswers);

} // namespace
