// The field editor: one function per edit kind writes the field of a value
// that ends at a given place, its text right-justified or w asterisks.
// Records placed from their templates and the item loop both edit through
// it, so a field looks the same whichever way its record is written.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "numbers/decimal-digits.h"
#include "numbers/exact-fixed.h"
#include "transfer/byte-scan.h"
#include "transfer/edit-area.h"
#include "transfer/format-list.h"
#include "transfer/item.h"

namespace niz {

// The longest text an Iw or Fw.d field can show, the room of an edit area;
// a longer one is asterisks whatever the width, so that a text is always
// built within this room.
inline constexpr std::int32_t longestFieldText{editAreaSize};

// What fits a field of Iw or Fw.d, from its edit item alone: the largest
// magnitude (Iw) or integer part (Fw.d) that leaves room for the rest of
// the text, for each sign.
struct FieldFit {
  std::uint64_t fits;         // Iw: magnitudes below it fit; Fw.d: integer parts below it
  std::uint64_t fitsNegative; // the same for a negative value, whose sign takes a column
};

constexpr FieldFit fieldFit(EditKind kind, std::int32_t w, std::int32_t d) {
  const auto limit{[kind, w, d](std::int32_t sign) -> std::uint64_t {
    if (kind == EditKind::EditF) {
      // A value below 1 shows no digit before the point.
      const std::int32_t room{w - d - 1 - sign};
      return room < 0 ? 0 : std::max<std::uint64_t>(digitsBelow(room), 1);
    }
    return digitsBelow(w - sign);
  }};
  return FieldFit{limit(0), limit(1)};
}

// Fills the w columns before `end` with asterisks.
inline char* asterisks(char* end, std::int32_t w) {
  std::fill_n(end - w, w, '*');
  return nullptr;
}

// Each editor writes into the w columns before `end` and returns where the
// text begins, the columns before it left as they were; or nullptr when the
// text is wider than the field and the w columns hold asterisks.

// Iw: "-" for a negative value, then the digits of the magnitude; 0 is "0".
// Written from the field's end back, so no digit count is needed first.
inline char* editIntegerField(char* end, std::int32_t w, const FieldFit& fit, std::int32_t value) {
  const std::uint32_t magnitude{value < 0 ? 0U - static_cast<std::uint32_t>(value)
                                          : static_cast<std::uint32_t>(value)};
  if (magnitude >= (value < 0 ? fit.fitsNegative : fit.fits)) {
    return asterisks(end, w);
  }
  char* first{putAllDigitsBefore(end, magnitude)};
  if (value < 0) {
    *--first = '-';
  }
  return first;
}

// Fw.d of a value that is not exact to d places: through its 16-digit form.
char* editRoundedRealField(char* end, std::int32_t w, std::int32_t d, double value);

// Fw.d: no 0 before the point, "-" for a negative value (kept when it
// rounds to zero), ties of the 16-digit form rounded away from zero. A value
// exact to d places comes straight from its parts, any other is rounded; a
// value that is not finite is asterisks.
inline char* editRealField(char* end, std::int32_t w, std::int32_t d, const FieldFit& fit,
                           double value) {
  const ExactParts exact{exactParts(value, d)};
  if (!exact.exact) {
    return editRoundedRealField(end, w, d, value);
  }
  if (exact.whole >= (exact.negative ? fit.fitsNegative : fit.fits)) {
    return asterisks(end, w);
  }
  return spellExactFixedBefore(exact, d, end);
}

// Aw: the characters an Aw field shows of `value`: all of it, or its first
// w characters. They fill the field's end; no Aw field is ever asterisks.
constexpr std::string_view characterFieldText(std::int32_t w, std::string_view value) {
  return value.substr(0, static_cast<std::size_t>(std::max(w, 0)));
}

inline char* editCharacterField(char* end, std::int32_t w, std::string_view value) {
  const std::string_view text{characterFieldText(w, value)};
  char* const first{end - text.size()};
  std::copy(text.begin(), text.end(), first);
  return first;
}

// The field of `value` under a data edit item of `kind`, w columns before
// `end`, by the editor of its kind: where its text begins, or nullptr when
// the columns hold asterisks, also for a value of a type the kind does not
// take (the program pairs them all correctly). The one choice of an editor
// by edit kind: the template and the item loop both come here.
inline char* editField(char* end, EditKind kind, std::int32_t w, std::int32_t d,
                       const FieldFit& fit, const Item& value) {
  switch (kind) {
  case EditKind::EditI:
    if (value.type == ItemType::Integer) {
      return editIntegerField(end, w, fit, value.integer);
    }
    break;
  case EditKind::EditF:
    if (value.type == ItemType::Real && value.source != nullptr) {
      return editRealField(end, w, d, fit, *static_cast<const double*>(value.source));
    }
    break;
  case EditKind::EditA:
    if (value.type == ItemType::Character) {
      return editCharacterField(end, w, charactersOf(value));
    }
    break;
  case EditKind::Literal:
  case EditKind::TabRight:
  case EditKind::EndOfList:
    return end; // no field: no text
  }
  return asterisks(end, w);
}

} // namespace niz
