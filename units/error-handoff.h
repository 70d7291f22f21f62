// The one hand-off for every failure of a statement.
#pragma once

#include "errors/error-report.h"
#include "units/io-state.h"

namespace niz {

// Reports `id` against the statement in progress and ends the run with exit
// status 1. Returns only when a report was already made this run, in which
// case the failing step goes on.
void raiseError(ErrorId id);

// Reports `id` as the failure of a `kind` statement on `unit`, whatever
// statement is in progress (a write-out of output held for `unit` failed
// during it); the statement in progress puts out nothing more either.
// Returns as raiseError does.
void raiseErrorOn(Unit& unit, StatementKind kind, ErrorId id);

inline void raiseIfFailed(ErrorId id) {
  if (id != ErrorId::None) {
    raiseError(id);
  }
}

} // namespace niz
