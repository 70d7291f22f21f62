// A long check of the 16-digit decimal form: random doubles over the whole
// range, at and next to ties of the 16th digit, each compared with the
// library conversion and with the C library's "%.15e".
//
// Usage: niz-decimal-sweep [COUNT [SEED [PRINTF_EVERY]]]
//   COUNT         doubles to check (default 100000000)
//   SEED          seed of the random doubles (default 1)
//   PRINTF_EVERY  compare every this many with "%.15e" too (default 1)
// Exit status 0 when every double agreed, 1 otherwise.
#include "numbers/decimal-form.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "support/double-samples.h"

namespace {

std::uint64_t argumentOr(int argc, char** argv, int index, std::uint64_t fallback) {
  return argc > index ? std::stoull(argv[index]) : fallback;
}

bool sameForm(const niz::DecimalForm& left, const niz::DecimalForm& right) {
  return niz::testing::formText(left) == niz::testing::formText(right);
}

struct Tally {
  std::uint64_t checked;           // doubles drawn and compared with the library
  std::uint64_t byIntegers;        // of them, taken by the integer method
  std::uint64_t withPrintf;        // compared with "%.15e" too
  std::uint64_t libraryMismatches; // different from the library conversion
  std::uint64_t printfMismatches;  // different from "%.15e"
};

void report(const char* against, double value, const std::string& expected,
            const std::string& got) {
  std::printf("mismatch against %s: %.17g expected %s got %s\n", against, value, expected.c_str(),
              got.c_str());
}

} // namespace

int main(int argc, char** argv) {
  const std::uint64_t count{argumentOr(argc, argv, 1, 100'000'000)};
  niz::testing::Random random{argumentOr(argc, argv, 2, 1)};
  const std::uint64_t printfEvery{argumentOr(argc, argv, 3, 1)};
  Tally tally{};
  for (std::uint64_t index{0}; index < count; ++index) {
    const double value{niz::testing::mixedSample(random, index)};
    const niz::DecimalForm library{niz::decimalFormByLibrary(value)};
    const niz::DecimalForm form{niz::decimalForm(value)};
    const std::optional<niz::DecimalForm> fast{niz::decimalFormByIntegers(value)};
    ++tally.checked;
    if (fast) {
      ++tally.byIntegers;
    }
    if (!sameForm(form, library) || (fast && !sameForm(*fast, library))) {
      ++tally.libraryMismatches;
      report("the library", value, niz::testing::formText(library),
             niz::testing::formText(fast ? *fast : form));
    }
    if (printfEvery != 0 && index % printfEvery == 0 && value != 0.0) {
      ++tally.withPrintf;
      const std::string expected{niz::testing::printfFormText(value)};
      if (niz::testing::formText(form) != expected) {
        ++tally.printfMismatches;
        report("printf", value, expected, niz::testing::formText(form));
      }
    }
  }
  std::printf("checked %llu doubles, %llu of them by the integer method\n",
              static_cast<unsigned long long>(tally.checked),
              static_cast<unsigned long long>(tally.byIntegers));
  std::printf("against the library conversion: %llu mismatches\n",
              static_cast<unsigned long long>(tally.libraryMismatches));
  std::printf("against %%.15e: %llu compared, %llu mismatches\n",
              static_cast<unsigned long long>(tally.withPrintf),
              static_cast<unsigned long long>(tally.printfMismatches));
  return tally.libraryMismatches == 0 && tally.printfMismatches == 0 ? 0 : 1;
}
