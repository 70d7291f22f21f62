// A formatted record placed from its template, its fields edited in place.
#include "format/record-template.h"

#include <algorithm>

#include "format/formatted-output.h"

namespace niz {
namespace {

// Builds a whole record in the unit's buffer in one pass: the template's text is copied in, then
// each value is edited over it at its field's column. placeByTemplate settles its conditions
// first, the types through matches, and returns false with nothing changed when one fails. A
// number too long for its field becomes asterisks, while a character value is cut to its first w
// characters.
bool matches(const FieldPlace& field, const Item& value) {
  switch (field.kind) {
  case EditKind::EditI:
    return value.type == ItemType::Integer;
  case EditKind::EditF:
    return value.type == ItemType::Real && value.source != nullptr;
  case EditKind::EditA:
    return value.type == ItemType::Character;
  case EditKind::Literal:
  case EditKind::TabRight:
  case EditKind::EndOfList:
    break;
  }
  return false;
}

// Iw: the digits from the right end of the field, the sign before them; the
// template's blanks stay on the left.
void placeInteger(char* field, std::int32_t w, std::int32_t value) {
  // Negated as unsigned, because -2147483648 has no positive 32-bit counterpart; it gives
  // 2147483648, ten digits.
  std::uint32_t magnitude{value < 0 ? 0U - static_cast<std::uint32_t>(value)
                                    : static_cast<std::uint32_t>(value)};
  std::array<char, 11> digits{};
  std::int32_t count{0};
  // Runs once even for 0, which so gets its one digit. The lowest digit comes first: 305 is stored
  // as 5, 0, 3.
  do {
    digits[static_cast<std::size_t>(count++)] = static_cast<char>('0' + magnitude % 10U);
    magnitude /= 10U;
  } while (magnitude != 0U);
  const std::int32_t length{count + (value < 0 ? 1 : 0)};
  if (length > w) {
    std::fill_n(field, w, '*');
    return;
  }
  char* out{field + w};
  for (std::int32_t index{0}; index < count; ++index) {
    *--out = digits[static_cast<std::size_t>(index)];
  }
  if (value < 0) {
    *--out = '-';
  }
}

void placeReal(char* field, std::int32_t w, std::int32_t d, double value) {
  const RealText text{measureReal(value, d)};
  if (text.length > w) {
    std::fill_n(field, w, '*');
    return;
  }
  spellReal(text, field + (w - text.length));
}

// Aw: the value right-justified, or its first w characters.
void placeCharacters(char* field, std::int32_t w, std::string_view value) {
  const auto length{static_cast<std::int32_t>(value.size())};
  if (w >= length) {
    std::copy(value.begin(), value.end(), field + (w - length));
    return;
  }
  std::copy_n(value.begin(), w, field);
}

} // namespace

bool placeByTemplate(IoStatement& statement, const RecordTemplate& layout, ItemBatch values) {
  Unit& unit{*statement.unit};
  RecordBuffer& buffer{unit.buffer};
  // The template stands for a record from its very start, so nothing may be placed or owed yet.
  // The limit is an inclusive index: position 0 with limit -1 is room for 0 characters.
  if (!layout.usable || statement.formatPosition != 0 || statement.recordLength != 0 ||
      statement.pendingBlanks != 0 ||
      values.size() != static_cast<std::size_t>(layout.fieldCount) ||
      buffer.limit - buffer.position + 1 < layout.length) {
    return false;
  }
  // Checked for all values before the first character is copied; the loop below relies on it when
  // it reads through source without a null test.
  for (std::size_t index{0}; index < values.size(); ++index) {
    if (!matches(layout.fields[index], values[index])) {
      return false;
    }
  }
  char* const record{buffer.storage + buffer.position};
  std::copy_n(layout.text.begin(), layout.length, record);
  for (std::size_t index{0}; index < values.size(); ++index) {
    const FieldPlace& field{layout.fields[index]};
    const Item& value{values[index]};
    char* const at{record + field.column};
    switch (field.kind) {
    case EditKind::EditI:
      placeInteger(at, field.w, value.integer);
      break;
    case EditKind::EditF:
      placeReal(at, field.w, field.d, *static_cast<const double*>(value.source));
      break;
    case EditKind::EditA:
      placeCharacters(at, field.w, charactersOf(value));
      break;
    case EditKind::Literal:
    case EditKind::TabRight:
    case EditKind::EndOfList:
      break;
    }
  }
  // Brings the statement in step with the text placed; a record length above 0 makes a further
  // call within this record return false.
  buffer.position = static_cast<std::int16_t>(buffer.position + layout.length);
  statement.recordLength = layout.length;
  statement.formatPosition = static_cast<std::int16_t>(statement.format->items.size() - 1);
  unit.bufferDirty = true;
  return true;
}

} // namespace niz
