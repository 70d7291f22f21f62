// Records read back through their columns against the item loop alone: the
// same values bit for bit, the same statement afterwards, the same report,
// for the program's records and for records changed behind its back.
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

// Where the record is when the statement begins.
enum class Start {
  Empty,     // the buffer is empty: the first character taken loads it
  AfterLine, // the buffer holds it after an earlier line, all of it there
};

// The statement and its values after each batch.
struct Outcome {
  std::vector<std::string> states; // the statement after each batch
  std::string values;              // the values stored
  std::optional<int> status;       // the run's exit status, when it ended
  std::string report;              // standard error
  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
  for (const std::string& state : outcome.states) {
    out << "[" << state << "] ";
  }
  return out << "values " << outcome.values << ", status "
             << (outcome.status ? std::to_string(*outcome.status) : "none") << ", report ["
             << outcome.report << "]";
}

// The list without its layout: read through the item loop alone.
constexpr FormatList walkedFormat{readBackItems};

class TemplateRead : public testing::FreshRun {
protected:
  // Readies the process-wide statement to read `text` with `list`.
  IoStatement& start(const FormatList& list, std::string_view text, Start where,
                     bool afterReport = false) {
    restart();
    if (afterReport) {
      // The run is already ending: a failed field no longer ends it.
      (void)exitOf([] { reportError(ErrorId::EndOfFile, ": READ(", "earlier"); });
    }
    storage.fill('#');
    unit = {};
    unit.name = unitName;
    unit.nameLength = 6;
    unit.steps = &loadingSteps;
    unit.buffer = {storage.data(), static_cast<std::uint16_t>(storage.size()), 0, -1};
    recordToLoad = text;
    recordLoaded = false;
    if (where == Start::AfterLine) {
      constexpr std::string_view earlier{"earlier line\r\n"};
      std::copy(earlier.begin(), earlier.end(), storage.begin());
      std::copy(text.begin(), text.end(), storage.begin() + earlier.size());
      unit.buffer.position = static_cast<std::int16_t>(earlier.size());
      unit.buffer.limit = static_cast<std::int16_t>(earlier.size() + text.size() - 1);
      recordLoaded = true;
    }
    IoStatement& statement{ioState().statement};
    statement = {};
    statement.kind = StatementKind::Read;
    statement.unit = &unit;
    statement.format = &list;
    statement.recordRemaining = 7; // the fills here never change it; the read must not either
    return statement;
  }

  // What the next statement starts from: the record and the place in it.
  std::string positionOf(const IoStatement& statement) const {
    return "remaining " + std::to_string(statement.recordRemaining) + ", buffer " +
           std::to_string(unit.buffer.position) + ".." + std::to_string(unit.buffer.limit) +
           (unit.atEndOfFile ? ", at end" : "");
  }

  // Everything of the statement and its unit that the next batch of the
  // same statement starts from.
  std::string stateOf(const IoStatement& statement) const {
    return "format " + std::to_string(statement.formatPosition) + ", length " +
           std::to_string(statement.recordLength) + ", pending " +
           std::to_string(statement.pendingBlanks) + ", remaining " +
           std::to_string(statement.recordRemaining) + ", buffer " +
           std::to_string(unit.buffer.position) + ".." + std::to_string(unit.buffer.limit) +
           (statement.awaitingContinuation ? ", awaiting" : "") +
           (unit.atEndOfFile ? ", at end" : "");
  }

  // Reads `text` with `list` into values of `kinds` ('A' two characters,
  // 'I' an integer, 'F' a real) in batches of `sizes` values.
  Outcome readValues(const FormatList& list, std::string_view text, Start where,
                     std::string_view kinds, const std::vector<std::size_t>& sizes,
                     bool afterReport) {
    IoStatement& statement{start(list, text, where, afterReport)};
    std::array<std::array<char, 2>, 6> characters{};
    std::array<std::int32_t, 6> integers{};
    std::array<double, 6> reals{};
    std::vector<Item> values;
    for (std::size_t index{0}; index < kinds.size(); ++index) {
      characters[index] = {'#', '#'};
      integers[index] = -12345;
      reals[index] = -0.125;
      values.push_back(kinds[index] == 'A'   ? into(characters[index])
                       : kinds[index] == 'I' ? into(integers[index])
                                             : into(reals[index]));
    }
    Outcome outcome{};
    outcome.status = exitOf([&] {
      std::size_t first{0};
      for (const std::size_t size : sizes) {
        readFormattedItems(statement, ItemBatch{values}.subspan(first, size));
        outcome.states.push_back(stateOf(statement));
        first += size;
      }
    });
    // A run that ended has no next batch: what is left is the record.
    outcome.states.push_back(outcome.status ? positionOf(statement) : stateOf(statement));
    for (std::size_t index{0}; index < kinds.size(); ++index) {
      outcome.values += std::string{characters[index].data(), 2} + "|" +
                        std::to_string(integers[index]) + "|" +
                        std::to_string(std::bit_cast<std::uint64_t>(reals[index])) + " ";
    }
    outcome.report = fake.standardError;
    return outcome;
  }

