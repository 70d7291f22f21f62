// A formatted write statement that the program issues over and over with
// values of the same types, as its loop does: the unit is looked up once
// for all of them, and the values are edited by their types.
#pragma once

#include <cstdint>
#include <span>

#include "statement/statement.h"
#include "transfer/typed-fill.h"

namespace niz {

// What a repeated write keeps between its writes; each part is valid by
// construction or by one check.
struct WriteRepeat {
  UnitNumber number;        // the unit named
  const FormatList* format; // the format
  Unit* unit;               // the unit found for the number; nullptr: not yet
  std::uint32_t generation; // the unit table's generation when it was found:
                            // the unit is still the number's while it is the same
  bool takes;               // the format's template takes the values' types
};

// The room of the next record of `repeat` straight from its unit's room
// step, with the write statement begun as beginWrite begins it: only when
// its unit was found in the table's present generation and its template
// takes the values; empty otherwise, and nothing done.
std::span<char> roomToRepeat(WriteRepeat& repeat);

// One write of a repeated write the ordinary way: the statement
// beginWrite(number, format, noRecord, values, EndOfStatement), which also
// finds the unit and whether the template takes the values.
void writeRepeated(WriteRepeat& repeat, ItemBatch values);

// Each write(values...) is the statement beginWrite(unit, format, noRecord,
// {item(values)...}, EndOfStatement).
template <typename... Values> class RepeatedWrite {
public:
  RepeatedWrite(UnitNumber unit, const FormatList& format)
      : repeat{unit, &format, nullptr, 0, false} {}
  void write(const Values&... values) {
    if (const std::span<char> room{roomToRepeat(repeat)}; !room.empty()) {
      fillTemplateRecordWith(room, *repeat.format->layout, values...);
      endTemplateRecord(ioState().statement, room);
      return;
    }
    const Item items[]{item(values)...};
    writeRepeated(repeat, items);
  }

private:
  WriteRepeat repeat;
};

} // namespace niz
