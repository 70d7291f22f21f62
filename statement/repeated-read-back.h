// A formatted read of one record by number that the program issues over and
// over for the numbers one after another, each followed by a write of what
// it read, as its read-back loop does: the records that lie whole in place
// are read side by side, and their writes go in one batch.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>

#include "statement/repeated-write.h"
#include "statement/statement.h"
#include "transfer/template-read.h"

namespace niz {

// The beginning of the read statement beginRead(number, format, record,
// ...) up to its unit found: the statement, or nullptr when the number is
// not connected (reported).
IoStatement* openRead(UnitNumber number, const FormatList& format, std::int32_t record);

// Each read is the statement beginRead(unit, list, rec, {into(values)...},
// EndOfStatement) for one record number, and each write after it the
// statement beginWrite(echoUnit, echoList, noRecord, {item(values)...},
// EndOfStatement) with the values just read. Both lists are constants with
// a layout, so that the places of their fields are known where the records
// are read in place and written.
template <const FormatList& list, const FormatList& echoList, typename... Values>
class RepeatedReadBack {
public:
  // The reads take their values into `targets`, the variables the program
  // reads into.
  RepeatedReadBack(UnitNumber unit, UnitNumber echoUnit, Values&... targets)
      : number{unit}, echo{echoUnit}, variables{targets...} {}

  // The read and the write for each record number from `first` to `last`
  // (none when `last` is below `first`). `readOne(rec)` issues both as
  // statements, into the targets. Before the last record, the records that
  // lie whole where the unit reads them from are instead read here by the
  // same field rules, a batch at a time, and written in one batch, the
  // targets then given the batch's last values: where a record would do
  // anything but give its fields (a number out of range, a line end in a
  // field, a conversion that fails), `readOne` takes it, and reports. The
  // last record always takes the statements, so what the program and the
  // units are left with is what the loop of statements leaves.
  template <typename ReadOne>
  void readEach(std::int32_t first, std::int32_t last, ReadOne readOne) {
    for (std::int64_t rec{first}; rec <= last;) {
      const std::size_t taken{readInPlace(static_cast<std::int32_t>(rec), last - rec)};
      if (taken == 0) {
        readOne(static_cast<std::int32_t>(rec));
        ++rec;
      }
      rec += static_cast<std::int64_t>(taken);
    }
  }

private:
  // Records read in place before their writes go, at most.
  static constexpr std::size_t batchSize{256};
  using Record = std::tuple<Values...>; // the values of one record

  // Reads up to `most` records from `rec` on in place and writes them;
  // returns how many.
  std::size_t readInPlace(std::int32_t rec, std::int64_t most) {
    // The values as a write takes them: the layout must have one field of
    // each one's type.
    if (most <= 0 || !templateTakes(*list.layout, itemsOf(batch[0]))) {
      return 0;
    }
    IoStatement* const statement{openRead(number, list, rec)};
    if (statement == nullptr) {
      return 0;
    }
    const RecordsInPlace records{statement->unit->steps->recordsInPlace(
        *statement, static_cast<std::size_t>(std::min<std::int64_t>(most, batchSize)))};
    std::size_t taken{0};
    while (taken < records.records &&
           readRecordInPlace(records.first + taken * records.stride, batch[taken])) {
      ++taken;
    }
    if (taken > 0) {
      variables = batch[taken - 1];
      std::size_t written{0};
      echo.writeEach(static_cast<std::int64_t>(taken), [&] { return batch[written++]; });
    }
    return taken;
  }

  static bool readRecordInPlace(const char* record, Record& values) {
    return std::apply(
        [record](auto&... each) { return readTemplateRecordInto<*list.layout>(record, each...); },
        values);
  }

  UnitNumber number;                       // the unit named
  RepeatedWrite<echoList, Values...> echo; // the writes
  std::tuple<Values&...> variables;        // the targets of the reads
  std::array<Record, batchSize> batch{};   // the records read in place
};

} // namespace niz
