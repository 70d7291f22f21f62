// Formatted records written whole from their template, straight into the
// room their unit gives where it puts its output: the route of the writes
// the program repeats.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>

#include "transfer/item.h"
#include "transfer/record-template.h"
#include "units/io-state.h"

namespace niz {

inline void editTemplateField(char* record, const RecordTemplate& layout, std::size_t index,
                              const Item& value) {
  const FieldPlace& field{layout.fields[index]};
  (void)editField(record + field.end, field.kind, field.w, field.d, layout.fits[index], value);
}

// Writes the record of `values`, one for each field in order, of the types
// the layout takes, from `layout` at the front of `room`, which holds at
// least the layout's length. The layout is a constant, so that each field's
// place, width and editor are.
template <const RecordTemplate& layout, typename... Values>
[[gnu::flatten]] void fillTemplateRecordWith(std::span<char> room, const Values&... values) {
  std::copy_n(layout.text.begin(), layout.length, room.data());
  [&]<std::size_t... index>(std::index_sequence<index...>) {
    (editTemplateField(room.data(), layout, index, item(values)), ...);
  }
  (std::index_sequence_for<Values...>{});
}

// Up to `wanted` (at least 1) records of `layout` written one after another
// in the room the statement's unit gives once: `fill(place, index)` writes
// record `index` from its template at the front of `place`, in order, and
// the unit's step ends them all, leaving the statement as the end of that
// many records would. Returns how many were written; 0: the unit gave no
// room, nothing was done, and the item loop is the way.
template <typename Fill>
std::size_t writeTemplateRecords(IoStatement& statement, const RecordTemplate& layout,
                                 std::size_t wanted, Fill fill) {
  const auto length{static_cast<std::size_t>(layout.length)};
  const UnitSteps& steps{*statement.unit->steps};
  const RecordRoom room{steps.recordRoom(statement, length, wanted)};
  for (std::size_t index{0}; index < room.records; ++index) {
    fill(placeOf(room, index), index);
  }
  if (room.records != 0) {
    steps.endPlacedRecords(statement, room, length, room.records);
  }
  return room.records;
}

} // namespace niz
