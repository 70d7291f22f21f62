// A platform for benchmarks: one file held in memory, console output
// discarded, every console read given the same line, so that only the I/O
// layer's own work is measured.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "units/console-unit.h"
#include "units/io-state.h"

namespace niz::bench {

class MemoryPlatform final : public niz::platform::Platform {
public:
  niz::platform::ReadOutcome readStandardInput(std::span<char> into) override {
    const std::size_t count{std::min(into.size(), input.size())};
    std::copy_n(input.data(), count, into.data());
    return {count, false};
  }
  niz::platform::WriteOutcome write(niz::platform::Handle, std::span<const char> bytes) override {
    return {bytes.size(), false};
  }
  bool isTerminal(niz::platform::Handle) override { return false; }
  niz::platform::CreateOutcome createNew(std::string_view, niz::platform::AccessMode) override {
    file.clear();
    return {5, niz::platform::CreateRefusal::None};
  }
  niz::platform::ReadOutcome readAt(niz::platform::Handle, std::int64_t offset,
                                    std::span<char> into) override {
    const auto at{static_cast<std::size_t>(offset)};
    if (at >= file.size()) {
      return {0, false};
    }
    const std::size_t count{std::min(into.size(), file.size() - at)};
    std::copy_n(file.data() + at, count, into.data());
    return {count, false};
  }
  niz::platform::WriteOutcome writeAt(niz::platform::Handle, std::int64_t offset,
                                      std::span<const char> bytes) override {
    const auto at{static_cast<std::size_t>(offset)};
    file.resize(std::max(file.size(), at + bytes.size()));
    std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
    return {bytes.size(), false};
  }
  niz::platform::CloseOutcome close(niz::platform::Handle) override {
    return niz::platform::CloseOutcome::Closed;
  }
  void removeFile(std::string_view) override {}
  void onIntegerDivideByZero(void (*)()) override {}
  [[noreturn]] void exitProcess(int) override { std::abort(); }

  std::string input{}; // what every read of standard input gets

private:
  std::string file{};
};

// A fresh run on the memory platform, its console units made, for one
// benchmark; the platform is given back at its end.
struct MemoryRun {
  MemoryPlatform memory{};

  MemoryRun() {
    niz::platform::usePlatform(&memory);
    niz::resetIoState();
    niz::createConsoleUnits(false, false);
  }
  ~MemoryRun() { niz::platform::usePlatform(nullptr); }
  MemoryRun(const MemoryRun&) = delete;
  MemoryRun& operator=(const MemoryRun&) = delete;
};

} // namespace niz::bench
