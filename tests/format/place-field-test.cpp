// Tests of placing a field: owed blanks and the text, or asterisks.
#include "format/output-editing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "memory-record.h"

namespace niz {
namespace {

struct PlaceCase {
  std::int16_t pendingBefore; // blanks already owed (a move before the field)
  std::string_view text;      // the edited text
  std::int32_t w;             // field width
  std::string_view written;   // record text expected
};

// blanks owed before, text, w, record text
constexpr PlaceCase placeCases[] = {
    {0, "42", 5, "   42"},        {0, "12345", 5, "12345"},     {0, "123456", 5, "*****"},
    {3, "42", 5, "      42"},     {3, "123456", 5, "   *****"}, {0, "", 3, "   "},
    {0, "x", 12, "           x"},
};

TEST(PlaceField, JustifiesOrFillsWithAsterisks) {
  for (const PlaceCase& test : placeCases) {
    testing::MemoryRecord record{};
    testing::startWriting(record, nullptr);
    record.statement.pendingBlanks = test.pendingBefore;
    EditArea text{};
    append(text, test.text);
    placeField(record.statement, text, test.w);
    const std::string got{testing::written(record)};
    EXPECT_EQ(got, test.written) << "[" << test.text << "] in " << test.w << " after "
                                 << test.pendingBefore << " owed: expected [" << test.written
                                 << "] got [" << got << "]";
    EXPECT_EQ(record.statement.recordLength + record.statement.pendingBlanks,
              test.pendingBefore + test.w)
        << "[" << test.text << "] in " << test.w << ": the column must advance by w";
  }
}

TEST(PlaceField, TextBeyondTheEditAreaIsAsterisks) {
  testing::MemoryRecord record{};
  testing::startWriting(record, nullptr);
  EditArea text{};
  for (int count{0}; count < 300; ++count) {
    append(text, '7');
  }
  EXPECT_EQ(text.length, editAreaSize + 1);
  placeField(record.statement, text, 200);
  EXPECT_EQ(testing::written(record), std::string(200, '*'));
}

} // namespace
} // namespace niz
