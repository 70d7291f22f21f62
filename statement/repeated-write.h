// A formatted write statement that the program issues over and over, as
// its loop does: the unit is looked up once for all of them.
#pragma once

#include <cstdint>

#include "statement/statement.h"

namespace niz {

// What a repeated write keeps between its writes: the unit its number named,
// valid while the unit table's generation is the one it was found in.
struct WriteRepeat {
  UnitNumber number;        // the unit named
  const FormatList* format; // the format
  Unit* unit;               // the unit found for the number; nullptr: not yet
  std::uint32_t generation; // the unit table's generation when it was found
};

// One write of a repeated write: the statement beginWrite(number, format,
// noRecord, values, EndOfStatement) would be, on the unit found before
// while no unit was connected or released since.
void writeRepeated(WriteRepeat& repeat, ItemBatch values);

// Each write(values...) is the statement beginWrite(unit, format, noRecord,
// {item(values)...}, EndOfStatement).
template <typename... Values> class RepeatedWrite {
public:
  RepeatedWrite(UnitNumber unit, const FormatList& format) : repeat{unit, &format, nullptr, 0} {}
  void write(const Values&... values) {
    const Item items[]{item(values)...};
    writeRepeated(repeat, items);
  }

private:
  WriteRepeat repeat;
};

} // namespace niz
