// The item loop of a formatted write: the walk to each value's edit item,
// and its field edited and put into the record.
#pragma once

#include <cstdint>

#include "transfer/format-list.h"
#include "transfer/item.h"
#include "units/io-state.h"

namespace niz {

// Puts the field of `value` under `edit` (Iw, Fw.d or Aw) into the record
// through the field editor: the blanks before its text owed, then the text;
// or w asterisks. A value whose type does not go with the edit item is
// asterisks (the program pairs them all correctly).
void putField(IoStatement& statement, const Item& value, const EditItem& edit);

// Edits each item under its edit item and puts the field into the record.
void writeFormattedItems(IoStatement& statement, ItemBatch items);

} // namespace niz
