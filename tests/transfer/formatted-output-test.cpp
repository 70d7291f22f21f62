// Tests of formatted writing: Iw and Fw.d texts, fields placed as text or
// asterisks, and whole records.
#include "transfer/formatted-output.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "app/program-formats.h"
#include "support/memory-record.h"
#include "transfer/field-editor.h"
#include "transfer/format-walk.h"
#include "units/record-buffer.h"

namespace niz {
namespace {

struct IntegerCase {
  std::int32_t value;     // the value edited
  std::string_view field; // the field under I5
};

// The field of `value` under `edit`, edited twice: by the item loop into a
// record, and by the field editor alone over blanks, as a template's record
// holds them; the two must agree, and the editor must touch nothing before
// the field.
std::string fieldOf(const Item& value, const EditItem& edit) {
  testing::MemoryRecord record{};
  testing::startWriting(record, nullptr);
  putField(record.statement, value, edit);
  const std::string byLoop{testing::written(record)};
  std::string byEditor(static_cast<std::size_t>(edit.w) + 2, ' ');
  byEditor.front() = '<';
  char* const end{byEditor.data() + 1 + edit.w};
  const FieldFit fit{fieldFit(edit.kind, edit.w, edit.d)};
  if (edit.kind == EditKind::EditI) {
    (void)editIntegerField(end, edit.w, fit, value.integer);
  } else if (edit.kind == EditKind::EditF) {
    (void)editRealField(end, edit.w, edit.d, fit, *static_cast<const double*>(value.source));
  } else {
    (void)editCharacterField(end, edit.w, charactersOf(value));
  }
  EXPECT_EQ(byEditor.front(), '<') << "the editor wrote before its field";
  EXPECT_EQ(byEditor.substr(1, static_cast<std::size_t>(edit.w)), byLoop)
      << "the field editor alone and the item loop differ";
  return byLoop;
}

std::string fieldOf(double value, const EditItem& edit) { return fieldOf(item(value), edit); }

// value, I5 field
constexpr IntegerCase integerCases[] = {
    {1, "    1"},
    {-42, "  -42"},
    {99999, "99999"},
    {-9999, "-9999"},
    {100000, "*****"},
    {-10000, "*****"},
    {0, "    0"},
    {std::numeric_limits<std::int32_t>::min(), "*****"},
    {std::numeric_limits<std::int32_t>::max(), "*****"},
};

TEST(EditInteger, FieldsUnderI5) {
  for (const IntegerCase& test : integerCases) {
    const std::string got{fieldOf(item(test.value), editI(5))};
    EXPECT_EQ(got, test.field) << "value " << test.value << ": expected [" << test.field
                               << "] got [" << got << "]";
  }
}

// A value too wide for its field is w asterisks at every width, the narrow
// ones and those past the editor's fixed-size stores alike, and nothing is
// written before the field.
TEST(EditInteger, AsterisksFillEveryWidth) {
  for (std::int32_t w{1}; w <= 20; ++w) {
    const std::string stars(static_cast<std::size_t>(w), '*');
    EXPECT_EQ(fieldOf(1e300, editF(w, 0)), stars) << "F" << w << ".0";
    if (w <= 10) {
      EXPECT_EQ(fieldOf(item(std::numeric_limits<std::int32_t>::min()), editI(w)), stars)
          << "I" << w;
    }
  }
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
    // No column before the point: a value below 1 fits without its zero,
    // a sign does not.
    {0.5, 2, 1, ".5"},
    {0.0, 2, 1, ".0"},
    {0.25, 3, 2, ".25"},
    {-0.5, 2, 1, "**"},
    {-0.5, 3, 1, "-.5"},
    {1.5, 2, 1, "**"},
    {0.96, 2, 1, "**"}, // rounds up to a whole 1
};

TEST(EditReal, OtherWidths) {
  for (const WidthCase& test : otherCases) {
    const std::string got{fieldOf(test.value, editF(test.w, test.d))};
    EXPECT_EQ(got, test.field) << "value " << testing::shown(test.value) << " F" << test.w << "."
                               << test.d << ": expected [" << test.field << "] got [" << got << "]";
  }
}

struct PutCase {
  std::int16_t pendingBefore; // blanks already owed (a move before the field)
  std::string_view text;      // an Aw value
  std::int32_t w;             // field width
  std::string_view written;   // record text expected
};

// blanks owed before, Aw value, w, record text
constexpr PutCase putCases[] = {
    {0, "42", 5, "   42"},        {0, "12345", 5, "12345"},     {0, "123456", 5, "12345"},
    {3, "42", 5, "      42"},     {3, "123456", 5, "   12345"}, {0, "", 3, "   "},
    {0, "x", 12, "           x"},
};

TEST(PutField, OwesTheBlanksBeforeTheText) {
  for (const PutCase& test : putCases) {
    testing::MemoryRecord record{};
    testing::startWriting(record, nullptr);
    record.statement.pendingBlanks = test.pendingBefore;
    putField(record.statement, item(test.text), editA(test.w));
    const std::string got{testing::written(record)};
    EXPECT_EQ(got, test.written) << "[" << test.text << "] in " << test.w << " after "
                                 << test.pendingBefore << " owed: expected [" << test.written
                                 << "] got [" << got << "]";
    EXPECT_EQ(record.statement.recordLength + record.statement.pendingBlanks,
              test.pendingBefore + test.w)
        << "[" << test.text << "] in " << test.w << ": the column must advance by w";
  }
}

// Fields wider than any text: a text longer than the editor's room is
// asterisks over the whole width; a shorter one owes the other columns.
TEST(PutField, TextsBeyondTheEditorsRoomAreAsterisks) {
  const double third{1.0 / 3.0};
  std::string field(300, ' ');
  EXPECT_EQ(editRealField(field.data() + 300, 300, 280, fieldFit(EditKind::EditF, 300, 280), third),
            nullptr);
  EXPECT_EQ(field, std::string(300, '*'));
  const double half{1.5};
  testing::MemoryRecord record{};
  testing::startWriting(record, nullptr);
  putField(record.statement, item(half), editF(250, 2));
  EXPECT_EQ(testing::written(record), std::string(246, ' ') + "1.50");
}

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
