// The one hand-off for every failure of a statement.
#pragma once

#include "errors/error-report.h"

namespace niz {

// Reports `id` against the statement in progress and ends the run with exit
// status 1. Returns only when a report was already made this run, in which
// case the failing step goes on.
void raiseError(ErrorId id);

// Raises `id` unless it is ErrorId::None.
inline void raiseIfFailed(ErrorId id) {
  if (id != ErrorId::None) {
    raiseError(id);
  }
}

} // namespace niz
