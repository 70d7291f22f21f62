// Formatted reads taken straight from the columns of a record that lies
// whole in the unit's buffer, without the item-by-item walk.
#pragma once

#include <cstddef>

#include "transfer/item.h"
#include "units/io-state.h"

namespace niz {

// Takes the first of `values` from their fields' columns when the
// statement's list has a layout, the values fill its next fields one by one,
// and the characters the item loop would take for them (the moves and the
// fields) lie in the unit's buffer from the record's start on. A statement
// at its very start with an empty buffer first loads the record, as its
// first character taken would. Each field is taken by the item loop's
// rules, a failed conversion reported, and the statement left exactly as
// the item loop would leave it. Returns how many values were taken: it
// stops before a value of another type than its field's or a move that
// meets a line end, and after a field that a line end or a comma ended
// early; the item loop takes the rest.
std::size_t readByTemplate(IoStatement& statement, ItemBatch values);

} // namespace niz
