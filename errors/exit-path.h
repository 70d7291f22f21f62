// The common exit path: the registered exit steps, then the system exit.
#pragma once

namespace niz {

using ExitStep = void (*)();

// Registers a step to run at the full exit; steps run in reverse order of
// registration.
void registerExitStep(ExitStep step);

// Runs the exit steps that have not run yet, then ends the process with
// `status`. Safe to re-enter from a failing exit step.
[[noreturn]] void exitProgram(int status);

// Forgets every registered step (a fresh run, for tests).
void resetExitPath();

} // namespace niz
