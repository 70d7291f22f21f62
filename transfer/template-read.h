// Formatted reads taken straight from the columns of a record that lies
// whole in the unit's buffer, without the item-by-item walk.
#pragma once

#include "transfer/item.h"
#include "units/io-state.h"

namespace niz {

// Takes `values` from their fields' columns when the statement's list has a
// layout, the values fill its next fields one by one with matching types,
// and the characters the item loop would take for them (the moves and the
// fields) lie in the unit's buffer from the record's start on, with no line
// end among them and no comma in a numeric field. A statement at its very
// start with an empty buffer first loads the record, as its first character
// taken would. The values are then stored, a failed conversion reported, and
// the statement left exactly as the item loop would have done it. False,
// with nothing more taken, otherwise.
bool readByTemplate(IoStatement& statement, ItemBatch values);

} // namespace niz
