// Read, write and close statements: begun on a unit, fed items, ended.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>

#include "transfer/field-placing.h"
#include "transfer/format-list.h"
#include "transfer/item.h"
#include "transfer/record-template.h"
#include "units/held-output.h"
#include "units/io-state.h"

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

// What a repeated write keeps between its writes.
struct WriteRepeat {
  UnitNumber number;         // the unit named
  const FormatList* format;  // the format, with a template
  std::uint64_t placedAfter; // the statement count after its last write, when
                             // that placed its whole record; else notPlaced
  RecordTemplate held;       // its record as the unit holds it after another
};
inline constexpr std::uint64_t notPlaced{~std::uint64_t{0}};

// Room for the record of a repeated write straight after its last one,
// framed as its unit holds it: only while nothing else has run since that
// write placed its whole record, and the unit's held output has the room;
// nullptr otherwise. The write is then begun; hold what it placed with
// holdPlaced.
char* roomToWriteAgain(WriteRepeat& repeat);

// One write of a repeated write, the ordinary way.
void writeAgain(WriteRepeat& repeat, std::initializer_list<Item> items);

// A formatted write statement that the program issues over and over with
// values of the same types, as its loop does: each write(values...) is the
// statement beginWrite(unit, format, noRecord, {item(values)...},
// EndOfStatement) would be. While nothing else has run on the I/O layer
// since the last write placed its whole record where the unit puts its
// output, the number still names that unit, the template still takes such
// values, and the statement's state is already what the write would set:
// the record goes straight after the last, its fields edited from the
// values as they are.
template <typename... Values> class RepeatedWrite {
public:
  RepeatedWrite(UnitNumber unit, const FormatList& format) : repeat{unit, &format, notPlaced, {}} {}
  void write(const Values&... values) {
    if (char* const room{roomToWriteAgain(repeat)}; room != nullptr) {
      fillWith(room, repeat.held, values...);
      holdPlaced(static_cast<std::size_t>(repeat.held.length));
      return;
    }
    writeAgain(repeat, {item(values)...});
  }

private:
  WriteRepeat repeat;
};

// The close statement: ends the connection of `number` with its unit's close
// step (what its buffer still holds is written out); a number not connected
// is left alone. A file is kept unless the disposition is Delete.
void closeUnit(UnitNumber number, Disposition disposition);

// The exit step: closes the units of slots 1 to 20 in slot order, then the
// console side that the last statement's kind selects, and writes out all
// output still held.
void closeAllUnits();

} // namespace niz
