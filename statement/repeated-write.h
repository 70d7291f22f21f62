// A formatted write statement that the program issues over and over with
// values of the same types, as its loop does: the writes go in batches, each
// begun as any write begins, and the values are edited by their types.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <tuple>

#include "statement/statement-steps.h"
#include "transfer/template-write.h"

namespace niz {

// Each write is the statement beginWrite(unit, list, noRecord,
// {item(values)...}, EndOfStatement). The list is a constant whose layout
// takes the values, so that the places and editors of its fields are known
// where the records are filled.
template <const FormatList& list, typename... Values> class RepeatedWrite {
  static constexpr const RecordTemplate& layout{*list.layout};
  static_assert(takesValues<Values...>(layout));

public:
  explicit RepeatedWrite(UnitNumber unit) : number{unit} {}

  // `count` writes one after another, the values of each the tuple that
  // `next()` returns, called just before its write, as in a loop of write;
  // `next` does no input or output. Each batch is begun as one write, its
  // unit found by number, and as many records as the unit has room for are
  // written from the template side by side; what the unit and the statement
  // are left with is what the last write leaves.
  template <typename Next> void writeEach(std::int64_t count, Next next) {
    while (count > 0) {
      auto values{next()};
      IoStatement* const statement{startWrite(number, list)};
      if (statement == nullptr) {
        --count; // this write failed and made its report
        continue;
      }
      const auto wanted{static_cast<std::size_t>(std::min<std::int64_t>(count, batchLimit))};
      std::size_t written{writeTemplateRecords(
          *statement, layout, wanted, [&](std::span<char> place, std::size_t index) {
            if (index > 0) {
              values = next();
            }
            std::apply([&](const auto&... each) { fillTemplateRecordWith<layout>(place, each...); },
                       values);
          })};
      if (written == 0) {
        std::apply(
            [&](const auto&... each) {
              writeByItems(*statement, std::array{item(each)...}, ItemBatchEnd::EndOfStatement);
            },
            values);
        written = 1;
      }
      count -= static_cast<std::int64_t>(written);
    }
  }

private:
  // More records than any room holds: a batch asks for no more.
  static constexpr std::int64_t batchLimit{1 << 30};

  UnitNumber number; // the unit named
};

} // namespace niz
