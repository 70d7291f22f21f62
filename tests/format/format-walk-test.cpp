// Tests of the format walk: literals and moves on the way, seek and finish.
#include "format/format-walk.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "memory-record.h"

namespace niz {
namespace {

// Walks format lists without editing any values, to check what happens between data items. A seek
// carries out literals and moves until it meets a data item or the end of the list; finishing goes
// on from there up to the next data item. Rows of one table give the list, the direction and the
// number of seeks, and the test compares the record text, its length, the blanks owed and the
// position reached.
constexpr EditItem listingItems[] = {tabRight(8),   literal("i="), editI(5),   tabRight(9),
                                     literal("d="), editF(15, 4),  endOfList()};
// Ends in a move with no text after it: a seek leaves its 3 blanks owed, and finishing drops them,
// so the record stays "  ab" with length 4.
constexpr EditItem trailingItems[] = {tabRight(2), literal("ab"), tabRight(3), endOfList()};
constexpr EditItem moveAfterDataItems[] = {editA(2), tabRight(4), endOfList()};
constexpr EditItem readBackItems[] = {tabRight(8), editA(2),     editI(5),   tabRight(9),
                                      editA(2),    editF(15, 4), endOfList()};
// On input the literal is passed over and owes nothing, so only the move's 3 characters are
// pending at the integer item.
constexpr EditItem literalOnInputItems[] = {literal("xy"), tabRight(3), editI(5), endOfList()};
// A malformed list stops the build here instead of failing a walk at run time.
static_assert(wellFormed(listingItems) && wellFormed(trailingItems) &&
              wellFormed(moveAfterDataItems) && wellFormed(readBackItems) &&
              wellFormed(literalOnInputItems));

constexpr FormatList listing{listingItems};
constexpr FormatList trailing{trailingItems};
constexpr FormatList moveAfterData{moveAfterDataItems};
constexpr FormatList readBack{readBackItems};
constexpr FormatList literalOnInput{literalOnInputItems};

struct WalkCase {
  std::string_view name;      // what the case shows
  const FormatList* list;     // the statement's list (nullptr: none)
  StatementKind kind;         // Write walks for output, Read for input
  int seeks;                  // nextDataItem calls
  bool finish;                // finishFormat after them
  // Rows without a seek expect the end kind, the value the test starts from.
  EditKind lastKind;          // kind of the item the last seek returned
  std::string_view written;   // record text expected
  std::int16_t recordLength;  // recordLength expected
  // On output, blanks held back until text follows, not counted in recordLength; on input,
  // characters still to be skipped. Two moves add up when nothing is read between them: 8 + 9 =
  // 17.
  std::int16_t pendingBlanks; // blanks owed expected
  // Index into the list. A seek stops one past the item it returns, so finding editI at index 2
  // gives 3; finishing stops on the next data item without taking it, so the same list then gives
  // 5, the index of editF.
  std::int16_t position;      // format position expected
};

constexpr auto write{StatementKind::Write};
constexpr auto read{StatementKind::Read};
constexpr auto endKind{EditKind::EndOfList};

// name, list, direction, seeks, finish, kind of the last seek, written,
// recordLength, pendingBlanks, position
const WalkCase walkCases[] = {
    {"first data item", &listing, write, 1, false, EditKind::EditI, "        i=", 10, 0, 3},
    {"second data item", &listing, write, 2, false, EditKind::EditF, "        i=         d=", 21, 0,
     6},
    {"value beyond the list", &listing, write, 3, false, endKind, "        i=         d=", 21, 0,
     6},
    {"end stays put", &listing, write, 5, false, endKind, "        i=         d=", 21, 0, 6},
    {"no data item", &trailing, write, 1, false, endKind, "  ab", 4, 3, 3},
    {"finish carries out up to the next data item", &listing, write, 1, true, EditKind::EditI,
     "        i=         d=", 21, 0, 5},
    {"finish at the end of the list", &listing, write, 2, true, EditKind::EditF,
     "        i=         d=", 21, 0, 6},
    {"finish drops a final move", &moveAfterData, write, 1, true, EditKind::EditA, "", 0, 0, 2},
    {"finish without a data item", &trailing, write, 0, true, endKind, "  ab", 4, 0, 3},
    {"input: a move owes characters", &readBack, read, 1, false, EditKind::EditA, "", 0, 8, 2},
    {"input: moves add up", &readBack, read, 3, false, EditKind::EditA, "", 0, 17, 5},
    {"input: a literal does nothing", &literalOnInput, read, 1, false, EditKind::EditI, "", 0, 3,
     3},
    {"no list", nullptr, write, 1, false, endKind, "", 0, 0, 0},
};

TEST(FormatWalk, SeekAndFinish) {
  for (const WalkCase& test : walkCases) {
    testing::MemoryRecord record{};
    testing::startWriting(record, test.list);
    IoStatement& statement{record.statement};
    // Set after startWriting, so the row's own direction holds during the walk.
    statement.kind = test.kind;
    EditKind last{endKind};
    // Seeking past the end is allowed: five seeks on the listing return its two data items, then
    // the end three times, with the position staying at 6.
    for (int seek{0}; seek < test.seeks; ++seek) {
      last = nextDataItem(statement).kind;
    }
    if (test.finish) {
      finishFormat(statement);
    }
    // Holds only literals and the blanks before them, because the walk returns data items without
    // writing their fields: "i=" is followed directly by the 9 blanks of the next move.
    const std::string got{testing::written(record)};
    EXPECT_EQ(last, test.lastKind) << test.name;
    EXPECT_EQ(got, test.written) << test.name << ": expected [" << test.written << "] got [" << got
                                 << "]";
    EXPECT_EQ(statement.recordLength, test.recordLength) << test.name;
    EXPECT_EQ(statement.pendingBlanks, test.pendingBlanks) << test.name;
    EXPECT_EQ(statement.formatState.position, test.position) << test.name;
  }
}

} // namespace
} // namespace niz
