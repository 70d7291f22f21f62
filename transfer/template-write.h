// A formatted record written whole from its template, straight into the
// room its unit gives where it puts its output.
#pragma once

#include <algorithm>
#include <cstring>
#include <span>

#include "transfer/item.h"
#include "transfer/record-template.h"
#include "units/io-state.h"

namespace niz {

// True when `layout` can write `values`: usable, and one value of the
// matching type for each field.
bool templateTakes(const RecordTemplate& layout, ItemBatch values);

// Copies the layout's text to the front of `room`, which holds at least the
// layout's length: the whole template at once where the room has it, a copy
// of fixed size that needs no call.
inline void copyTemplateText(std::span<char> room, const RecordTemplate& layout) {
  if (room.size() >= templateColumns) {
    // subtle: sixteen bytes at a time; one copy of the whole is a string
    // instruction, slow to start for so few bytes.
    static_assert(templateColumns % 16 == 0);
#pragma GCC unroll 8
    for (std::size_t at{0}; at < templateColumns; at += 16) {
      std::memcpy(room.data() + at, layout.text.data() + at, 16);
    }
    return;
  }
  std::copy_n(layout.text.begin(), layout.length, room.data());
}

// Writes the record of `values` (which the layout takes) from `layout` at
// the front of `room`, which holds at least the layout's length; nothing is
// written past the room's end.
void fillTemplateRecord(std::span<char> room, const RecordTemplate& layout, ItemBatch values);

// Ends the first `count` records of `layout` filled in `room`, the room the
// statement's unit gave, by the unit's step that ends placed records; that
// step leaves the statement as the end of any record does.
inline void endTemplateRecords(IoStatement& statement, const RecordTemplate& layout,
                               const RecordRoom& room, std::size_t count) {
  statement.unit->steps->endPlacedRecords(statement, room, static_cast<std::size_t>(layout.length),
                                          count);
}

// The whole write of `values` by the statement's template, when the layout
// takes them and the statement's unit gives room: the record filled there
// and ended by the unit, the statement left as after the item loop and the
// end of its record. False, with nothing done, otherwise.
bool writeByTemplate(IoStatement& statement, ItemBatch values);

} // namespace niz
