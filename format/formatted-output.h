// The item loop of a formatted write.
#pragma once

#include "io/io-state.h"
#include "io/item.h"

namespace niz {

// Edits each item under its edit item and puts the field into the record.
void writeFormattedItems(IoStatement& statement, ItemBatch items);

} // namespace niz
