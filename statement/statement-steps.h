// The steps of a write statement that a repeated write takes one at a time:
// started on its unit, then written from its template or by the item loop.
#pragma once

#include "transfer/format-list.h"
#include "transfer/item.h"
#include "units/io-state.h"
#include "units/unit-table.h"

namespace niz {

// The write statement beginWrite(number, format, noRecord, ...) started, its
// unit found: the statement, or nullptr when the number is not connected
// (reported).
IoStatement* startWrite(UnitNumber number, const FormatList& format);

// The rest of a started write by the item loop: the unit's begin step, then
// the values.
void writeByItems(IoStatement& statement, ItemBatch values, ItemBatchEnd end);

} // namespace niz
