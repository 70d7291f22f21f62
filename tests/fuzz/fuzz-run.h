// What the fuzz targets share: one run of the I/O layer on the fake platform,
// whose process end comes back as an exit status, and the checks of what
// must always hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/fake-platform.h"

namespace niz::fuzz {

// The bytes libFuzzer hands over, as text.
inline std::string_view textOf(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A fresh run: every process-wide object reset, the fake platform in use
// with both standard streams redirected, start-up made.
class FuzzRun {
public:
  FuzzRun();
  ~FuzzRun();
  FuzzRun(const FuzzRun&) = delete;
  FuzzRun& operator=(const FuzzRun&) = delete;

  // Runs `step`; the exit status it ended the run with, or -1 when it returned.
  template <typename Step> int statusOf(Step step) {
    try {
      step();
    } catch (const testing::ProgramExit& exit) {
      return exit.status;
    }
    return -1;
  }

  testing::FakePlatform fake; // the platform of the run
};

// Stops the fuzzer with `what` when `holds` is false; libFuzzer then keeps
// the input that broke it.
void require(bool holds, std::string_view what);

// True when `text` is exactly one report of the run-time error layout for
// `statementAndUnit` (e.g. "READ(nizovi)"), with a code and text of the
// message table.
bool isReport(std::string_view text, std::string_view statementAndUnit);

} // namespace niz::fuzz
