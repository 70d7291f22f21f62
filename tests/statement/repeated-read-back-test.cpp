// The read-back loop taken in place, a batch of records at a time, against
// the loop of read and write statements it stands for: the same screen,
// reports, exit status, values left in the variables, and reads of the file.
#include "statement/repeated-read-back.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "support/files-fixture.h"
#include "units/held-output.h"

namespace niz {
namespace {

// A record as the program writes it: index under I5, element under F15.4.
std::string programRecord(std::string_view index, std::string_view element) {
  return recordBytes("        i=" + std::string{index} + "         d=" + std::string{element});
}

// The records of a run that wrote `count` elements from 0.5 in steps of -1.
std::string programRecords(std::int32_t count) {
  std::string bytes;
  for (std::int32_t i{1}; i <= count; ++i) {
    std::array<char, 16> index{};
    std::array<char, 32> element{};
    std::snprintf(index.data(), index.size(), "%5d", i);
    std::snprintf(element.data(), element.size(), "%15.4f", 0.5 - i);
    bytes += programRecord(index.data(), element.data());
  }
  return bytes;
}

// `bytes` with `text` put over record `record` (from 1) from `column` (from 0) on.
std::string changed(std::string bytes, std::size_t record, std::size_t column,
                    std::string_view text) {
  bytes.replace((record - 1) * 82 + column, text.size(), text);
  return bytes;
}

class RepeatedReadBacks : public FilesTest {
protected:
  // Everything a user and the program see after reading records `first` to
  // `last` of a file holding `bytes`: by the loop in place, or by the
  // statements alone.
  std::string run(const std::string& bytes, std::int32_t first, std::int32_t last, bool inPlace) {
    startRun();
    openProgramFile();
    for (auto& [handle, file] : fake.files) {
      if (file.name == "nizovi") {
        file.bytes = bytes;
      }
    }
    ReadBack got{{'?', '?'}, -7, {'?', '?'}, -7.5};
    const std::optional<int> status{exitOf([&] {
      if (inPlace) {
        readBackEach<ReadBackFormat, ReadBackFormat>(fileUnit, console, first, last, got.labelI,
                                                     got.i, got.labelD, got.d);
      } else {
        for (std::int64_t rec{first}; rec <= last; ++rec) {
          beginRead(fileUnit, ReadBackFormat, static_cast<std::int32_t>(rec),
                    {into(got.labelI), into(got.i), into(got.labelD)},
                    ItemBatchEnd::MoreItemsFollow);
          continueRead({into(got.d)}, ItemBatchEnd::EndOfStatement);
          beginWrite(console, ReadBackFormat, noRecord,
                     {item(got.labelI), item(got.i), item(got.labelD), item(got.d)},
                     ItemBatchEnd::EndOfStatement);
        }
      }
      closeUnit(fileUnit, Disposition::None);
      writeOutHeldBefore(HeldOutputEvent::Exit);
    })};
    std::array<char, 64> values{};
    std::snprintf(values.data(), values.size(), "%c%c %d %c%c %.17g", got.labelI[0], got.labelI[1],
                  got.i, got.labelD[0], got.labelD[1], got.d);
    return fake.standardOutput + "|" + fake.standardError + "|" +
           std::to_string(status.value_or(-1)) + "|" + values.data() + "|reads " +
           std::to_string(fake.fileReads) + " last at " + std::to_string(fake.lastReadOffset) +
           "|" + fileBytes();
  }