  // The program's read-back: two labels, the index and the element.
  Outcome readRecord(const FormatList& list, std::string_view text, Start where,
                     const std::vector<std::size_t>& sizes, bool afterReport) {
    return readValues(list, text, where, "AIAF", sizes, afterReport);
  }

  std::array<char, 256> storage{}; // the unit's buffer
  Unit unit{};                     // the unit read from
};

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
  std::string_view report; // the report expected ("" none)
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
    {"a record ending before the element", "        i=    7         d=   1.5", 3, 0, ""},
    {"a record ending inside the index", "        i=  7", 0, 0, ""},
    {"no record at all", "", 0, 0,
     "\r\nrun-time error F6501: READ(nizovi)\r\n- end of file encountered\r\n"},
};

TEST_F(TemplateRead, GivesWhatTheItemLoopGives) {
  for (const Case& c : cases) {
    for (const Start where : {Start::Empty, Start::AfterLine}) {
      for (const std::vector<std::size_t>& sizes :
           {std::vector<std::size_t>{3, 1}, std::vector<std::size_t>{4},
            std::vector<std::size_t>{1, 1, 2}}) {
        const std::string trace{std::string{c.name} + (where == Start::Empty ? ", loaded" : "") +
                                ", batches of " + std::to_string(sizes.front()) + " first"};
        const Outcome byColumns{readRecord(ReadBackFormat, c.text, where, sizes, false)};
        const Outcome byWalk{readRecord(walkedFormat, c.text, where, sizes, false)};
        EXPECT_EQ(byColumns, byWalk) << trace;
        if (!c.text.empty() || where == Start::Empty) {
          EXPECT_EQ(byColumns.report, c.report) << trace;
        }
        // After an earlier report the read goes on past a failed field.
        EXPECT_EQ(readRecord(ReadBackFormat, c.text, where, sizes, true),
                  readRecord(walkedFormat, c.text, where, sizes, true))
            << trace << ", after a report";
      }
    }
  }
}

// Records whose fields are drawn at random from the characters that matter
// to a field (digits, signs, points, blanks, tabs, commas, line ends,
// exponent letters and others), most of them plain numbers.
TEST_F(TemplateRead, GivesWhatTheItemLoopGivesForRandomRecords) {
  std::mt19937 random{26};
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
  for (int round{0}; round < 3000; ++round) {
    std::string text{record(field(5), field(15))};
    if (random() % 8 == 0) {
      text.replace(8, 2, field(2)); // the labels too
    }
    const Start where{round % 2 == 0 ? Start::Empty : Start::AfterLine};
    const std::vector<std::size_t> sizes{round % 3 == 0 ? std::vector<std::size_t>{4}
                                                        : std::vector<std::size_t>{3, 1}};
    const bool afterReport{round % 5 == 0};
    EXPECT_EQ(readRecord(ReadBackFormat, text, where, sizes, afterReport),
              readRecord(walkedFormat, text, where, sizes, afterReport))
        << "[" << text << "]";
  }
}

// Batches whose values do not fit the fields, from a buffer loaded or not.
TEST_F(TemplateRead, MismatchedBatchesGiveWhatTheItemLoopGives) {
  struct BatchCase {
    const char* name;               // the values
    std::string_view kinds;         // their types
    std::vector<std::size_t> sizes; // the batches
  };
  // values | types | batches
  const std::vector<BatchCase> batches{
      {"an integer under A2", "IIAF", {3, 1}},
      {"a real under I5", "AFAF", {2, 2}},
      {"a label under F15.4", "AIAA", {3, 1}},
      {"more values than fields", "AIAFI", {3, 2}},
      {"more values in the second batch", "AIAFI", {4, 1}},
  };
  const std::string text{record("   42", "       -12.5000")};
  for (const BatchCase& batch : batches) {
    for (const Start where : {Start::Empty, Start::AfterLine}) {
      EXPECT_EQ(readValues(ReadBackFormat, text, where, batch.kinds, batch.sizes, false),
                readValues(walkedFormat, text, where, batch.kinds, batch.sizes, false))
          << batch.name << (where == Start::Empty ? ", loaded" : "");
    }
  }
}

// A list with literals, which take no room on input, and moves between
// fields of every kind.
constexpr EditItem literalItems[]{tabRight(2), literal("ab"), editI(3), literal("cd"),
                                  tabRight(1), editF(8, 2),   editA(2), literal("e"),
                                  editI(2),    endOfList()};
static_assert(wellFormed(literalItems));
constexpr RecordTemplate literalLayout{makeTemplate(literalItems)};
static_assert(literalLayout.usable);
constexpr FormatList literalFormat{literalItems, &literalLayout};
constexpr FormatList literalWalked{literalItems};

