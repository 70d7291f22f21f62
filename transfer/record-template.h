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

#include "transfer/field-editor.h"
#include "transfer/format-list.h"
#include "transfer/item.h"

namespace niz {

// Where a data item's field lies in the record.
struct FieldPlace {
  EditKind kind;           // EditA, EditI or EditF
  std::int16_t end;        // index just past its last character: where its text ends
  std::int16_t w;          // field width
  std::int16_t d;          // digits after the point of Fw.d
  std::int16_t readColumn; // its first character on input, where literals take no room
};

// The type of the values a data item's field takes.
constexpr ItemType fieldType(EditKind kind) {
  return kind == EditKind::EditI   ? ItemType::Integer
         : kind == EditKind::EditF ? ItemType::Real
                                   : ItemType::Character;
}

inline constexpr std::size_t templateColumns{80};
inline constexpr std::size_t templateFields{8};

struct RecordTemplate {
  std::array<char, templateColumns> text;        // literals at their columns, blanks elsewhere
  std::int16_t length;                           // characters up to the last field or literal
  std::array<FieldPlace, templateFields> fields; // the data items' fields, in order
  std::array<FieldFit, templateFields> fits;     // what fits each of them
  std::int16_t fieldCount;                       // fields used
  bool usable;                                   // the list fits the room and the fields
};

// True when `layout` takes `Values`: one for each field, in order, of the
// type its field takes. The program's repeated statements check it when
// they are compiled.
template <typename... Values> constexpr bool takesValues(const RecordTemplate& layout) {
  std::size_t index{0};
  return layout.usable && sizeof...(Values) == static_cast<std::size_t>(layout.fieldCount) &&
         ((fieldType(layout.fields[index++].kind) == itemTypeOf<Values>)&&...);
}

// The template of `items`, a well-formed list; not usable when its record is
// longer than templateColumns or it has more than templateFields data items.
constexpr RecordTemplate makeTemplate(std::span<const EditItem> items) {
  RecordTemplate layout{};
  layout.text.fill(' ');
  layout.usable = true;
  std::int32_t column{0};     // the current column: characters placed plus blanks owed
  std::int32_t readColumn{0}; // the same on input, where literals take no room
  const auto room{static_cast<std::int32_t>(templateColumns)};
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
          static_cast<std::int16_t>(column + item.w),
          static_cast<std::int16_t>(item.w),
          static_cast<std::int16_t>(item.d),
          static_cast<std::int16_t>(readColumn),
      };
      layout.fits[static_cast<std::size_t>(layout.fieldCount - 1)] =
          fieldFit(item.kind, item.w, item.d);
      column += item.w;
      readColumn += item.w;
      layout.length = static_cast<std::int16_t>(column);
      break;
    case EditKind::EndOfList:
      return layout;
    }
  }
  return layout;
}

} // namespace niz
