// The walk through a format list, apart from the editing of fields.
#pragma once

#include "transfer/format-list.h"
#include "units/io-state.h"

namespace niz {

// Walks to the edit item of the next data value, carrying out literals (on
// output) and moves on the way.
const EditItem& nextDataItem(IoStatement& statement);

// At the end of the items: carries out the literals and moves up to the next
// data item or the end of the list, then drops the blanks still owed.
void finishFormat(IoStatement& statement);

} // namespace niz
