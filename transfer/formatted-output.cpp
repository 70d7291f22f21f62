// Formatted writing: Iw and Fw.d texts, fields placed as owed blanks and
// text or asterisks, and the walk, edit and place of each item.
#include "transfer/formatted-output.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string_view>

#include "numbers/decimal-form.h"
#include "numbers/exact-fixed.h"
#include "transfer/format-walk.h"
#include "transfer/record-template.h"
#include "units/record-buffer.h"

namespace niz {
namespace {

// Rounds the digits to `total` of them, ties away from zero. A carry out of
// the first digit leaves the single digit 1 and raises decpt by one.
void roundDigits(DecimalForm& form, std::int32_t total) {
  if (total >= form.count) {
    return;
  }
  const auto kept{static_cast<std::int16_t>(total)};
  const bool roundUp{form.digits[static_cast<std::size_t>(kept)] >= '5'};
  form.count = kept;
  if (!roundUp) {
    return;
  }
  for (std::int16_t index{static_cast<std::int16_t>(kept - 1)}; index >= 0; --index) {
    char& digit{form.digits[static_cast<std::size_t>(index)]};
    if (digit != '9') {
      ++digit;
      return;
    }
    digit = '0';
  }
  // subtle: this also covers total 0, where no digit was kept at all.
  form.digits[0] = '1';
  form.count = 1;
  ++form.decpt;
}

void putAsterisks(IoStatement& statement, std::int32_t w) {
  static constexpr std::array<char, 64> asterisks{[] {
    std::array<char, 64> filled{};
    filled.fill('*');
    return filled;
  }()};
  while (w > 0) {
    const std::int32_t count{std::min<std::int32_t>(w, asterisks.size())};
    putChars(statement, {asterisks.data(), static_cast<std::size_t>(count)});
    w -= count;
  }
}

// Aw: the value itself, right-justified, or its first w characters.
void placeCharacters(IoStatement& statement, std::string_view value, std::int32_t w) {
  const auto length{static_cast<std::int32_t>(value.size())};
  if (w >= length) {
    statement.pendingBlanks = static_cast<std::int16_t>(statement.pendingBlanks + w - length);
    putChars(statement, value);
    return;
  }
  putChars(statement, value.substr(0, static_cast<std::size_t>(std::max(w, 0))));
}

// The field text of a numeric item, or an overfull text when the item's type
// does not go with the edit item (the program pairs them all correctly).
EditArea editNumber(const Item& value, const EditItem& edit) {
  if (edit.kind == EditKind::EditI && value.type == ItemType::Integer) {
    return editInteger(value.integer);
  }
  if (edit.kind == EditKind::EditF && value.type == ItemType::Real && value.source != nullptr) {
    return editReal(*static_cast<const double*>(value.source), edit);
  }
  return overfull();
}

void writeItem(IoStatement& statement, const Item& value, const EditItem& edit) {
  switch (edit.kind) {
  case EditKind::EditA:
    if (value.type == ItemType::Character) {
      placeCharacters(statement, charactersOf(value), edit.w);
      return;
    }
    break;
  case EditKind::EditI:
  case EditKind::EditF:
    break;
  case EditKind::Literal:
  case EditKind::TabRight:
  case EditKind::EndOfList:
    return; // no field for this value: it is skipped
  }
  placeField(statement, editNumber(value, edit), edit.w);
}

} // namespace

EditArea editInteger(std::int32_t value) {
  EditArea area{};
  // A 32-bit value needs at most 11 characters, so the area never fills.
  const auto [end,
              error]{std::to_chars(area.text.data(), area.text.data() + area.text.size(), value)};
  (void)error;
  area.length = static_cast<std::int16_t>(end - area.text.data());
  return area;
}

RealText measureReal(double value, std::int32_t d) {
  RealText text{};
  if (!std::isfinite(value)) {
    text.length = std::numeric_limits<std::int32_t>::max();
    return text;
  }
  text.form = decimalForm(value);
  // Any d above the area's size overflows it anyway; the clamp keeps the
  // digit arithmetic far from the limits of 32 bits.
  text.d = std::clamp<std::int32_t>(d, 0, editAreaSize);
  if (text.form.decpt < -text.d) {
    text.tooSmall = true;
    text.length = 1 + text.d;
    return text;
  }
  roundDigits(text.form, text.d + text.form.decpt);
  // After a carry the field has one integer digit and one total digit more.
  text.length =
      (text.form.negative ? 1 : 0) + std::max<std::int32_t>(text.form.decpt, 0) + 1 + text.d;
  return text;
}

void spellReal(const RealText& text, char* out) {
  if (text.tooSmall) {
    *out++ = '.';
    std::fill_n(out, text.d, '0');
    return;
  }
  const DecimalForm& form{text.form};
  if (form.negative) {
    // subtle: kept even when the value rounded to zero.
    *out++ = '-';
  }
  // Digit k of the text counts from the first significant digit; past the
  // digit string every digit is 0.
  const std::int32_t integerDigits{form.decpt};
  std::int32_t next{0};
  const auto take{[&form, &next] {
    const char digit{next < form.count ? form.digits[static_cast<std::size_t>(next)] : '0'};
    ++next;
    return digit;
  }};
  for (std::int32_t index{0}; index < integerDigits; ++index) {
    *out++ = take();
  }
  *out++ = '.';
  const std::int32_t zeros{integerDigits < 0 ? -integerDigits : 0};
  out = std::fill_n(out, zeros, '0');
  for (std::int32_t index{zeros}; index < text.d; ++index) {
    *out++ = take();
  }
}

EditArea editReal(double value, const EditItem& item) {
  if (const ExactFixed exact{measureExactFixed(value, item.d)}; exact.length > 0) {
    EditArea area{};
    spellExactFixed(exact, area.text.data());
    area.length = static_cast<std::int16_t>(exact.length);
    return area;
  }
  const RealText text{measureReal(value, item.d)};
  if (text.length > editAreaSize) {
    return overfull();
  }
  EditArea area{};
  spellReal(text, area.text.data());
  area.length = static_cast<std::int16_t>(text.length);
  return area;
}

void placeField(IoStatement& statement, const EditArea& text, std::int32_t w) {
  if (overflowed(text) || text.length > w) {
    putAsterisks(statement, w);
    return;
  }
  statement.pendingBlanks = static_cast<std::int16_t>(statement.pendingBlanks + w - text.length);
  putChars(statement, textOf(text));
}

void writeFormattedItems(IoStatement& statement, ItemBatch items) {
  const RecordTemplate* const layout{statement.format->layout};
  if (layout != nullptr && placeByTemplate(statement, *layout, items)) {
    return;
  }
  for (const Item& value : items) {
    writeItem(statement, value, nextDataItem(statement));
  }
}

} // namespace niz
