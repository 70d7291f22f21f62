// Tests of the format walk: what it produces on the way to each data item.
#include "transfer/format-walk.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/program-formats.h"
#include "support/memory-record.h"

namespace niz {
namespace {

constexpr EditItem trailingItems[] = {tabRight(2), literal("ab"), tabRight(3), endOfList()};
constexpr EditItem moveAfterDataItems[] = {editA(2), tabRight(4), endOfList()};
constexpr EditItem literalOnInputItems[] = {literal("xy"), tabRight(3), editI(5), endOfList()};
static_assert(wellFormed(trailingItems) && wellFormed(moveAfterDataItems) &&
              wellFormed(literalOnInputItems));
constexpr FormatList trailing{trailingItems};
constexpr FormatList moveAfterData{moveAfterDataItems};
constexpr FormatList literalOnInput{literalOnInputItems};

std::string tokenOf(const EditItem& item) {
  switch (item.kind) {
  case EditKind::EditA:
    return "A" + std::to_string(item.w);
  case EditKind::EditI:
    return "I" + std::to_string(item.w);
  case EditKind::EditF:
    return "F" + std::to_string(item.w) + "." + std::to_string(item.d);
  case EditKind::EndOfList:
    return "end";
  case EditKind::Literal:
  case EditKind::TabRight:
    break;
  }
  return "?";
}

// The walk as the tokens it produces, separated by blanks: the characters it
// puts into the record ("[...]"), the blanks it adds to those owed ("+n"),
// the data item each seek stops at ("I5", "end"), and "finish" after
// finishFormat, which drops whatever is still owed.
std::string walk(const FormatList* list, StatementKind kind, int seeks, bool finish) {
  testing::MemoryRecord record{};
  testing::startWriting(record, list);
  IoStatement& statement{record.statement};
  statement.kind = kind;
  std::string tokens{};
  const auto add{[&](const std::string& token) { tokens += (tokens.empty() ? "" : " ") + token; }};
  const auto addEffects{[&](std::size_t writtenBefore, int owedBefore) {
    const std::string text{testing::written(record)};
    if (text.size() > writtenBefore) {
      add("[" + text.substr(writtenBefore) + "]");
    }
    if (statement.pendingBlanks > owedBefore) {
      add("+" + std::to_string(statement.pendingBlanks - owedBefore));
    }
  }};
  for (int seek{0}; seek < seeks; ++seek) {
    const std::size_t writtenBefore{testing::written(record).size()};
    const int owedBefore{statement.pendingBlanks};
    const EditItem& item{nextDataItem(statement)};
    addEffects(writtenBefore, owedBefore);
    add(tokenOf(item));
  }
  if (finish) {
    const std::size_t writtenBefore{testing::written(record).size()};
    finishFormat(statement);
    addEffects(writtenBefore, statement.pendingBlanks);
    add(statement.pendingBlanks == 0 ? "finish" : "finish (blanks still owed)");
  }
  return tokens;
}

struct WalkCase {
  std::string_view name;   // what the case shows
  const FormatList* list;  // the statement's list (nullptr: none)
  StatementKind kind;      // Write walks for output, Read for input
  int seeks;               // nextDataItem calls
  bool finish;             // finishFormat after them
  std::string_view tokens; // what the walk produces
};

constexpr auto write{StatementKind::Write};
constexpr auto read{StatementKind::Read};

// name | list | direction | seeks | finish | tokens
const WalkCase walkCases[] = {
    {"first data item", &ListingFormat, write, 1, false, "[        i=] I5"},
    {"second data item", &ListingFormat, write, 2, false, "[        i=] I5 [         d=] F15.4"},
    {"value beyond the list", &ListingFormat, write, 3, false,
     "[        i=] I5 [         d=] F15.4 end"},
    {"the end stays put", &ListingFormat, write, 5, false,
     "[        i=] I5 [         d=] F15.4 end end end"},
    {"a final move stays owed", &trailing, write, 1, false, "[  ab] +3 end"},
    {"finish carries out up to the next data item", &ListingFormat, write, 1, true,
     "[        i=] I5 [         d=] finish"},
    {"finish at the end of the list", &ListingFormat, write, 2, true,
     "[        i=] I5 [         d=] F15.4 finish"},
    {"finish drops a final move", &moveAfterData, write, 1, true, "A2 finish"},
    {"finish without a data item", &trailing, write, 0, true, "[  ab] finish"},
    {"input: a move owes characters to skip", &ReadBackFormat, read, 1, false, "+8 A2"},
    {"input: the read-back record", &ReadBackFormat, read, 4, false, "+8 A2 I5 +9 A2 F15.4"},
    {"input: a literal does nothing", &literalOnInput, read, 1, false, "+3 I5"},
    {"no list", nullptr, write, 1, false, "end"},
};

TEST(FormatWalk, ProducesTheTokensOfTheList) {
  for (const WalkCase& test : walkCases) {
    const std::string got{walk(test.list, test.kind, test.seeks, test.finish)};
    EXPECT_EQ(got, test.tokens) << test.name << ": expected [" << test.tokens << "] got [" << got
                                << "]";
  }
}

} // namespace
} // namespace niz
