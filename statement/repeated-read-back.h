// The program's read-back loop: for each record number in turn a formatted
// read of that record and a write of what it read. The records that lie
// whole in place are read side by side, and their writes go in one batch.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <tuple>
#include <utility>

#include "statement/repeated-write.h"
#include "statement/statement.h"
#include "transfer/template-read.h"

namespace niz {

// The read of a record is beginRead(unit, list, rec, {into(targets)...},
// ...) continued before its last target, whose place a read works out from
// the values before it; its write is beginWrite(echoUnit, echoList, noRecord,
// {item(targets)...}, EndOfStatement). The lists are constants, so that the
// places of their fields are known where records are read in place.
template <const FormatList& list, const FormatList& echoList, typename... Values>
class RepeatedReadBack {
public:
  RepeatedReadBack(UnitNumber unit, UnitNumber echoUnit, Values&... targets)
      : number{unit}, echoNumber{echoUnit}, echo{echoUnit}, variables{targets...} {}

  // Records `first` to `last` (none when `last` is below `first`). Before
  // the last, those in place are read a batch at a time and the targets
  // given the batch's last values; a record that is not the usual one (a
  // number out of range, a line end in a field, a conversion that fails)
  // takes the statements, and reports. The last always takes them, so the
  // program and the units are left as the loop of statements leaves them.
  void readEach(std::int32_t first, std::int32_t last) {
    for (std::int64_t rec{first}; rec <= last;) {
      const std::size_t taken{readInPlace(static_cast<std::int32_t>(rec), last - rec)};
      if (taken == 0) {
        readByStatements(static_cast<std::int32_t>(rec));
        ++rec;
      }
      rec += static_cast<std::int64_t>(taken);
    }
  }

private:
  // Records read in place before their writes go, at most.
  static constexpr std::size_t batchSize{256};
  static constexpr std::size_t lastValue{sizeof...(Values) - 1};

  void readByStatements(std::int32_t rec) {
    [&]<std::size_t... index>(std::index_sequence<index...>) {
      beginRead(number, list, rec, {into(std::get<index>(variables))...},
                ItemBatchEnd::MoreItemsFollow);
    }
    (std::make_index_sequence<lastValue>{});
    continueRead({into(std::get<lastValue>(variables))}, ItemBatchEnd::EndOfStatement);
    std::apply(
        [&](const auto&... each) {
          beginWrite(echoNumber, echoList, noRecord, {item(each)...}, ItemBatchEnd::EndOfStatement);
        },
        variables);
  }

  // Reads up to `most` records from `rec` on in place and writes them;
  // returns how many.
  std::size_t readInPlace(std::int32_t rec, std::int64_t most) {
    const Unit* const unit{connectedUnit(number, StatementKind::Read)};
    if (most <= 0 || unit == nullptr) {
      return 0;
    }
    const std::size_t taken{readTemplateRecords<*list.layout>(
        *unit, rec,
        std::span{batch}.first(static_cast<std::size_t>(std::min<std::int64_t>(most, batchSize))))};
    if (taken > 0) {
      variables = batch[taken - 1];
      std::size_t written{0};
      echo.writeEach(static_cast<std::int64_t>(taken), [&] { return batch[written++]; });
    }
    return taken;
  }

  UnitNumber number;                                    // the unit read
  UnitNumber echoNumber;                                // the unit written
  RepeatedWrite<echoList, Values...> echo;              // the writes
  std::tuple<Values&...> variables;                     // the targets of the reads
  std::array<std::tuple<Values...>, batchSize> batch{}; // the records read in place
};

// The read of each record number from `first` to `last` into `targets`, and
// its write, by a RepeatedReadBack.
template <const FormatList& list, const FormatList& echoList, typename... Values>
void readBackEach(UnitNumber unit, UnitNumber echoUnit, std::int32_t first, std::int32_t last,
                  Values&... targets) {
  RepeatedReadBack<list, echoList, Values...>{unit, echoUnit, targets...}.readEach(first, last);
}

} // namespace niz
