// The statement cycle: begin on a unit, transfer batches of items, end; and
// the closing of units.
#include "statement/statement.h"

#include "errors/error-report.h"
#include "transfer/format-walk.h"
#include "transfer/formatted-input.h"
#include "transfer/formatted-output.h"
#include "transfer/free-form-reader.h"
#include "transfer/free-form-writer.h"
#include "transfer/record-template.h"
#include "units/error-handoff.h"
#include "units/held-output.h"
#include "units/record-buffer.h"

namespace niz {
namespace {

// The statement's state at its beginning, before its unit is looked up.
IoStatement& startStatement(StatementKind kind, const FormatList* format, RecordNumber record) {
  IoState& state{ioState()};
  ++state.statementsBegun;
  IoStatement& statement{state.statement};
  statement.kind = kind;
  statement.recordNumber = record;
  statement.format = format;
  statement.awaitingContinuation = false;
  statement.recordLength = 0;
  statement.pendingBlanks = 0;
  statement.formatPosition = 0;
  return statement;
}

// The common beginning, before the unit's own begin step; returns the
// statement, or nullptr when the number is not connected and the failure
// was not the run's first.
IoStatement* openStatement(StatementKind kind, UnitNumber number, Format format,
                           RecordNumber record) {
  IoStatement& statement{startStatement(kind, format.list, record)};
  Unit* unit{findUnit(number)};
  if (unit == nullptr) {
    // The program never names a unit it has not connected; a caller that
    // does gets a report rather than a write into nowhere.
    raiseError(kind == StatementKind::Read ? ErrorId::FileNotOpenForReading
                                           : ErrorId::FileReadOnly);
    return nullptr;
  }
  return &statement;
}

// The common beginning and the unit's begin step.
IoStatement* beginStatement(StatementKind kind, UnitNumber number, Format format,
                            RecordNumber record) {
  IoStatement* const statement{openStatement(kind, number, format, record)};
  if (statement != nullptr) {
    statement->unit->steps->begin(*statement);
  }
  return statement;
}

void endStatement(IoStatement& statement) {
  statement.awaitingContinuation = false;
  if (statement.format != nullptr) {
    finishFormat(statement);
    endRecord(statement);
    return;
  }
  if (statement.kind == StatementKind::Read) {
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

// A whole record from its template, placed where the unit has room for it
// in its output, so that nothing is copied; the list has nothing left to
// carry out, so the record ends at once. Needs no begin step: nothing of
// the unit's buffer is used. False, with nothing done, when the unit has no
// such room or the template cannot place the values.
bool writeWholeRecordInOutput(IoStatement& statement, const RecordTemplate& layout,
                              ItemBatch values) {
  const UnitSteps& steps{*statement.unit->steps};
  if (steps.wholeRecordRoom == nullptr || layout.length <= 1 || !templateTakes(layout, values)) {
    return false;
  }
  char* const record{steps.wholeRecordRoom(statement, templateRoom)};
  if (record == nullptr) {
    return false;
  }
  fillFromTemplate(record, templateRoom, layout, values);
  finishTemplateRecord(statement, layout);
  steps.endWholeRecord(statement, record, static_cast<std::size_t>(layout.length));
  return true;
}

// A write statement once its unit is found; true when its record went whole
// where the unit puts its output.
bool writeOnUnit(IoStatement& statement, Format format, ItemBatch values, ItemBatchEnd end) {
  const RecordTemplate* const layout{format.list != nullptr ? format.list->layout : nullptr};
  const bool wholeRecord{end == ItemBatchEnd::EndOfStatement && layout != nullptr};
  if (wholeRecord && writeWholeRecordInOutput(statement, *layout, values)) {
    return true;
  }
  statement.unit->steps->begin(statement);
  if (format.list == nullptr) {
    startFreeFormWrite(statement);
  } else if (wholeRecord && placeByTemplateAtStart(statement, *layout, values)) {
    // The record from its template in the buffer: it ends at once.
    endRecord(statement);
    return false;
  }
  transferItems(statement, values, end);
  return false;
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
  IoStatement* const statement{openStatement(StatementKind::Write, number, format, record)};
  if (statement != nullptr) {
    (void)writeOnUnit(*statement, format, {items.begin(), items.size()}, end);
  }
}

char* roomToWriteAgain(WriteRepeat& repeat) {
  IoState& state{ioState()};
  if (state.statementsBegun != repeat.placedAfter) {
    return nullptr;
  }
  // Nothing has run since the last write placed its whole record: its unit
  // still holds the output unless it went out on its own.
  char* const room{roomAfterHeld(*state.statement.unit, templateRoom)};
  if (room != nullptr) {
    repeat.placedAfter = ++state.statementsBegun;
  }
  return room;
}

void writeAgain(WriteRepeat& repeat, std::initializer_list<Item> items) {
  repeat.placedAfter = notPlaced;
  IoStatement* const statement{
      openStatement(StatementKind::Write, repeat.number, *repeat.format, noRecord)};
  if (statement != nullptr && writeOnUnit(*statement, *repeat.format, {items.begin(), items.size()},
                                          ItemBatchEnd::EndOfStatement)) {
    repeat.held = frameTemplate(*repeat.format->layout, statement->unit->steps->wholeRecordFrame);
    if (repeat.held.usable) {
      repeat.placedAfter = ioState().statementsBegun;
    }
  }
}

void beginRead(UnitNumber number, Format format, RecordNumber record,
               std::initializer_list<Item> items, ItemBatchEnd end) {
  IoStatement* const statement{beginStatement(StatementKind::Read, number, format, record)};
  if (statement == nullptr) {
    return;
  }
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
  ++ioState().statementsBegun;
  ioState().statement.kind = StatementKind::Close;
  Unit* unit{findUnit(number)};
  if (unit == nullptr) {
    return; // not connected: nothing to do
  }
  closeConnection(number, *unit, disposition);
}

void closeAllUnits() {
  IoState& state{ioState()};
  ++state.statementsBegun;
  for (std::size_t slot{1}; slot < state.table.slots.size(); ++slot) {
    const UnitSlot held{state.table.slots[slot]};
    if (held.unit != nullptr) {
      closeConnection(held.number, *held.unit, Disposition::None);
    }
  }
  if (state.consoleUnit == nullptr) {
    return; // no console was ever created
  }
  // subtle: the kind of the program's last statement picks the console's
  // side, so nothing here may change it before this lookup.
  Unit* side{findUnit(console)};
  if (side != nullptr) {
    closeConnection(console, *side, Disposition::None);
  }
  writeOutHeld(); // the process ends next
}

} // namespace niz
