// Records read in place through their columns against the item loop alone:
// the same values bit for bit wherever the columns take a record, for the
// program's records and for records changed behind its back, and no record
// taken that the item loop would report or read otherwise.
#include "transfer/template-read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/program-formats.h"
#include "support/fresh-run.h"
#include "support/memory-record.h"
#include "transfer/formatted-input.h"
#include "units/error-handoff.h"
#include "units/io-state.h"

namespace niz {
namespace {

// What the unit's fill step loads: a record, once; after it only blanks, as
// past the end of a direct record. An empty text is the end of the file.
std::string_view recordToLoad;
bool recordLoaded{false};

char loadOnce(IoStatement& statement) {
  RecordBuffer& buffer{statement.unit->buffer};
  if (recordLoaded) {
    return ' ';
  }
  recordLoaded = true;
  if (recordToLoad.empty()) {
    buffer.position = 0;
    buffer.limit = -1;
    raiseError(ErrorId::EndOfFile);
    return ' ';
  }
  std::copy(recordToLoad.begin(), recordToLoad.end(), buffer.storage);
  buffer.position = 1;
  buffer.limit = static_cast<std::int16_t>(recordToLoad.size() - 1);
  return buffer.storage[0];
}

// The memory unit's steps, but for the fill.
constexpr UnitSteps loadingSteps{[] {
  UnitSteps steps{testing::memorySteps};
  steps.fill = loadOnce;
  return steps;
}()};
char unitName[]{"nizovi"};

// The values read, in the order of their kinds ('A' two characters, 'I' an
// integer, 'F' a real), each written out exactly.
struct Values {
  std::array<std::array<char, 2>, 4> characters{{{'#', '#'}, {'#', '#'}, {'#', '#'}, {'#', '#'}}};
  std::array<std::int32_t, 4> integers{-12345, -12345, -12345, -12345};
  std::array<double, 4> reals{-0.125, -0.125, -0.125, -0.125};

