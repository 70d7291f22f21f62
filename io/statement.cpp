// The statement cycle: begin on a unit, transfer batches of items, end.
#include "io/statement.h"

#include "files/direct-records.h"
#include "format/format-walk.h"
#include "format/formatted-input.h"
#include "format/formatted-output.h"
#include "io/console-input.h"
#include "io/console-output.h"
#include "io/error-handoff.h"
#include "io/free-form-reader.h"
#include "io/free-form-writer.h"

namespace niz {
namespace {

// The common beginning; returns the unit found, or nullptr when the number
// is not connected and the failure was not the run's first.
Unit* beginStatement(StatementKind kind, UnitNumber number, Format format, RecordNumber record) {
  IoStatement& statement{ioState().statement};
  // The kind goes in before findUnit runs, because the console lookup reads it to choose between
  // the input and output side.
  statement.kind = kind;
  statement.recordNumber = record;
  statement.format = format.list;
  // Cleared before the lookup, so after a failed begin a later continueRead finds nothing waiting
  // and returns.
  statement.awaitingContinuation = false;
  statement.recordLength = 0;
  statement.pendingBlanks = 0;
  statement.formatState = {format.list, 0};
  // The lookup also stores its result in statement.unit, which is where endRecord finds the unit
  // later.
  Unit* unit{findUnit(number)};
  if (unit == nullptr) {
    // The program never names a unit it has not connected; a caller that
    // does gets a report rather than a write into nowhere.
    raiseError(kind == StatementKind::Read ? ErrorId::FileNotOpenForReading
                                           : ErrorId::FileReadOnly);
    return nullptr;
  }
  if (unit->kind == UnitKind::DirectFormatted) {
    placeRecord(statement, *unit);
  }
  return unit;
}

// Reached once per statement, with its last batch. A format list is finished before its record is
// ended; a free-form write has only the record to end.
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

// Chooses one of four routes from the statement's kind and format, so both must be set by
// beginStatement first. A batch that is not the last leaves the record open and the format state
// in place for the next one.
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

} // namespace

void endRecord(IoStatement& statement) {
  Unit& unit{*statement.unit};
  const bool write{statement.kind == StatementKind::Write};
  if (unit.kind == UnitKind::Device) {
    if (write) {
      endWriteRecord(statement);
    } else {
      endReadRecord(unit);
    }
    return;
  }
  if (write) {
    endDirectWrite(statement);
  } else {
    endDirectRead(statement);
  }
}

void beginWrite(UnitNumber number, Format format, RecordNumber record,
                std::initializer_list<Item> items, ItemBatchEnd end) {
  IoStatement& statement{ioState().statement};
  Unit* const found{beginStatement(StatementKind::Write, number, format, record)};
  if (found == nullptr) {
    return;
  }
  Unit& unit{*found};
  // For a direct unit lineOpen means writing is under way: the first write after a read starts at
  // position 0, while a further write keeps the position it finds.
  if (unit.kind == UnitKind::DirectFormatted && !unit.lineOpen) {
    unit.buffer.position = 0;
    unit.lineOpen = true;
  }
  if (unit.kind == UnitKind::Device) {
    unit.buffer.position = 0;
    // The limit is an index, not a count: a buffer of size 80 gets limit 79, and all 80 places can
    // be filled.
    unit.buffer.limit = static_cast<std::int16_t>(unit.buffer.size - 1);
    unit.recordStarted = false;
  }
  if (format.list == nullptr) {
    startFreeFormWrite(statement);
  }
  transferItems(statement, {items.begin(), items.size()}, end);
}

void beginRead(UnitNumber number, Format format, RecordNumber record,
               std::initializer_list<Item> items, ItemBatchEnd end) {
  IoStatement& statement{ioState().statement};
  Unit* const found{beginStatement(StatementKind::Read, number, format, record)};
  if (found == nullptr) {
    return;
  }
  Unit& unit{*found};
  // A read ends the writing state. Clearing lineOpen on a direct unit is what makes the next
  // beginWrite reset the position; an open console line is handed to beginConsoleRead instead.
  if (unit.lineOpen) {
    if (unit.kind == UnitKind::Device) {
      beginConsoleRead(unit);
    } else {
      unit.lineOpen = false;
    }
  }
  if (format.list == nullptr) {
    startFreeFormRead(statement);
  }
  transferItems(statement, {items.begin(), items.size()}, end);
}

void continueRead(std::initializer_list<Item> items, ItemBatchEnd end) {
  IoStatement& statement{ioState().statement};
  // The kind is tested too, since transferItems also sets the flag for a write whose items are to
  // follow.
  if (!statement.awaitingContinuation || statement.kind != StatementKind::Read) {
    return; // no read is waiting: there is nothing to continue
  }
  // Taken down for this batch only; transferItems raises it again when the batch ends with
  // MoreItemsFollow.
  statement.awaitingContinuation = false;
  transferItems(statement, {items.begin(), items.size()}, end);
}

} // namespace niz
