// Tests of the formatted write item loop on whole records.
#include "format/formatted-output.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/program-formats.h"
#include "format/format-walk.h"
#include "memory-record.h"

namespace niz {
namespace {

constexpr EditItem labelItems[] = {editA(4), literal("|"), editA(1),   literal("|"),
                                   editA(2), tabRight(3),  endOfList()};
static_assert(wellFormed(labelItems));
constexpr FormatList labels{labelItems};

// The record a whole formatted write of `items` with `list` leaves.
std::string writeRecord(const FormatList& list, const std::vector<Item>& items,
                        std::int16_t& recordLength) {
  testing::MemoryRecord record{};
  testing::startWriting(record, &list);
  writeFormattedItems(record.statement, {items.data(), items.size()});
  finishFormat(record.statement);
  recordLength = record.statement.recordLength;
  EXPECT_EQ(record.statement.pendingBlanks, 0) << "blanks still owed at the record's end";
  return testing::written(record);
}

TEST(FormattedOutput, ListingRecord) {
  const double value{1.5};
  std::int16_t recordLength{0};
  const std::string got{writeRecord(ListingFormat, {item(1), item(value)}, recordLength)};
  EXPECT_EQ(got, "        i=    1         d=         1.5000");
  EXPECT_EQ(got.size(), 41U);
  EXPECT_EQ(recordLength, 41);
}

TEST(FormattedOutput, FinishCarriesOutLiteralsUpToTheNextDataItem) {
  std::int16_t recordLength{0};
  const std::string got{writeRecord(ListingFormat, {item(1)}, recordLength)};
  EXPECT_EQ(got, "        i=    1         d=");
  EXPECT_EQ(recordLength, 26);
}

TEST(FormattedOutput, CharacterFields) {
  const std::array<char, 2> label{'i', '='};
  std::int16_t recordLength{0};
  // A4 pads on the left, A1 keeps the first character, A2 writes as is; the
  // final 3X adds nothing.
  const std::string got{writeRecord(labels, {item("ab"), item("xyz"), item(label)}, recordLength)};
  EXPECT_EQ(got, "  ab|x|i=");
  EXPECT_EQ(recordLength, 9);
}

TEST(FormattedOutput, MismatchedItemIsAsterisksAndExtraValueIsSkipped) {
  const double value{2.0};
  std::int16_t recordLength{0};
  // A real under I5 and an integer under F15.4 keep their widths; a third
  // value has no data item left.
  const std::string got{writeRecord(ListingFormat, {item(value), item(7), item(9)}, recordLength)};
  EXPECT_EQ(got, "        i=*****         d=***************");
}

} // namespace
} // namespace niz
