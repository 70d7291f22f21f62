// Formatted reading: moves, numeric and character fields taken from the
// record, converted and stored item by item.
#include "transfer/formatted-input.h"

#include <algorithm>
#include <cstddef>

#include "numbers/convert-integer.h"
#include "numbers/convert-real.h"
#include "transfer/format-walk.h"
#include "transfer/template-read.h"
#include "units/error-handoff.h"
#include "units/record-buffer.h"

namespace niz {
namespace {

bool isLineEnd(char character) { return character == '\r' || character == '\n'; }

// Takes the next character of the record, or reports a line end, which is
// left in the record for the end-of-record step.
bool takeUnlessLineEnd(IoStatement& statement, char& character) {
  character = nextChar(statement);
  if (isLineEnd(character)) {
    stepBack(statement);
    return false;
  }
  ++statement.recordLength;
  return true;
}

// Iw: an empty field is 0. A failed conversion stores nothing.
void readInteger(IoStatement& statement, const Item& value, const EditItem& edit) {
  const EditArea field{readNumericField(statement, edit.w)};
  if (value.type != ItemType::Integer) {
    return;
  }
  if (field.length == 0) {
    *static_cast<std::int32_t*>(value.target) = 0;
    return;
  }
  const IntegerConversion conversion{convertInteger(textOf(field))};
  raiseIfFailed(conversion.error);
  if (conversion.error != ErrorId::None) {
    return; // a report was already made; the run is ending
  }
  *static_cast<std::int32_t*>(value.target) = conversion.value;
}

// Fw.d: d applies only to a text without a point. An empty field is 0.
void readReal(IoStatement& statement, const Item& value, const EditItem& edit) {
  const EditArea field{readNumericField(statement, edit.w)};
  if (value.type != ItemType::Real) {
    return;
  }
  if (field.length == 0) {
    *static_cast<double*>(value.target) = 0.0;
    return;
  }
  const RealConversion conversion{convertReal(textOf(field), edit.d)};
  raiseIfFailed(conversion.error);
  if (conversion.error != ErrorId::None) {
    return; // a report was already made; the run is ending
  }
  *static_cast<double*>(value.target) = conversion.value;
}

// The field is always taken by the edit item's rules, so the record stays in
// step; a value goes only into an item of the matching type (the program
// pairs them all correctly).
void readItem(IoStatement& statement, const Item& value, const EditItem& edit) {
  switch (edit.kind) {
  case EditKind::EditI:
    readInteger(statement, value, edit);
    return;
  case EditKind::EditF:
    readReal(statement, value, edit);
    return;
  case EditKind::EditA:
    if (value.type == ItemType::Character) {
      readCharacterField(statement, value, edit.w);
    } else {
      Item discarded{value};
      discarded.length = 0; // the field is taken, nothing is stored
      readCharacterField(statement, discarded, edit.w);
    }
    return;
  case EditKind::Literal:
  case EditKind::TabRight:
  case EditKind::EndOfList:
    return; // no field for this value: it is skipped
  }
}

} // namespace

void skipPending(IoStatement& statement) {
  char character{};
  while (statement.pendingBlanks > 0) {
    if (!takeUnlessLineEnd(statement, character)) {
      statement.pendingBlanks = 0;
      return;
    }
    --statement.pendingBlanks;
  }
}

EditArea readNumericField(IoStatement& statement, std::int32_t w) {
  EditArea field{};
  char character{};
  for (std::int32_t taken{0}; taken < w; ++taken) {
    if (!takeUnlessLineEnd(statement, character) || character == ',') {
      break;
    }
    if (character == ' ' || character == '\t') {
      continue; // blanks are never zeros here
    }
    if (character == '0' && field.length == 0) {
      continue; // leading zeros never reach the conversion
    }
    // subtle: beyond 256 characters the area only counts; the conversions
    // refuse or overflow on such a text anyway.
    append(field, character);
  }
  return field;
}

void readCharacterField(IoStatement& statement, const Item& value, std::int32_t w) {
  char* target{static_cast<char*>(value.target)};
  const std::int32_t length{std::max<std::int32_t>(value.length, 0)};
  std::int32_t stored{0};
  char character{};
  for (std::int32_t taken{0}; taken < w; ++taken) {
    if (!takeUnlessLineEnd(statement, character)) {
      break;
    }
    if (stored < length) {
      target[stored++] = character;
    }
  }
  std::fill(target + stored, target + length, ' ');
}

void readFormattedItems(IoStatement& statement, ItemBatch items) {
  if (readByTemplate(statement, items)) {
    return;
  }
  for (const Item& value : items) {
    const EditItem& edit{nextDataItem(statement)};
    if (edit.kind == EditKind::EndOfList) {
      continue;
    }
    skipPending(statement);
    readItem(statement, value, edit);
  }
}

} // namespace niz
