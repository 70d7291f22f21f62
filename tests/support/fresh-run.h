// A test fixture for one run of the I/O layer on the fake platform.
#pragma once

#include <gtest/gtest.h>

#include "support/fake-platform.h"

namespace niz::testing {

class FreshRun : public ::testing::Test {
protected:
  FakePlatform fake;

  void SetUp() override;
  void TearDown() override;

  // Starts over with a new fake, for the next case of a table.
  void restart();
  // Creates the console units as start-up would for the fake's terminals.
  void startConsole();
  // Runs `step` and returns the exit status it ended with, or -1 when it
  // returned.
  template <typename Step> int exitStatusOf(Step step) {
    try {
      step();
    } catch (const ProgramExit& exit) {
      return exit.status;
    }
    return -1;
  }
};

} // namespace niz::testing