  void expectTheStatements(const std::string& bytes, std::int32_t first, std::int32_t last,
                           const std::string& what) {
    EXPECT_EQ(run(bytes, first, last, true), run(bytes, first, last, false))
        << what << ", records " << first << " to " << last;
  }
};

TEST_F(RepeatedReadBacks, AreTheStatementsTheyRepeat) {
  // More records than one read-ahead and than one batch hold.
  const std::string many{programRecords(7000)};
  const std::string few{programRecords(6)};
  const auto with{[&](std::size_t record, std::size_t column, std::string_view text) {
    return changed(few, record, column, text);
  }};
  struct Case {
    std::string what;  // the file
    std::string bytes; // its contents
    std::int32_t first;
    std::int32_t last;
  };
  const std::vector<Case> cases{
      {"many records", many, 1, 7000},
      {"many records from inside", many, 3190, 6500},
      {"two records", few, 3, 4},
      {"one record", few, 2, 2},
      {"no record", few, 5, 4},
      {"past the end of the file", few, 4, 9},
      {"from record 0", few, 0, 3},
      {"from a negative record", few, -2, 3},
      {"far beyond the file's range", few, 26188824, 26188827},
      {"an empty file", "", 1, 3},
      {"asterisks in an element", with(3, 26, "***************"), 1, 6},
      {"asterisks in an index", with(4, 10, "*****"), 1, 6},
      {"a comma in an element", with(2, 30, ","), 1, 6},
      {"a comma in an index", with(2, 11, ","), 1, 6},
      {"a line end in an index", with(3, 12, "\r\n"), 1, 6},
      {"a line feed before the fields", with(2, 3, "\n"), 1, 6},
      {"a line feed in a label", with(5, 25, "\n"), 1, 6},
      {"a line feed after the fields", with(2, 60, "\n"), 1, 6},
      {"no line end at a record's end", with(2, 80, "xy"), 1, 6},
      {"a radix in an index", with(2, 10, "16#7F"), 1, 6},
      {"an exponent in an element", with(2, 26, "         1.5E+2"), 1, 6},
      {"blanks and tabs between digits", with(2, 10, " 1\t2 "), 1, 6},
      {"an end-of-file mark ending a record", with(3, 81, "\x1a"), 1, 6},
      {"end-of-file marks from inside an element on", with(3, 30, std::string(52, '\x1a')), 1, 6},
      {"end-of-file marks ending the file", few.substr(0, 5 * 82 - 3) + "\x1a\x1a\x1a", 1, 6},
      {"a last record cut short", few.substr(0, 5 * 82 + 30), 1, 6},
      {"a last record cut inside its index", few.substr(0, 5 * 82 + 12), 1, 6},
  };
  for (const Case& c : cases) {
    expectTheStatements(c.bytes, c.first, c.last, c.what);
  }
}

inline constexpr EditItem textItems[]{editA(40), endOfList()};
inline constexpr RecordTemplate textLayout{makeTemplate(textItems)};
// A record's first 40 characters as they stand.
inline constexpr FormatList textFormat{textItems, &textLayout};

// Characters are taken as they stand, but for a line end and for the
// end-of-file marks that end a record, which a read of the record cuts off.
TEST_F(RepeatedReadBacks, OfCharactersAreTheStatementsTheyRepeat) {
  const std::string few{programRecords(4)};
  const auto with{[&](std::size_t record, std::size_t column, std::string_view text) {
    return changed(few, record, column, text);
  }};
  const std::vector<std::string> files{
      few,
      with(2, 20, std::string(62, '\x1a')),
      with(2, 20, "\x1a\x1a"),
      with(3, 30, "\n"),
  };
  for (const std::string& bytes : files) {
    std::array<std::string, 2> runs{};
    for (const bool inPlace : {true, false}) {
      startRun();
      openProgramFile();
      for (auto& [handle, file] : fake.files) {
        file.bytes = bytes;
      }
      std::array<char, 40> text{};
      const std::optional<int> status{exitOf([&] {
        if (inPlace) {
          readBackEach<textFormat, textFormat>(fileUnit, console, 1, 4, text);
        } else {
          for (std::int32_t rec{1}; rec <= 4; ++rec) {
            beginRead(fileUnit, textFormat, rec, {into(text)}, ItemBatchEnd::EndOfStatement);
            beginWrite(console, textFormat, noRecord, {item(text)}, ItemBatchEnd::EndOfStatement);
          }
        }
        writeOutHeldBefore(HeldOutputEvent::Exit);
      })};
      runs[inPlace ? 0 : 1] = fake.standardOutput + "|" + fake.standardError + "|" +
                              std::to_string(status.value_or(-1)) + "|" +
                              std::string{text.begin(), text.end()};
    }
    EXPECT_EQ(runs[0], runs[1]);
  }
}

// Records of random characters from those that the field rules treat each
// their own way, in every field, a few at a time.
TEST_F(RepeatedReadBacks, OfRandomRecordsAreTheStatementsTheyRepeat) {
  std::mt19937 random{2027};
  const std::string alphabet{"0123456789 -+.,\t\r\nE*#\x1a"};
  for (int file{0}; file < 400; ++file) {
    std::string bytes{programRecords(8)};
    std::uniform_int_distribution<int> changes{0, 3};
    for (int change{changes(random)}; change > 0; --change) {
      // Columns 1 to 42 hold the moves and the fields; the last two the line end.
      const auto record{std::uniform_int_distribution<std::size_t>{0, 7}(random)};
      auto column{std::uniform_int_distribution<std::size_t>{0, 43}(random)};
      column = column < 42 ? column : column + 38;
      bytes[record * 82 + column] =
          alphabet[std::uniform_int_distribution<std::size_t>{0, alphabet.size() - 1}(random)];
    }
    expectTheStatements(bytes, 1, 8, "random file " + std::to_string(file));
  }
}

} // namespace
} // namespace niz
