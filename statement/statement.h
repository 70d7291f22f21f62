// Read, write and close statements: begun on a unit, fed items, ended.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>

#include "transfer/format-list.h"
#include "transfer/item.h"
#include "units/io-state.h"
#include "units/unit-table.h"

namespace niz {

// The format of a statement: a format list, or free-form.
struct Format {
  constexpr Format(const FormatList& given) : list{&given} {} // NOLINT: implicit by design
  constexpr Format(std::nullptr_t) : list{nullptr} {}         // NOLINT: implicit by design
  const FormatList* list;                                     // nullptr: free-form
};
inline constexpr std::nullptr_t freeForm{nullptr};

using RecordNumber = std::optional<std::int32_t>;
inline constexpr RecordNumber noRecord{std::nullopt};

// Begins a write statement on `unit` (console for `*`) and transfers the
// first batch. Failures never return (see raiseError); so does a number that
// is not connected.
void beginWrite(UnitNumber unit, Format format, RecordNumber record,
                std::initializer_list<Item> items, ItemBatchEnd end);
// Begins a read statement likewise.
void beginRead(UnitNumber unit, Format format, RecordNumber record,
               std::initializer_list<Item> items, ItemBatchEnd end);
// Transfers a further batch of the read whose last batch ended with
// MoreItemsFollow, in the same record, where the last batch stopped. With no
// read waiting the program has broken its own order: an internal error.
void continueRead(std::initializer_list<Item> items, ItemBatchEnd end);

// The close statement: ends the connection of `number` with its unit's close
// step (what its buffer still holds is written out); a number not connected
// is left alone. A file is kept unless the disposition is Delete.
void closeUnit(UnitNumber number, Disposition disposition);

// The exit step: closes the units of slots 1 to 20 in slot order, then the
// console side that the last statement's kind selects, and writes out all
// output still held.
void closeAllUnits();

} // namespace niz
