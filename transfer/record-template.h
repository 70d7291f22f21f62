// The fixed layout of a formatted record: when a statement's values fill all
// the data items of a flat list, every field lies at columns known from the
// list alone, so the record is a template of literals and blanks with the
// fields edited in place.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "numbers/decimal-digits.h"
#include "transfer/format-list.h"
#include "transfer/item.h"
#include "units/io-state.h"

namespace niz {

// Where a data item's field lies in the record.
struct FieldPlace {
  EditKind kind;           // EditA, EditI or EditF
  std::int16_t column;     // index of the field's first character
  std::int16_t w;          // field width
  std::int16_t d;          // digits after the point of Fw.d
  std::int16_t item;       // index of its edit item in the list
  std::int16_t readColumn; // its first character on input, where literals take no room
  ItemType type;           // the type of the values it takes
};

// What fits a field on output, kept apart from its place so that reading
// by template copies no more than it uses.
struct FieldFit {
  std::uint64_t fits;         // Iw: magnitudes below it fit; Fw.d: integer parts below it
  std::uint64_t fitsNegative; // the same for a negative value, whose sign takes a column
};

// What fits a field of `item` (Iw or Fw.d) for a value of that sign; see
// FieldFit.
constexpr std::uint64_t fitLimit(const EditItem& item, bool negative) {
  const std::int32_t sign{negative ? 1 : 0};
  if (item.kind == EditKind::EditF) {
    // A value below 1 shows no digit before the point.
    const std::int32_t room{item.w - item.d - 1 - sign};
    return room < 0 ? 0 : std::max<std::uint64_t>(digitsBelow(room), 1);
  }
  return digitsBelow(item.w - sign);
}

// The type of the values a data item's field takes.
constexpr ItemType fieldType(EditKind kind) {
  switch (kind) {
  case EditKind::EditI:
    return ItemType::Integer;
  case EditKind::EditF:
    return ItemType::Real;
  case EditKind::EditA:
  case EditKind::Literal:
  case EditKind::TabRight:
  case EditKind::EndOfList:
    break;
  }
  return ItemType::Character;
}

inline constexpr std::size_t templateRoom{80};
inline constexpr std::size_t templateFields{8};

struct RecordTemplate {
  std::array<char, templateRoom> text;           // literals at their columns, blanks elsewhere
  std::int16_t length;                           // characters up to the last field or literal
  std::array<FieldPlace, templateFields> fields; // the data items' fields, in order
  std::array<FieldFit, templateFields> fits;     // what fits each of them
  std::int16_t fieldCount;                       // fields used
  bool usable;                                   // the list fits the room and the fields
};

// The template of `items`, a well-formed list; not usable when its record is
// longer than templateRoom or it has more than templateFields data items.
constexpr RecordTemplate makeTemplate(std::span<const EditItem> items) {
  RecordTemplate layout{};
  layout.text.fill(' ');
  layout.usable = true;
  std::int32_t column{0};     // the current column: characters placed plus blanks owed
  std::int32_t readColumn{0}; // the same on input, where literals take no room
  std::int32_t index{0};      // the item's index in the list
  const auto room{static_cast<std::int32_t>(templateRoom)};
  for (const EditItem& item : items) {
    switch (item.kind) {
    case EditKind::TabRight:
      column += item.w;
      readColumn += item.w;
      break;
    case EditKind::Literal:
      if (column + static_cast<std::int32_t>(item.text.size()) > room) {
        layout.usable = false;
        return layout;
      }
      for (const char character : item.text) {
        layout.text[static_cast<std::size_t>(column++)] = character;
      }
      layout.length = static_cast<std::int16_t>(column);
      break;
    case EditKind::EditA:
    case EditKind::EditI:
    case EditKind::EditF:
      if (column + item.w > room ||
          layout.fieldCount == static_cast<std::int16_t>(templateFields)) {
        layout.usable = false;
        return layout;
      }
      layout.fields[static_cast<std::size_t>(layout.fieldCount++)] = FieldPlace{
          item.kind,
          static_cast<std::int16_t>(column),
          static_cast<std::int16_t>(item.w),
          static_cast<std::int16_t>(item.d),
          static_cast<std::int16_t>(index),
          static_cast<std::int16_t>(readColumn),
          fieldType(item.kind),
      };
      layout.fits[static_cast<std::size_t>(layout.fieldCount - 1)] =
          FieldFit{fitLimit(item, false), fitLimit(item, true)};
      column += item.w;
      readColumn += item.w;
      layout.length = static_cast<std::int16_t>(column);
      break;
    case EditKind::EndOfList:
      return layout;
    }
    ++index;
  }
  return layout;
}

// Places the whole record of a formatted write from `layout` when the
// statement has placed nothing yet, `values` fill the fields one by one with
// matching types, and the record fits the unit's buffer; the format walk is
// then at the end of its list. False, with nothing done, otherwise.
bool placeByTemplate(IoStatement& statement, const RecordTemplate& layout, ItemBatch values);

// The same for a statement that has just begun, so nothing is placed or
// owed yet: the statement's counters need no look (a look at the counters
// just set costs more than the rest of the check).
bool placeByTemplateAtStart(IoStatement& statement, const RecordTemplate& layout, ItemBatch values);

// The steps of placeByTemplateAtStart, for a record placed elsewhere than in
// the unit's buffer. True when `layout` can place `values`: usable, and one
// value of the matching type for each field.
bool templateTakes(const RecordTemplate& layout, ItemBatch values);

// Writes the record of `values` from `layout` at `record`, which has room
// for `room` characters (at least the layout's length).
void fillFromTemplate(char* record, std::size_t room, const RecordTemplate& layout,
                      ItemBatch values);

// The record of `layout` as a unit holds it behind `frame`: the lead at the
// front, the record's first characters dropped, the fields moved with the
// text. Not usable when a field lies in the dropped characters or the held
// record does not fit the room.
RecordTemplate frameTemplate(const RecordTemplate& layout, const RecordFrame& frame);

// Leaves the statement as after the record's placing: its characters
// counted, the format walk at the end of its list.
void finishTemplateRecord(IoStatement& statement, const RecordTemplate& layout);

} // namespace niz
