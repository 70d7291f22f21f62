// Read and write statements: begun on a unit, fed items, ended.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>

#include "format/format-list.h"
#include "io/io-state.h"
#include "io/item.h"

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
// first batch. Failures never return (see raiseError).
void beginWrite(UnitNumber unit, Format format, RecordNumber record,
                std::initializer_list<Item> items, ItemBatchEnd end);
// Begins a read statement likewise.
void beginRead(UnitNumber unit, Format format, RecordNumber record,
               std::initializer_list<Item> items, ItemBatchEnd end);
// Transfers a further batch of the read whose last batch ended with
// MoreItemsFollow, in the same record, where the last batch stopped.
void continueRead(std::initializer_list<Item> items, ItemBatchEnd end);

// The unit connected to `number` for the statement's kind; nullptr when the
// number is not connected. The console's side follows the statement's kind,
// and slot 0 is made to hold the unit chosen.
Unit* findUnit(UnitNumber number);

// The end-of-record step of the statement's unit and kind.
void endRecord(IoStatement& statement);

} // namespace niz
