// Run-time error reports on standard error, made at most once per run.
#pragma once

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

// True from the moment a report starts.
bool reportMade();

// Forgets that a report was made (a fresh run, for tests).
void resetErrorReports();

} // namespace niz
