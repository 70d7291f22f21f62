// Taking fields from the record being read: moves, numeric and character fields.
#include "format/input-editing.h"

#include <algorithm>
#include <cstddef>

#include "io/record-buffer.h"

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

} // namespace niz
