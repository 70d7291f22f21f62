// A formatted read taken from fixed columns: the fields the item loop would
// reach are found in the list's layout, checked in the buffer, then
// converted and stored.
#include "transfer/template-read.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "numbers/convert-integer.h"
#include "numbers/convert-real.h"
#include "transfer/format-list.h"
#include "transfer/record-template.h"
#include "units/error-handoff.h"

namespace niz {
namespace {

// The fields of a batch as the item loop would meet them.
struct ReadPlan {
  const FieldPlace* first; // the field of the first value; the others follow it
  std::size_t count;       // fields, one per value
  std::int32_t shift;      // added to a field's readColumn: its offset from the buffer position
  std::int32_t span;       // characters from the buffer position to the last field's end
};

// The characters of a numeric field that reach the conversion.
struct FieldText {
  const char* from;   // the first
  std::int32_t count; // how many
};

// Finds the fields of `values` from where the walk stands: at the start of
// the list, or just after a field's edit item. False when a value would
// meet the end of the list, or the walk stands anywhere else.
bool planFields(const IoStatement& statement, const RecordTemplate& layout, ItemBatch values,
                ReadPlan& plan) {
  const auto fieldCount{static_cast<std::size_t>(layout.fieldCount)};
  std::size_t next{0};
  while (next < fieldCount && layout.fields[next].item < statement.formatPosition) {
    ++next;
  }
  // The column where the walk stands, moves owed aside.
  std::int32_t column{0};
  if (next > 0) {
    const FieldPlace& before{layout.fields[next - 1]};
    if (statement.formatPosition != before.item + 1) {
      return false;
    }
    column = before.readColumn + before.w;
  } else if (statement.formatPosition != 0) {
    return false;
  }
  if (values.empty() || values.size() > fieldCount - next || statement.pendingBlanks < 0) {
    return false;
  }
  const FieldPlace& last{layout.fields[next + values.size() - 1]};
  plan.first = &layout.fields[next];
  plan.count = values.size();
  plan.shift = statement.pendingBlanks - column;
  plan.span = plan.shift + last.readColumn + last.w;
  return plan.span <= static_cast<std::int32_t>(templateColumns);
}

// At the very start of a statement an empty buffer is loaded by the unit's
// fill step, as the first character taken would load it, and that character
// is put back. False when the buffer holds nothing of the record.
bool loadRecord(IoStatement& statement, const ReadPlan& plan) {
  RecordBuffer& buffer{statement.unit->buffer};
  if (buffer.position <= buffer.limit) {
    return true;
  }
  // Within a record a fill gives blanks or a later piece of it.
  if (buffer.position != 0 || buffer.limit != -1 || statement.recordLength != 0 ||
      statement.formatPosition != 0 || statement.pendingBlanks != 0) {
    return false;
  }
  // subtle: a failing fill reports from where the item loop stands then: at
  // the first field, owing the characters before it.
  statement.formatPosition = static_cast<std::int16_t>(plan.first->item + 1);
  statement.pendingBlanks = static_cast<std::int16_t>(plan.shift + plan.first->readColumn);
  const char taken{statement.unit->steps->fill(statement)};
  statement.formatPosition = 0;
  statement.pendingBlanks = 0;
  // A fill that loaded nothing has made its report, so the run is ending;
  // the item loop then takes what further fills give.
  if (buffer.position != 1 || buffer.limit < 0 || buffer.storage[0] != taken) {
    return false;
  }
  buffer.position = 0;
  return true;
}

bool holdsLineEndByte(const char* from, std::int32_t count) {
  for (std::int32_t at{0}; at < count; ++at) {
    if (from[at] == '\r' || from[at] == '\n') {
      return true;
    }
  }
  return false;
}

// True when `count` characters from `from` hold a line end. Eight at a
// time, the last eight overlapping those before: subtle: a word none of
// whose bytes lies below 14 holds neither '\n' (10) nor '\r' (13); only a
// word that may is looked at byte by byte.
bool holdsLineEnd(const char* from, std::int32_t count) {
  constexpr std::uint64_t ones{0x0101010101010101U};
  constexpr std::uint64_t highBits{0x8080808080808080U};
  if (count < 8) {
    return holdsLineEndByte(from, count);
  }
  const auto mayHold{[&](const char* part) {
    std::uint64_t word{};
    std::memcpy(&word, part, sizeof word);
    return ((word - ones * 14) & ~word & highBits) != 0 && holdsLineEndByte(part, 8);
  }};
  std::int32_t at{0};
  for (; at + 8 <= count; at += 8) {
    if (mayHold(from + at)) {
      return true;
    }
  }
  return at < count && mayHold(from + count - 8);
}

// Where the blanks that open `field` end, eight at a time: subtle: the
// lowest byte of a little-endian word is the first character.
std::int32_t skipBlanks(const char* field, std::int32_t w) {
  constexpr std::uint64_t blanks{0x2020202020202020U};
  std::int32_t at{0};
  if constexpr (std::endian::native == std::endian::little) {
    for (; at + 8 <= w; at += 8) {
      std::uint64_t word{};
      std::memcpy(&word, field + at, sizeof word);
      if (const std::uint64_t other{word ^ blanks}; other != 0) {
        return at + std::countr_zero(other) / 8;
      }
    }
  }
  while (at < w && field[at] == ' ') {
    ++at;
  }
  return at;
}

// True when one of `count` characters from `from` may end the text early:
// a blank, a tab or a comma, or any other byte below '!' (only the full
// gathering below tells). Eight at a time, the last eight overlapping those
// before.
bool mayBreakText(const char* from, std::int32_t count) {
  constexpr std::uint64_t ones{0x0101010101010101U};
  constexpr std::uint64_t highBits{0x8080808080808080U};
  if (count < 8) {
    for (std::int32_t at{0}; at < count; ++at) {
      if (static_cast<unsigned char>(from[at]) <= ' ' || from[at] == ',') {
        return true;
      }
    }
    return false;
  }
  for (std::int32_t at{0}; at < count; at += 8) {
    std::uint64_t word{};
    std::memcpy(&word, from + (at + 8 <= count ? at : count - 8), sizeof word);
    const std::uint64_t commas{word ^ (ones * ',')};
    if (((((word - ones * '!') & ~word) | ((commas - ones) & ~commas)) & highBits) != 0) {
      return true;
    }
  }
  return false;
}

// The characters of a numeric field that reach the conversion, as
// readNumericField keeps them: no blanks, tabs or leading zeros. A text
// that ends the field in one piece is taken where it lies, any other is
// gathered into `gathered`. False when the field holds a comma, which would end
// the field early.
bool numericText(const char* field, std::int32_t w, char* gathered, FieldText& text) {
  std::int32_t at{skipBlanks(field, w)};
  while (at < w && (field[at] == '0' || field[at] == ' ' || field[at] == '\t')) {
    ++at;
  }
  if (!mayBreakText(field + at, w - at)) {
    text = {field + at, w - at};
    return true;
  }
  std::int32_t count{0};
  for (; at < w; ++at) {
    const char character{field[at]};
    if (character == ' ' || character == '\t') {
      continue;
    }
    if (character == ',') {
      return false;
    }
    gathered[count++] = character;
  }
  text = {gathered, count};
  return true;
}

// Checks the values' types and the planned span from `record` on, and finds
// the numeric fields' texts, one per field in `texts`, gathered where needed
// into `gathered`.
bool checkRecord(const char* record, const ReadPlan& plan, ItemBatch values, FieldText* texts,
                 char* gathered) {
  if (holdsLineEnd(record, plan.span)) {
    return false;
  }
  for (std::size_t index{0}; index < plan.count; ++index) {
    const FieldPlace& field{plan.first[index]};
    const std::int32_t offset{plan.shift + field.readColumn};
    if (values[index].type != field.type ||
        (field.kind != EditKind::EditA &&
         !numericText(record + offset, field.w, gathered + offset, texts[index]))) {
      return false;
    }
  }
  return true;
}

// Aw: the first characters of the field, blanks beyond the field. Fields
// are a few characters: a plain loop beats a library call here.
void storeCharacters(const Item& value, const char* field, std::int32_t w) {
  char* const target{static_cast<char*>(value.target)};
  const std::int32_t length{value.length}; // a copy: the stores below may alias the item
  for (std::int32_t at{0}; at < length; ++at) {
    target[at] = at < w ? field[at] : ' ';
  }
}

// Iw and Fw.d: an empty field is 0; a failed conversion is reported and
// stores nothing.
void storeNumber(const Item& value, const FieldPlace& field, std::string_view text) {
  if (field.kind == EditKind::EditI) {
    if (text.empty()) {
      *static_cast<std::int32_t*>(value.target) = 0;
      return;
    }
    const IntegerConversion conversion{convertInteger(text)};
    raiseIfFailed(conversion.error);
    if (conversion.error == ErrorId::None) {
      *static_cast<std::int32_t*>(value.target) = conversion.value;
    }
    return;
  }
  if (text.empty()) {
    *static_cast<double*>(value.target) = 0.0;
    return;
  }
  const RealConversion conversion{convertReal(text, field.d)};
  raiseIfFailed(conversion.error);
  if (conversion.error == ErrorId::None) {
    *static_cast<double*>(value.target) = conversion.value;
  }
}

} // namespace

bool readByTemplate(IoStatement& statement, ItemBatch values) {
  const FormatList* const list{statement.format};
  if (list == nullptr || list->layout == nullptr || !list->layout->usable) {
    return false;
  }
  ReadPlan plan{};
  if (!planFields(statement, *list->layout, values, plan) || !loadRecord(statement, plan)) {
    return false;
  }
  RecordBuffer& buffer{statement.unit->buffer};
  const std::int32_t from{buffer.position};
  // subtle: neither is cleared; each text is set before it is used, and
  // only the characters gathered into `gathered` are ever read from it.
  std::array<FieldText, templateFields> texts;
  std::array<char, templateColumns> gathered;
  if (from < statement.recordLength || plan.span > buffer.limit - from + 1 ||
      !checkRecord(buffer.storage + from, plan, values, texts.data(), gathered.data())) {
    return false;
  }
  // Field by field, the statement moves on before the value is stored, so
  // that a failed conversion is reported from where the item loop would be.
  const char* const record{buffer.storage + from};
  const std::int32_t length{statement.recordLength};
  for (std::size_t index{0}; index < plan.count; ++index) {
    // A copy: a store through a value's target could otherwise force it to be read again.
    const FieldPlace field{plan.first[index]};
    const std::int32_t offset{plan.shift + field.readColumn};
    const std::int32_t end{offset + field.w};
    buffer.position = static_cast<std::int16_t>(from + end);
    statement.recordLength = static_cast<std::int16_t>(length + end);
    statement.formatPosition = static_cast<std::int16_t>(field.item + 1);
    statement.pendingBlanks = 0;
    if (field.kind == EditKind::EditA) {
      storeCharacters(values[index], record + offset, field.w);
    } else {
      storeNumber(values[index], field,
                  {texts[index].from, static_cast<std::size_t>(texts[index].count)});
    }
  }
  return true;
}

} // namespace niz
