// Run-time error reports on standard error, made at most once per run.
#pragma once

#include <cstdint>
#include <string_view>

#include "errors/error-messages.h"

namespace niz {

// Reports a failed statement and ends the run with exit status 1:
//   CR LF "run-time error F6nnn" statementName unitName ")" CR LF "- " text CR LF
// `statementName` is ": READ(" and the like. When a report has already been
// made this run, returns at once and the failing step goes on. A number
// without a message is the program's own fault (internalError).
void reportError(ErrorId id, std::string_view statementName, std::string_view unitName);

// The floating-point exceptions the arithmetic traps; the number is the one
// shown after M61 and added to 128 for the exit status.
enum class MathException : std::uint8_t {
  Overflow = 4, // a result beyond the largest double
};

// Reports `exception` and ends the run with exit status 128 + its number;
// returns only when a report was made before.
void reportMathError(MathException exception);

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

// The program itself broke one of its contracts (`what` says which): reports
//   CR LF "internal error: " what CR LF
// and ends the run through the full exit with status 255, like a machine
// condition, since no answer of the user leads there. Returns only when a
// report was made before.
void internalError(std::string_view what);

// True from the moment a report starts.
bool reportMade();

// Forgets that a report was made (a fresh run, for tests).
void resetErrorReports();

} // namespace niz
