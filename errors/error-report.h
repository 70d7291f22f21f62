// Run-time error reports on standard error, made at most once per run.
#pragma once

#include <cstdint>
#include <string_view>

#include "errors/error-messages.h"

namespace niz {

// Reports a failed statement and ends the run with exit status 1:
//   CR LF "run-time error F6nnn" statementName unitName ")" CR LF "- " text CR LF
// `statementName` is ": READ(" and the like. When a report has already been
// made this run, returns at once and the failing step goes on.
void reportError(ErrorId id, std::string_view statementName, std::string_view unitName);

// Reports floating-point exception `exception` (4: overflow) and ends the run
// with exit status 128 + exception; returns only when a report was made before.
void reportMathError(int exception);

// Machine conditions reported with an R code; none of them follows from the
// program's answers.
enum class StartUpError : std::uint8_t {
  StackOverflow,          // R6000: no room for the data and the stack
  FloatingPointNotLoaded, // R6002: the floating-point support cannot start
  IntegerDivideByZero,    // R6003: an integer division by zero trapped
  NoSpaceForEnvironment,  // R6009: no memory for the environment's copy
};

// Reports `error` and ends the run with exit status 255: an integer division
// by zero through the full exit (units closed), the others at once. Returns
// only when a report was made before.
void reportStartUpError(StartUpError error);

// True from the moment a report starts.
bool reportMade();

// Forgets that a report was made (a fresh run, for tests).
void resetErrorReports();

} // namespace niz
