// A long check of the Fw.d texts taken straight from an integer: values
// exact to d places, sums of sequences and random doubles, each compared with
// the general editing through the 16-digit form for every d it is asked for.
//
// Usage: niz-exact-fixed-sweep [COUNT [SEED]]
//   COUNT  doubles to check (default 100000000)
//   SEED   seed of the random doubles (default 1)
// Exit status 0 when every text agreed, 1 otherwise.
#include <cstdint>
#include <cstdio>
#include <string>

#include "numbers/exact-fixed.h"
#include "numbers/fixed-text.h"
#include "support/double-samples.h"
#include "support/exact-fixed-text.h"

namespace {

std::uint64_t argumentOr(int argc, char** argv, int index, std::uint64_t fallback) {
  return argc > index ? std::stoull(argv[index]) : fallback;
}

// The sample number `index`: exact to d places, a sum of a sequence, or any
// double.
double sample(niz::testing::Random& random, std::uint64_t index, int d, double& sum) {
  switch (index % 4) {
  case 0:
  case 1:
    return niz::testing::exactToPlaces(random, d);
  case 2:
    sum = sum + 0.5;
    return sum;
  default:
    return niz::testing::mixedSample(random, index / 4);
  }
}

} // namespace

int main(int argc, char** argv) {
  const std::uint64_t count{argumentOr(argc, argv, 1, 100'000'000)};
  niz::testing::Random random{argumentOr(argc, argv, 2, 1)};
  std::uint64_t taken{0};
  std::uint64_t mismatches{0};
  double sum{-1000.0};
  for (std::uint64_t index{0}; index < count; ++index) {
    const auto d{static_cast<std::int32_t>(index % 3 == 0 ? 4 : random() % 16)};
    const double value{sample(random, index, d, sum)};
    const niz::testing::ExactFixed exact{niz::testing::measureExactFixed(value, d)};
    if (exact.length == 0) {
      continue;
    }
    ++taken;
    std::string got(static_cast<std::size_t>(exact.length), '?');
    niz::testing::spellExactFixed(exact, got.data());
    const niz::RealText general{niz::measureReal(value, d)};
    std::string expected(static_cast<std::size_t>(general.length), '?');
    niz::spellReal(general, expected.data());
    if (got != expected) {
      ++mismatches;
      std::printf("mismatch: %.17g d %d expected %s got %s\n", value, d, expected.c_str(),
                  got.c_str());
    }
  }
  std::printf("checked %llu doubles, %llu of them exact to their d places\n",
              static_cast<unsigned long long>(count), static_cast<unsigned long long>(taken));
  std::printf("against the general editing: %llu mismatches\n",
              static_cast<unsigned long long>(mismatches));
  return mismatches == 0 ? 0 : 1;
}