TEST_F(TemplateRead, ListsWithLiteralsGiveWhatTheItemLoopGives) {
  // record text
  const std::vector<std::string> texts{
      "  123    -1.25xy45\r\n",
      "  007      1.5ab 7\r\n",
      "  1 2  12 345 ,,-1\r\n",
      "  123  1,25   xy45\r\n",
      "  123\r\n",
      "  12",
  };
  for (const std::string& text : texts) {
    for (const std::vector<std::size_t>& sizes :
         {std::vector<std::size_t>{4}, std::vector<std::size_t>{1, 3},
          std::vector<std::size_t>{2, 1, 1}}) {
      for (const Start where : {Start::Empty, Start::AfterLine}) {
        EXPECT_EQ(readValues(literalFormat, text, where, "IFAI", sizes, false),
                  readValues(literalWalked, text, where, "IFAI", sizes, false))
            << "[" << text << "] batches of " << sizes.front() << " first";
      }
    }
  }
  // The first record is taken by its columns.
  IoStatement& statement{start(literalFormat, texts.front(), Start::Empty)};
  std::int32_t first{};
  double second{};
  std::array<char, 2> third{};
  std::int32_t fourth{};
  EXPECT_TRUE(
      readByTemplate(statement, std::array{into(first), into(second), into(third), into(fourth)}));
  EXPECT_EQ(first, 123);
  EXPECT_EQ(second, -1.25);
  EXPECT_EQ(std::string_view(third.data(), 2), "xy");
  EXPECT_EQ(fourth, 45);
}

TEST_F(TemplateRead, TakesTheFieldsWhenTheRecordAllowsIt) {
  for (const Case& c : cases) {
    if (!c.report.empty()) {
      continue; // the run ends inside the read
    }
    IoStatement& statement{start(ReadBackFormat, c.text, Start::Empty)};
    std::array<char, 2> labelI{};
    std::array<char, 2> labelD{};
    std::int32_t index{};
    double element{};
    std::size_t first{0};
    std::size_t second{0};
    (void)exitOf([&] {
      const std::array batch{into(labelI), into(index), into(labelD)};
      first = readByTemplate(statement, batch);
      readFormattedItems(statement, ItemBatch{batch}.subspan(first));
      second = readByTemplate(statement, std::array{into(element)});
    });
    EXPECT_EQ(first, c.firstTaken) << c.name;
    EXPECT_EQ(second, c.secondTaken) << c.name;
  }
}

TEST_F(TemplateRead, LeavesOtherBatchesToTheItemLoop) {
  const std::string text{record("    1", "         1.5000")};
  std::array<char, 2> label{};
  std::array<char, 5> wide{};
  std::int32_t index{};
  double element{};
  struct BatchCase {
    const char* name;         // why the template stops
    std::vector<Item> values; // the batch
    std::size_t taken;        // values it takes before it stops
  };
  // why | batch | values taken by the columns before the item loop
  const std::vector<BatchCase> batches{
      {"more values than fields",
       {into(label), into(index), into(label), into(element), into(index)},
       0},
      {"an integer under A2", {into(index)}, 0},
      {"a real under I5", {into(label), into(element)}, 1},
      {"a character value under F15.4", {into(label), into(index), into(label), into(label)}, 3},
      {"no values", {}, 0},
  };
  for (const BatchCase& batch : batches) {
    IoStatement& statement{start(ReadBackFormat, text, Start::AfterLine)};
    const std::string before{stateOf(statement)};
    EXPECT_EQ(readByTemplate(statement, batch.values), batch.taken) << batch.name;
    if (batch.taken == 0) {
      EXPECT_EQ(stateOf(statement), before) << batch.name << ": nothing is taken";
    }
  }
  // A walk that stopped between fields, a move already owed.
  {
    IoStatement& statement{start(ReadBackFormat, text, Start::AfterLine)};
    statement.formatPosition = 4;
    statement.pendingBlanks = 9;
    statement.recordLength = 15;
    unit.buffer.position = static_cast<std::int16_t>(unit.buffer.position + 15);
    const std::string before{stateOf(statement)};
    EXPECT_FALSE(readByTemplate(statement, std::array{into(label), into(element)}));
    EXPECT_EQ(stateOf(statement), before) << "nothing is taken";
  }
  // A character item longer or shorter than its field, as the loop stores it.
  for (const FormatList* list : {&ReadBackFormat, &walkedFormat}) {
    IoStatement& statement{start(*list, text, Start::Empty)};
    wide.fill('#');
    label.fill('#');
    readFormattedItems(statement, std::array{into(wide)});
    EXPECT_EQ(std::string(wide.data(), wide.size()), "i=   ");
  }
}

} // namespace
} // namespace niz
