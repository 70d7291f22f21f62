// Fuzz target: convertReal against strtod on the decimal forms of doubles
// made from the input's bits and on the decimals next to their ties.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz-run.h"
#include "support/real-reference.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::uint64_t exponentMask{0x7FF0000000000000U};
  for (std::size_t at{0}; at + sizeof(std::uint64_t) <= size; at += sizeof(std::uint64_t)) {
    std::uint64_t bits{};
    std::memcpy(&bits, data + at, sizeof bits);
    if ((bits & exponentMask) == exponentMask) {
      bits &= ~exponentMask; // infinities and NaNs become subnormals
    }
    for (const std::string& text : niz::testing::differentialTexts(std::bit_cast<double>(bits))) {
      const std::string difference{niz::testing::disagreement(text)};
      niz::fuzz::require(difference.empty(), difference);
    }
  }
  return 0;
}
