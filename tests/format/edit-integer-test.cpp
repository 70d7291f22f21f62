// Tests of integer editing, alone and placed under I5.
#include "format/output-editing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string_view>

#include "memory-record.h"

namespace niz {
namespace {

struct IntegerCase {
  std::int32_t value;     // the value edited
  std::string_view text;  // editInteger's text
  std::string_view field; // the field under I5
};

// value, text, I5 field
constexpr IntegerCase integerCases[] = {
    {1, "1", "    1"},
    {-42, "-42", "  -42"},
    {99999, "99999", "99999"},
    {-9999, "-9999", "-9999"},
    {100000, "100000", "*****"},
    {-10000, "-10000", "*****"},
    {0, "0", "    0"},
    {std::numeric_limits<std::int32_t>::min(), "-2147483648", "*****"},
    {std::numeric_limits<std::int32_t>::max(), "2147483647", "*****"},
};

TEST(EditInteger, TextAndFieldUnderI5) {
  for (const IntegerCase& test : integerCases) {
    const EditArea text{editInteger(test.value)};
    testing::MemoryRecord record{};
    testing::startWriting(record, nullptr);
    placeField(record.statement, text, 5);
    EXPECT_EQ(textOf(text), test.text) << "value " << test.value;
    EXPECT_EQ(testing::written(record), test.field)
        << "value " << test.value << ": expected [" << test.field << "] got ["
        << testing::written(record) << "]";
  }
}

} // namespace
} // namespace niz
