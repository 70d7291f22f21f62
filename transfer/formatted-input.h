// Formatted reading: the item loop of a formatted read and the taking of
// fields from the record being read.
#pragma once

#include <cstdint>

#include "transfer/edit-area.h"
#include "transfer/item.h"
#include "units/io-state.h"

namespace niz {

// Skips the characters a move owes before the next field; a line end stops
// the skip and stays in the record.
void skipPending(IoStatement& statement);

// Takes up to `w` characters of a numeric field and returns the characters
// kept: blanks, tabs and leading zeros are dropped, a comma ends the field
// and is consumed, a line end ends it and stays. The text may be empty.
EditArea readNumericField(IoStatement& statement, std::int32_t w);

// Takes `w` characters into the character item `value` as they are; a line
// end stops the taking early and the item's remaining positions become
// blanks. Characters beyond the item's length are taken but not stored.
void readCharacterField(IoStatement& statement, const Item& value, std::int32_t w);

// Takes each item's field from the record and stores its value.
void readFormattedItems(IoStatement& statement, ItemBatch items);

} // namespace niz
