// Handing a failed statement over to the error report.
#include "units/error-handoff.h"

#include <string_view>

#include "errors/error-report.h"
#include "units/io-state.h"

namespace niz {
namespace {

std::string_view statementName(StatementKind kind) {
  switch (kind) {
  case StatementKind::Open:
    return ": OPEN(";
  case StatementKind::Close:
    return ": CLOSE(";
  case StatementKind::Write:
    return ": WRITE(";
  case StatementKind::Read:
    break;
  }
  return ": READ(";
}

} // namespace

void raiseError(ErrorId id) {
  IoStatement& statement{ioState().statement};
  Unit* unit{statement.unit};
  if (unit != nullptr && !reportMade()) {
    unit->steps->fail(statement);
  }
  std::string_view name{unit != nullptr ? nameOf(*unit) : std::string_view{}};
  if (statement.kind == StatementKind::Open) {
    name = statement.openName;
  }
  statement.awaitingContinuation = false;
  reportError(id, statementName(statement.kind), name);
}

} // namespace niz
