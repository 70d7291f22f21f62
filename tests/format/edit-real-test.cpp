// Tests of real editing under Fw.d, placed in its field.
#include "format/output-editing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "memory-record.h"

namespace niz {
namespace {

// The field of `value` under `item`, as written into a record.
std::string fieldOf(double value, const EditItem& item) {
  testing::MemoryRecord record{};
  testing::startWriting(record, nullptr);
  placeField(record.statement, editReal(value, item), item.w);
  return testing::written(record);
}

struct RealCase {
  double value;           // the value edited
  std::string_view field; // the whole field expected
};

// value, F15.4 field (15 characters)
const RealCase f15Cases[] = {
    {0.0, "          .0000"},
    {1.5, "         1.5000"},
    {0.5, "          .5000"},
    {-0.25, "         -.2500"},
    {1234.56789, "      1234.5679"},
    {9999999999.99994, "9999999999.9999"},
    {9999999999.99995, "***************"},
    {1e10, "***************"},
    {-999999999.9999, "-999999999.9999"},
    {-1e9, "***************"},
    {0.00015, "          .0002"},
    {0.00007, "          .0001"},
    {0.00003, "          .0000"},
    {-0.00003, "         -.0000"},
    {-0.000003, "          .0000"},
    {-0.0, "          .0000"},
    {1.0 / 3.0, "          .3333"},
    {0.99995, "         1.0000"},
    {-9.99996, "       -10.0000"}, // a carry adds an integer digit
    {-99.99996, "      -100.0000"},
    {0.00005, "          .0001"},
    {0.00004999, "          .0000"},
    {0.00001, "          .0000"},
    {0.000001, "          .0000"}, // below 10^-5: too small to show
    {1e300, "***************"},
    {std::numeric_limits<double>::infinity(), "***************"},
    {std::numeric_limits<double>::quiet_NaN(), "***************"},
};

TEST(EditReal, F15_4Fields) {
  for (const RealCase& test : f15Cases) {
    const std::string got{fieldOf(test.value, editF(15, 4))};
    EXPECT_EQ(got, test.field) << "value " << testing::shown(test.value) << ": expected ["
                               << test.field << "] got [" << got << "]";
  }
}

struct WidthCase {
  double value;           // the value edited
  std::int32_t w;         // field width
  std::int32_t d;         // digits after the point
  std::string_view field; // the whole field expected
};

// value, w, d, field
const WidthCase otherCases[] = {
    {0.05, 3, 1, " .1"}, // a tie of the 16-digit form rounds up from no kept digit
    {0.04, 3, 1, " .0"},
    {-0.05, 3, 1, "-.1"},
    {99.5, 4, 1, "99.5"},
    {999.95, 5, 1, "*****"}, // carries into a fourth integer digit
    {1.25, 4, 1, " 1.3"},    // ties round away from zero
    {-1.25, 4, 1, "-1.3"},
    {123.456, 6, 2, "123.46"},
    {123.456, 5, 2, "*****"},
    {0.123456789012345678, 20, 18, " .123456789012345700"},
    {12345678901234567890.0, 24, 2, " 12345678901234570000.00"},
};

TEST(EditReal, OtherWidths) {
  for (const WidthCase& test : otherCases) {
    const std::string got{fieldOf(test.value, editF(test.w, test.d))};
    EXPECT_EQ(got, test.field) << "value " << testing::shown(test.value) << " F" << test.w << "."
                               << test.d << ": expected [" << test.field << "] got [" << got << "]";
  }
}

} // namespace
} // namespace niz
