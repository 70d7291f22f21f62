// Free-form writing of character values into console records.
#pragma once

#include "transfer/item.h"
#include "units/io-state.h"

namespace niz {

// Starts the statement's first record: the leading blank is owed.
void startFreeFormWrite(IoStatement& statement);

// Puts each item into records of at most 79 characters after the blank.
void writeFreeFormItems(IoStatement& statement, ItemBatch items);

} // namespace niz
