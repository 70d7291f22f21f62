// A formatted write statement that the program issues over and over with
// values of the same types, as its loop does: the unit is looked up once
// for all of them, and the values are edited by their types.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <tuple>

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

// Room for up to `wanted` next records of `repeat` straight from its unit's
// room step, with the write statement begun as beginWrite begins it: only
// when its unit was found in the table's present generation; none
// otherwise. Inline: every batch of a listing passes here.
inline RecordRoom roomToRepeat(WriteRepeat& repeat, std::size_t wanted) {
  IoState& state{ioState()};
  if (repeat.unit == nullptr || repeat.generation != state.table.generation) {
    return {};
  }
  // The number still names the unit found, for a write as for the last one.
  IoStatement& statement{state.statement};
  startStatement(statement, StatementKind::Write, repeat.format, noRecord);
  statement.unit = repeat.unit;
  return repeat.unit->steps->recordRoom(
      statement, static_cast<std::size_t>(repeat.format->layout->length), wanted);
}

// One write of a repeated write the ordinary way: the statement
// beginWrite(number, format, noRecord, values, EndOfStatement), which also
// finds the unit and whether the template takes the values.
void writeRepeated(WriteRepeat& repeat, ItemBatch values);

// Each write is the statement beginWrite(unit, format, noRecord,
// {item(values)...}, EndOfStatement).
template <typename... Values> class RepeatedWrite {
public:
  RepeatedWrite(UnitNumber unit, const FormatList& format) : repeat{unit, &format, nullptr, 0} {}

  void write(const Values&... values) {
    writeEach(1, [&] { return std::tuple<Values...>{values...}; });
  }

  // `count` writes one after another, the values of each the tuple that
  // `next()` returns, called just before its write, as in a loop of write;
  // `next` does no input or output. As many records as the unit has room
  // for are filled side by side and ended at once: one check, one statement
  // start and one room step serve them all, and what the unit and the
  // statement are left with is what the last write leaves.
  template <typename Next> void writeEach(std::int64_t count, Next next) {
    while (count > 0) {
      auto values{next()};
      const auto wanted{static_cast<std::size_t>(std::min<std::int64_t>(count, batchLimit))};
      const RecordRoom room{roomToRepeat(repeat, wanted)};
      if (room.records == 0) {
        std::apply([this](const auto&... each) { writeOrdinary(each...); }, values);
        --count;
        continue;
      }
      // A unit found means a template that takes the values.
      const RecordTemplate& layout{*repeat.format->layout};
      for (std::size_t index{0};;) {
        std::apply(
            [&](const auto&... each) {
              fillTemplateRecordWith(placeOf(room, index), layout, each...);
            },
            values);
        if (++index == room.records) {
          break;
        }
        values = next();
      }
      endTemplateRecords(ioState().statement, layout, room, room.records);
      count -= static_cast<std::int64_t>(room.records);
    }
  }

private:
  // More records than any room holds: a batch asks for no more.
  static constexpr std::int64_t batchLimit{1 << 30};

  void writeOrdinary(const Values&... values) {
    const Item items[]{item(values)...};
    writeRepeated(repeat, items);
  }

  WriteRepeat repeat;
};

} // namespace niz
