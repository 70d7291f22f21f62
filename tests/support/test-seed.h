// The seed of a test's random choices: printed, and taken from NIZ_TEST_SEED
// when that is set, so that a failure seen once can be replayed.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

namespace niz::testing {

inline std::uint32_t testSeed() {
  const char* given{std::getenv("NIZ_TEST_SEED")};
  const std::uint32_t seed{given != nullptr
                               ? static_cast<std::uint32_t>(std::strtoul(given, nullptr, 10))
                               : std::random_device{}()};
  std::cout << "[          ] seed " << seed << " (replay with NIZ_TEST_SEED=" << seed << ")\n";
  return seed;
}

} // namespace niz::testing
