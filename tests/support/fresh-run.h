// The base fixture of the tests that drive the I/O layer: a fresh run on the
// fake platform, and the one way to catch the run's end.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "support/fake-platform.h"

namespace niz::testing {

class FreshRun : public ::testing::Test {
protected:
  FakePlatform fake;

  // Every process-wide object as before start-up, the fake in use.
  void SetUp() override;
  // Gives back what the run left open and puts the operating system back.
  void TearDown() override;

  // Starts over with a new fake, for the next case of a table.
  void restart();
  // Start-up as the program makes it, for the fake's terminals: the console
  // units, and the closing of all units as the exit step.
  void startConsole();
  // restart(), then start-up with standard input and output terminals or not.
  void startRun(bool inputTerminal, bool outputTerminal);

  // Runs `step`; the exit status when it ended the run, nothing when it returned.
  template <typename Step> static std::optional<int> exitOf(Step step) {
    try {
      step();
    } catch (const ProgramExit& exit) {
      return exit.status;
    }
    return std::nullopt;
  }
};

} // namespace niz::testing
