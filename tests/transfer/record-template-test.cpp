// Records placed from their template against the general format walk: the
// same bytes for every kind of value, and the values the template refuses.
#include "transfer/record-template.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "app/program-formats.h"
#include "support/memory-record.h"
#include "transfer/format-walk.h"
#include "transfer/formatted-output.h"
#include "transfer/template-write.h"

namespace niz {
namespace {

constexpr double infinity{std::numeric_limits<double>::infinity()};

// indices: the I5 field's ends, its asterisks, negatives, the 32-bit limits
const std::vector<std::int32_t> indices{1,
                                        0,
                                        7,
                                        99999,
                                        100000,
                                        -1,
                                        -9999,
                                        -10000,
                                        12345,
                                        10001,
                                        std::numeric_limits<std::int32_t>::min(),
                                        std::numeric_limits<std::int32_t>::max()};

// elements: F15.4's rounding, carries, asterisks, negative zero texts, tiny
// values, values that are not finite
const std::vector<double> elements{0.0,
                                   -0.0,
                                   0.5,
                                   -0.25,
                                   1.5,
                                   -1000.0,
                                   1234.56789,
                                   9999999999.99994,
                                   9999999999.99995,
                                   1e10,
                                   -999999999.9999,
                                   -999999999.99995,
                                   -1e9,
                                   0.00015,
                                   0.00007,
                                   0.00005,
                                   0.00003,
                                   -0.00003,
                                   -0.00005,
                                   -0.000003,
                                   0.99995,
                                   -0.99995,
                                   123456789.12345,
                                   4999.99995,
                                   1e-300,
                                   5e-324,
                                   1e300,
                                   infinity,
                                   -infinity,
                                   std::numeric_limits<double>::quiet_NaN()};

// The record `list` makes of `values` through its template, as a repeated
// write fills it.
template <const FormatList& list, typename... Values>
std::string byTemplate(const Values&... values) {
  testing::MemoryRecord record{};
  testing::startWriting(record, &list);
  const std::size_t written{writeTemplateRecords(
      record.statement, *list.layout, 1, [&](std::span<char> place, std::size_t) {
        fillTemplateRecordWith<*list.layout>(place, values...);
      })};
  return testing::written(record) + "|" + std::to_string(record.statement.recordLength) +
         (written == 1 ? "" : ", not written");
}

// The record `list` makes of `values` through the format walk alone.
template <typename... Values> std::string byWalk(const FormatList& list, const Values&... values) {
  const FormatList walked{list.items};
  testing::MemoryRecord record{};
  testing::startWriting(record, &walked);
  writeFormattedItems(record.statement, std::array{item(values)...});
  finishFormat(record.statement);
  return testing::written(record) + "|" + std::to_string(record.statement.recordLength);
}

TEST(RecordTemplate, GivesTheBytesOfTheFormatWalk) {
  const std::array<char, 2> labelI{'i', '='};
  const std::array<char, 2> labelOdd{'a', 'b'};
  for (const std::int32_t index : indices) {
    for (const double element : elements) {
      const std::string trace{"i " + std::to_string(index) + ", d " + testing::shown(element)};
      EXPECT_EQ(byTemplate<ListingFormat>(index, element), byWalk(ListingFormat, index, element))
          << trace;
      EXPECT_EQ(byTemplate<RecordFormat>(index, element), byWalk(RecordFormat, index, element))
          << trace;
      EXPECT_EQ(byTemplate<ReadBackFormat>(labelI, index, labelOdd, element),
                byWalk(ReadBackFormat, labelI, index, labelOdd, element))
          << trace;
    }
  }
  EXPECT_EQ(byTemplate<ListingFormat>(1, 1.0), "        i=    1         d=         1.0000|41");
}

// Values the template cannot place are refused when the program is
// compiled; a unit without room for the whole record gets nothing.
TEST(RecordTemplate, PlacesOnlyWhatItCan) {
  // why the template is not used: fewer values than fields, more, a real
  // under I5, an integer under F15.4, a character value under I5
  static_assert(takesValues<std::int32_t, double>(listingLayout));
  static_assert(!takesValues<std::int32_t>(listingLayout));
  static_assert(!takesValues<std::int32_t, double, std::int32_t>(listingLayout));
  static_assert(!takesValues<double, double>(listingLayout));
  static_assert(!takesValues<std::int32_t, std::int32_t>(listingLayout));
  static_assert(!takesValues<std::array<char, 1>, double>(listingLayout));
  testing::MemoryRecord record{};
  testing::startWriting(record, &ListingFormat);
  record.unit.buffer.limit = 39;
  EXPECT_EQ(writeTemplateRecords(record.statement, listingLayout, 1,
                                 [](std::span<char>, std::size_t) { FAIL() << "filled"; }),
            0U);
  EXPECT_EQ(testing::written(record), "");
}

TEST(RecordTemplate, IsMadeFromTheListAlone) {
  struct Case {
    const char* name;            // the list
    std::vector<EditItem> items; // its edit items
    bool usable;                 // a template can be made
    std::string text;            // its text, up to its length
    std::int16_t fields;         // its data fields
  };
  // list | items | usable | text | fields
  const std::vector<Case> cases{
      {"the listing",
       {listingItems, listingItems + 7},
       true,
       "        i=              d=               ",
       2},
      {"a move at the end adds nothing", {editI(3), tabRight(5), endOfList()}, true, "   ", 1},
      {"a literal at the end", {editI(2), literal("ab"), endOfList()}, true, "  ab", 1},
      {"a record longer than the room", {tabRight(79), editI(2), endOfList()}, false, "", 0},
      {"a literal beyond the room", {tabRight(79), literal("ab"), endOfList()}, false, "", 0},
      {"more fields than the template holds",
       {editI(1), editI(1), editI(1), editI(1), editI(1), editI(1), editI(1), editI(1), editI(1),
        endOfList()},
       false,
       "",
       0},
  };
  for (const Case& c : cases) {
    const RecordTemplate layout{makeTemplate(c.items)};
    EXPECT_EQ(layout.usable, c.usable) << c.name;
    if (c.usable) {
      EXPECT_EQ(std::string(layout.text.data(), static_cast<std::size_t>(layout.length)), c.text)
          << c.name;
      EXPECT_EQ(layout.fieldCount, c.fields) << c.name;
    }
  }
}

// A record is filled only up to its length, whatever the room its unit
// gave and the template's whole text: the bytes after it stay as they were.
TEST(RecordTemplate, FillsNothingPastItsRoom) {
  const double element{-1234.5};
  const auto length{static_cast<std::size_t>(listingLayout.length)};
  for (const std::size_t roomSize : {length, length + 1, templateColumns - 1, templateColumns}) {
    std::string bytes(templateColumns + 8, '#');
    fillTemplateRecordWith<listingLayout>({bytes.data(), roomSize}, -42, element);
    EXPECT_EQ(bytes.substr(0, length), "        i=  -42         d=     -1234.5000") << roomSize;
    EXPECT_EQ(bytes.find_first_of('#'), length) << "room " << roomSize << ": " << bytes;
  }
}

} // namespace
} // namespace niz
