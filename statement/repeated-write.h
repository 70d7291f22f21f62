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
  Unit* unit;               // the unit found for the number when the template takes the
                            // values; nullptr: not yet, or never
  std::uint32_t generation; // the unit table's generation when it was found:
                            // the unit is still the number's while it is the same
};

// The room of the next record of `repeat` straight from its unit's room
// step, with the write statement begun as beginWrite begins it: only when
// its unit was found in the table's present generation; empty otherwise.
// Inline: every line of a listing passes here.
inline std::span<char> roomToRepeat(WriteRepeat& repeat) {
  IoState& state{ioState()};
  if (repeat.unit == nullptr || repeat.generation != state.table.generation) {
    return {};
  }
  // The number still names the unit found, for a write as for the last one.
  IoStatement& statement{state.statement};
  startStatement(statement, StatementKind::Write, repeat.format, noRecord);
  statement.unit = repeat.unit;
  return repeat.unit->steps->recordRoom(statement,
                                        static_cast<std::size_t>(repeat.format->layout->length));
}

// One write of a repeated write the ordinary way: the statement
// beginWrite(number, format, noRecord, values, EndOfStatement), which also
// finds the unit and whether the template takes the values.
void writeRepeated(WriteRepeat& repeat, ItemBatch values);

// Each write(values...) is the statement beginWrite(unit, format, noRecord,
// {item(values)...}, EndOfStatement).
template <typename... Values> class RepeatedWrite {
public:
  RepeatedWrite(UnitNumber unit, const FormatList& format) : repeat{unit, &format, nullptr, 0} {}
  void write(const Values&... values) {
    if (const std::span<char> room{roomToRepeat(repeat)}; !room.empty()) {
      const RecordTemplate& layout{*repeat.format->layout};
      fillTemplateRecordWith(room, layout, values...);
      endTemplateRecord(ioState().statement, layout, room);
      return;
    }
    const Item items[]{item(values)...};
    writeRepeated(repeat, items);
  }

private:
  WriteRepeat repeat;
};

} // namespace niz
