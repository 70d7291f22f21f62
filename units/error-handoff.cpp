// Handing a failed statement over to the error report.
#include "units/error-handoff.h"

#include <cstddef>
#include <string_view>

namespace niz {
namespace {

// By StatementKind, in its order.
constexpr std::string_view statementNames[]{": READ(", ": WRITE(", ": OPEN(", ": CLOSE("};

// Every unit the failure touches drops what it would still put out, then
// the report names the failing statement.
void handOff(Unit* failing, StatementKind kind, std::string_view name, ErrorId id) {
  IoStatement& statement{ioState().statement};
  if (!reportMade()) {
    if (statement.unit != nullptr) {
      statement.unit->steps->fail(*statement.unit);
    }
    if (failing != nullptr && failing != statement.unit) {
      failing->steps->fail(*failing);
    }
  }
  statement.awaitingContinuation = false;
  reportError(id, statementNames[static_cast<std::size_t>(kind)], name);
}

} // namespace

void raiseError(ErrorId id) {
  const IoStatement& statement{ioState().statement};
  Unit* const unit{statement.unit};
  std::string_view name{unit != nullptr ? nameOf(*unit) : std::string_view{}};
  if (statement.kind == StatementKind::Open) {
    name = statement.openName;
  }
  handOff(unit, statement.kind, name, id);
}

void raiseErrorOn(Unit& unit, StatementKind kind, ErrorId id) {
  handOff(&unit, kind, nameOf(unit), id);
}

} // namespace niz
