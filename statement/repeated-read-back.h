// A formatted read of one record by number that the program issues over and
// over for the numbers one after another, each followed by a write of what
// it read, as its read-back loop does: the records that lie whole in place
// are read side by side, and their writes go in one batch.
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

// The read of each record is the statement beginRead(unit, list, rec,
// {into(targets)...}, ...) continued before its last target, as a read that
// works out where its last value goes from those it has just read; the write
// after it is beginWrite(echoUnit, echoList, noRecord, {item(targets)...},
// EndOfStatement). Both lists are constants whose layouts take the targets,
// so that the places of their fields are known where the records are read
// in place and written.
template <const FormatList& list, const FormatList& echoList, typename... Values>
class RepeatedReadBack {
public:
  RepeatedReadBack(UnitNumber unit, UnitNumber echoUnit, Values&... targets)
      : number{unit}, echoNumber{echoUnit}, echo{echoUnit}, variables{targets...} {}

  // The read and the write for each record number from `first` to `last`
  // (none when `last` is below `first`). Before the last record, the records
  // that lie whole where the unit reads them from are read in place by the
  // same field rules, a batch at a time, and written in one batch, the
  // targets then given the batch's last values; a record that would do
  // anything but give its fields (a number out of range, a line end in a
  // field, a conversion that fails) takes the statements, and reports. The
  // last record always takes the statements, so what the program and the
  // units are left with is what the loop of statements leaves.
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