  std::string text(std::string_view kinds) const {
    std::string shown{};
    for (std::size_t index{0}; index < kinds.size(); ++index) {
      shown += kinds[index] == 'A'   ? std::string{characters[index].data(), 2}
               : kinds[index] == 'I' ? std::to_string(integers[index])
                                     : std::to_string(std::bit_cast<std::uint64_t>(reals[index]));
      shown += " ";
    }
    return shown;
  }
};

// What the item loop read from a record.
struct ByItems {
  std::string values;        // Values::text
  std::optional<int> status; // the run's exit status, when it ended
};

// The list without its layout: read through the item loop alone.
constexpr FormatList walkedFormat{readBackItems};

class TemplateRead : public testing::FreshRun {
protected:
  // Reads the record `text` with `list` through the item loop into values
  // of `kinds`, as one read statement on a unit whose fill loads it.
  ByItems readByItems(const FormatList& list, std::string_view text, std::string_view kinds) {
    restart();
    std::array<char, 256> storage{};
    Unit unit{};
    unit.name = unitName;
    unit.nameLength = 6;
    unit.steps = &loadingSteps;
    unit.buffer = {storage.data(), static_cast<std::uint16_t>(storage.size()), 0, -1};
    recordToLoad = text;
    recordLoaded = false;
    IoStatement& statement{ioState().statement};
    statement = {};
    statement.kind = StatementKind::Read;
    statement.unit = &unit;
    statement.format = &list;
    Values values{};
    std::vector<Item> items;
    for (std::size_t index{0}; index < kinds.size(); ++index) {
      items.push_back(kinds[index] == 'A'   ? into(values.characters[index])
                      : kinds[index] == 'I' ? into(values.integers[index])
                                            : into(values.reals[index]));
    }
    const std::optional<int> status{exitOf([&] { readFormattedItems(statement, items); })};
    return {values.text(kinds), status};
  }
};

// The program's record `text`, whole, read in place into its labels, index
// and element; none where the columns do not take it.
std::optional<std::string> programRecordInPlace(std::string text) {
  text.resize(std::max<std::size_t>(text.size(), 82), ' ');
  Values values{};
  if (!readTemplateRecordInto<*ReadBackFormat.layout>(text.data(), values.characters[0],
                                                      values.integers[1], values.characters[2],
                                                      values.reals[3])) {
    return {};
  }
  return values.text("AIAF");
}

// A record as the program writes it, with its I5 and F15.4 fields' texts.
std::string record(std::string_view index, std::string_view element) {
  std::string text{"        i=" + std::string{index} + "         d=" + std::string{element}};
  text.resize(80, ' ');
  return text + "\r\n";
}

struct Case {
  const char* name;        // what the record shows
  std::string text;        // the record
  std::size_t firstTaken;  // values of the first batch of three taken by the columns
  std::size_t secondTaken; // ... and of the element after the rest of that batch
  std::string_view report; // the item loop's report ("" none)
};

const std::string invalidInteger{"\r\nrun-time error F6101: READ(nizovi)\r\n- invalid INTEGER\r\n"};
const std::string invalidReal{"\r\nrun-time error F6103: READ(nizovi)\r\n- invalid REAL\r\n"};

// name | record | taken by the columns of batch 1 | of batch 2 | report
const std::vector<Case> cases{
    {"the program's record", record("    1", "         1.5000"), 3, 1, ""},
    {"negative element", record("99999", "     -1000.0000"), 3, 1, ""},
    {"largest texts", record("-9999", "9999999999.9999"), 3, 1, ""},
    {"leading zeros", record("00012", "0000000001.2500"), 3, 1, ""},
    {"all zeros", record("00000", "000000000000000"), 3, 1, ""},
    {"blanks between digits", record(" 1 2 ", "    1 2 3 . 5  "), 3, 1, ""},
    {"tabs", record("\t\t  7", "\t1.5\t          "), 3, 1, ""},
    {"signs", record("+0012", "+        0.5000"), 3, 1, ""},
    {"a sign away from its digits", record("-   7", "-             5"), 3, 1, ""},
    {"a minus sign alone", record("    -", "              -"), 3, 1, ""},
    {"empty fields", record("     ", "               "), 3, 1, ""},
    {"implied point", record("    3", "          12345"), 3, 1, ""},
    {"exponent with a bare sign", record("    3", "          1.5-3"), 3, 1, ""},
    {"exponent letter", record("    3", "            1E5"), 3, 1, ""},
    {"exponent D", record("    3", "        2.5D+02"), 3, 1, ""},
    {"a text longer than its field", record("    3", "1234567890.12345"), 3, 1, ""},
    {"a radix", record("16#7F", "         1.5000"), 3, 1, ""},
    {"zeros before a radix mark", record("00#7F", "         1.5000"), 3, 1, ""},
    {"odd labels and bytes", "        \xe9," + record("    4", "         2.0000").substr(10), 3, 1,
     ""},
    {"a comma before the fields", "   ,    " + record("    4", "         2.0000").substr(8), 3, 1,
     ""},
    {"element asterisks", record("    1", "***************"), 3, 1, invalidReal},
    {"index asterisks", record("*****", "         1.5000"), 3, 1, invalidInteger},
    {"two points", record("    1", "         1..500"), 3, 1, invalidReal},
    {"a zero before two points", record("    1", "          0..50"), 3, 1,
     "\r\nrun-time error F6102: READ(nizovi)\r\n- REAL indefinite ( uninitialized or previous "
     "error )\r\n"},
    {"two leading points", record("    1", "          ..500"), 3, 1,
     "\r\nrun-time error F6102: READ(nizovi)\r\n- REAL indefinite ( uninitialized or previous "
     "error )\r\n"},
    {"letters in the index", record("   1a", "         1.5000"), 3, 1, invalidInteger},
    {"huge element", record("    1", "     1.0E+400  "), 3, 1,
     "\r\nrun-time error F6104: READ(nizovi)\r\n- REAL math overflow\r\n"},
    {"a comma in the index", record("  1,2", "         1.5000"), 2, 1, invalidReal},
    {"a comma in the element", record("    1", "    1,5        "), 3, 0, ""},
    {"a line end before the fields", "    \r\n" + record("    1", "         1.5000"), 0, 0, ""},
    {"a line end in the index", "        i=  7\r\n" + std::string(66, ' '), 1, 0, ""},
    {"a line feed in the element", record("    1", "      1.5\n     "), 3, 0, ""},
    {"a carriage return in the second label",
     record("    1", "         1.5000").replace(25, 1, "\r"), 2, 0, ""},
    {"a line end between the fields", record("    1", "         1.5000").replace(18, 2, "\r\n"), 2,
     0, ""},
    {"a record ending before the element", "        i=    7         d=   1.5", 3, 0, ""},
    {"a record ending inside the index", "        i=  7", 0, 0, ""},
    {"no record at all", "", 0, 0,
     "\r\nrun-time error F6501: READ(nizovi)\r\n- end of file encountered\r\n"},
};

// A record is taken in place exactly when its fields are the usual ones,
// and then with the item loop's values; the cases' counts say how far the
// columns take a record, all four fields or fewer.
TEST_F(TemplateRead, GivesWhatTheItemLoopGives) {
  for (const Case& c : cases) {
    // In place a record is always whole: a shorter one is read as its
    // file gives it to a read statement, blanks after its end.
    std::string whole{c.text};
    whole.resize(std::max<std::size_t>(whole.size(), 82), ' ');
    const std::optional<std::string> inPlace{programRecordInPlace(whole)};
    const ByItems byItems{readByItems(walkedFormat, whole, "AIAF")};
    if (c.text.size() >= 82) {
      EXPECT_EQ(inPlace.has_value(), c.firstTaken == 3 && c.secondTaken == 1 && c.report.empty())
          << c.name;
      EXPECT_EQ(fake.standardError, c.report) << c.name << ": the item loop's report";
    }
    if (inPlace.has_value()) {
      EXPECT_EQ(*inPlace, byItems.values) << c.name;
      EXPECT_FALSE(byItems.status.has_value()) << c.name << ": " << fake.standardError;
    }
  }
}

// Records whose fields are drawn at random from the characters that matter
// to a field (digits, signs, points, blanks, tabs, commas, line ends,
// exponent letters and others), most of them plain numbers.
TEST_F(TemplateRead, GivesWhatTheItemLoopGivesForRandomRecords) {
  constexpr unsigned seed{26};
  std::mt19937 random{seed};
  constexpr std::string_view plain{"0123456789-."};
  constexpr std::string_view any{"0123456789 +-.,\t\r\nEDe#*a\xe9"};
  const auto field{[&](std::size_t w) {
    std::string text;
    const bool odd{random() % 3 == 0};
    const std::size_t blanks{random() % (w + 1)};
    for (std::size_t at{0}; at < w; ++at) {
      const std::string_view from{odd ? any : plain};
      text += at < blanks ? ' ' : from[random() % from.size()];
    }
    return text;
  }};
  std::size_t taken{0};
  for (int round{0}; round < 3000; ++round) {
    std::string text{record(field(5), field(15))};
    if (random() % 8 == 0) {
      text.replace(8, 2, field(2)); // the labels too
    }
    const std::optional<std::string> inPlace{programRecordInPlace(text)};
    if (inPlace.has_value()) {
      const ByItems byItems{readByItems(walkedFormat, text, "AIAF")};
      EXPECT_EQ(*inPlace, byItems.values) << "seed " << seed << " [" << text << "]";
      EXPECT_FALSE(byItems.status.has_value()) << "seed " << seed << " [" << text << "]";
      ++taken;
    }
  }
  EXPECT_GT(taken, 500U) << "seed " << seed << ": many records are taken in place";
}

// A list with literals, which take no room on input, and moves between
// fields of every kind.
constexpr EditItem literalItems[]{tabRight(2), literal("ab"), editI(3), literal("cd"),
                                  tabRight(1), editF(8, 2),   editA(2), literal("e"),
                                  editI(2),    endOfList()};
static_assert(wellFormed(literalItems));
constexpr RecordTemplate literalLayout{makeTemplate(literalItems)};
static_assert(literalLayout.usable);
constexpr FormatList literalWalked{literalItems};

TEST_F(TemplateRead, ListsWithLiteralsGiveWhatTheItemLoopGives) {
  struct LiteralCase {
    std::string_view text; // the record
    bool taken;            // taken in place
  };
  // record | taken in place
  const LiteralCase texts[]{
      {"  123    -1.25xy45\r\n", true},
      {"  007      1.5ab 7\r\n", true},
      {"  1 2  12 345 ,,-1\r\n", true},  // blanks inside numbers, commas as characters
      {"  123  1,25   xy45\r\n", false}, // a comma ends the real's field early
  };
  for (const LiteralCase& c : texts) {
    std::string whole{c.text};
    whole.resize(32, ' ');
    Values values{};
    const bool taken{readTemplateRecordInto<literalLayout>(whole.data(), values.integers[0],
                                                           values.reals[1], values.characters[2],
                                                           values.integers[3])};
    EXPECT_EQ(taken, c.taken) << "[" << c.text << "] " << values.text("IFAI");
    if (taken) {
      EXPECT_EQ(values.text("IFAI"), readByItems(literalWalked, c.text, "IFAI").values)
          << "[" << c.text << "]";
    }
  }
}

} // namespace
} // namespace niz
