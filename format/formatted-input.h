// The item loop of a formatted read.
#pragma once

#include "io/io-state.h"
#include "io/item.h"

namespace niz {

// Takes each item's field from the record and stores its value.
void readFormattedItems(IoStatement& statement, ItemBatch items);

} // namespace niz
