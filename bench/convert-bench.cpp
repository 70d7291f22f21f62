// Timing of the number conversions on typical typed answers.
#include "io/convert-integer.h"
#include "io/convert-real.h"

#include <benchmark/benchmark.h>

#include <string_view>

namespace {

constexpr std::string_view integerAnswers[] = {"5", "-42", "2147483647", "16#FF"};
constexpr std::string_view realAnswers[] = {"1.5", "-42", "0.015", "1.5-2", "123456.789012345678"};

void convertIntegerAnswers(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string_view text : integerAnswers) {
      benchmark::DoNotOptimize(niz::convertInteger(text));
    }
  }
}
BENCHMARK(convertIntegerAnswers);

void convertRealAnswers(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string_view text : realAnswers) {
      benchmark::DoNotOptimize(niz::convertReal(text, 0));
    }
  }
}
BENCHMARK(convertRealAnswers);

} // namespace
