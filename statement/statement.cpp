// The statement cycle: begin on a unit, transfer batches of items, end; and
// the closing of units.
#include "statement/statement.h"

#include "errors/error-report.h"
#include "statement/statement-steps.h"
#include "transfer/format-walk.h"
#include "transfer/formatted-input.h"
#include "transfer/formatted-output.h"
#include "transfer/free-form-reader.h"
#include "transfer/free-form-writer.h"
#include "units/error-handoff.h"
#include "units/held-output.h"
#include "units/record-buffer.h"

namespace niz {
namespace {

// The statement started and its unit found, before the unit's begin step;
// nullptr when the number is not connected and the failure was not the
// run's first.
IoStatement* startOnUnit(StatementKind kind, UnitNumber number, Format format,
                         RecordNumber record) {
  IoStatement& statement{ioState().statement};
  startStatement(statement, kind, format.list, record);
  statement.unit = connectedUnit(number, kind);
  if (statement.unit == nullptr) {
    // The program never names a unit it has not connected; a caller that
    // does gets a report rather than a write into nowhere.
    raiseError(kind == StatementKind::Read ? ErrorId::FileNotOpenForReading
                                           : ErrorId::FileReadOnly);
    return nullptr;
  }
  return &statement;
}

void endStatement(IoStatement& statement) {
  statement.awaitingContinuation = false;
  if (statement.format != nullptr) {
    finishFormat(statement);
  } else if (statement.kind == StatementKind::Read) {
    finishFreeFormRead(statement); // ends its record itself, when still needed
    return;
  }
  endRecord(statement);
}

void transferItems(IoStatement& statement, ItemBatch items, ItemBatchEnd end) {
  const bool formatted{statement.format != nullptr};
  if (statement.kind == StatementKind::Write) {
    if (formatted) {
      writeFormattedItems(statement, items);
    } else {
      writeFreeFormItems(statement, items);
    }
  } else if (formatted) {
    readFormattedItems(statement, items);
  } else {
    readFreeFormItems(statement, items);
  }
  if (end == ItemBatchEnd::EndOfStatement) {
    endStatement(statement);
  } else {
    statement.awaitingContinuation = true;
  }
}

// Closes `unit`, connected to `number`, without touching the statement's kind.
void closeConnection(UnitNumber number, Unit& unit, Disposition disposition) {
  IoStatement& statement{ioState().statement};
  statement.unit = &unit; // a failing write-out names this unit
  unit.steps->close(statement, disposition);
  releaseSlots(number);
}

} // namespace

void beginWrite(UnitNumber number, Format format, RecordNumber record,
                std::initializer_list<Item> items, ItemBatchEnd end) {
  IoStatement* const statement{startOnUnit(StatementKind::Write, number, format, record)};
  if (statement == nullptr) {
    return;
  }
  writeByItems(*statement, {items.begin(), items.size()}, end);
}

IoStatement* startWrite(UnitNumber number, const FormatList& format) {
  return startOnUnit(StatementKind::Write, number, format, noRecord);
}

void writeByItems(IoStatement& statement, ItemBatch values, ItemBatchEnd end) {
  statement.unit->steps->begin(statement);
  if (statement.format == nullptr) {
    startFreeFormWrite(statement);
  }
  transferItems(statement, values, end);
}

void beginRead(UnitNumber number, Format format, RecordNumber record,
               std::initializer_list<Item> items, ItemBatchEnd end) {
  IoStatement* const statement{startOnUnit(StatementKind::Read, number, format, record)};
  if (statement == nullptr) {
    return;
  }
  statement->unit->steps->begin(*statement);
  if (format.list == nullptr) {
    startFreeFormRead(*statement);
  }
  transferItems(*statement, {items.begin(), items.size()}, end);
}

void continueRead(std::initializer_list<Item> items, ItemBatchEnd end) {
  IoStatement& statement{ioState().statement};
  if (!statement.awaitingContinuation || statement.kind != StatementKind::Read) {
    internalError("continued read with no read waiting");
    return;
  }
  statement.awaitingContinuation = false;
  transferItems(statement, {items.begin(), items.size()}, end);
}

void closeUnit(UnitNumber number, Disposition disposition) {
  IoStatement& statement{ioState().statement};
  statement.kind = StatementKind::Close;
  Unit* unit{connectedUnit(number, StatementKind::Close)};
  statement.unit = unit;
  if (unit == nullptr) {
    return; // not connected: nothing to do
  }
  closeConnection(number, *unit, disposition);
}

void closeAllUnits() {
  IoState& state{ioState()};
  for (std::size_t slot{1}; slot < state.table.slots.size(); ++slot) {
    const UnitSlot connection{state.table.slots[slot]};
    if (connection.unit != nullptr) {
      closeConnection(connection.number, *connection.unit, Disposition::None);
    }
  }
  if (state.consoleUnit == nullptr) {
    return; // no console was ever created
  }
  // subtle: the kind of the program's last statement picks the console's
  // side, so nothing here may change it before this lookup.
  Unit* side{connectedUnit(console, state.statement.kind)};
  if (side != nullptr) {
    closeConnection(console, *side, Disposition::None);
  }
  writeOutHeldBefore(HeldOutputEvent::Exit);
}

} // namespace niz
