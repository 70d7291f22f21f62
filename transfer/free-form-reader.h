// Free-form reading of typed answers.
#pragma once

#include "transfer/item.h"
#include "units/io-state.h"

namespace niz {

// Resets the reader for a new statement.
void startFreeFormRead(IoStatement& statement);

// Finds each item's value in the input and assigns it.
void readFreeFormItems(IoStatement& statement, ItemBatch items);

// The end of the statement: the rest of the line is dropped unless a line
// end already ended the last value.
void finishFreeFormRead(IoStatement& statement);

} // namespace niz
