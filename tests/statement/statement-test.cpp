// The statement cycle over both kinds of unit: what an ended record puts
// out, and statements the program must never issue.
#include "statement/statement.h"

#include "statement/repeated-write.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "support/files-fixture.h"
#include "units/held-output.h"
#include "units/unit-table.h"

namespace niz {
namespace {

enum class Before : std::uint8_t { Nothing, Write, Read };

// The unit a statement runs on: the console or the record file.
enum class UnitKind : std::uint8_t { Device, DirectFormatted };

struct EndedRecordCase {
  UnitKind kind;        // the unit the statement runs on
  StatementKind way;    // Write or Read
  bool terminals;       // standard input and output terminals: one console unit
  Before before;        // the statement before it, on the same unit
  std::string output;   // bytes the statement adds to standard output
  std::string fileTail; // bytes it adds to the file
};

const std::string record1{recordBytes(elementColumns("1", "1.5000"))};
const std::string record2{recordBytes(elementColumns("2", "1.5000"))};

class EndedRecords : public FilesTest {
protected:
  // One statement of the case's way on the unit of its kind.
  void runOne(UnitKind kind, StatementKind way, std::int32_t index) {
    std::int32_t answer{0};
    if (kind == UnitKind::Device && way == StatementKind::Write) {
      beginWrite(console, freeForm, noRecord, {item("ab")}, ItemBatchEnd::EndOfStatement);
    } else if (kind == UnitKind::Device) {
      beginRead(console, freeForm, noRecord, {into(answer)}, ItemBatchEnd::EndOfStatement);
    } else if (way == StatementKind::Write) {
      writeElement(index, 1.5);
    } else {
      (void)readElement(1);
    }
  }
};

const auto device{UnitKind::Device};
const auto direct{UnitKind::DirectFormatted};
const auto write{StatementKind::Write};
const auto read{StatementKind::Read};

// unit kind | direction | one console unit | before | standard output added | file added
const std::vector<EndedRecordCase> endedRecordCases{
    {device, write, true, Before::Nothing, "ab", ""},
    {device, write, true, Before::Write, "\r\nab", ""},
    {device, write, true, Before::Read, "ab", ""},
    {device, write, false, Before::Write, "\r\nab", ""},
    {device, read, true, Before::Write, "\r\n", ""}, // the read ends the open line first
    {device, read, false, Before::Write, "", ""},    // two units: the writing one keeps its line
    {device, read, true, Before::Read, "", ""},
    {direct, write, false, Before::Nothing, "", record1},
    {direct, write, false, Before::Write, "", record2},
    {direct, write, false, Before::Read, "", record2},
    {direct, read, false, Before::Write, "", ""},
    {direct, read, false, Before::Read, "", ""},
};

TEST_F(EndedRecords, PutOutTheBytesOfTheirKindAndDirection) {
  for (const EndedRecordCase& c : endedRecordCases) {
    startRun(c.terminals, c.terminals);
    fake.input = {"5\r\n", "7\r\n"};
    openProgramFile();
    if (c.before == Before::Write) {
      runOne(c.kind, write, 1);
    } else if (c.before == Before::Read) {
      runOne(c.kind, write, 1);
      runOne(c.kind, read, 1);
    }
    // Output held back goes out, as before the next read of standard input.
    writeOutHeldBefore(HeldOutputEvent::Exit);
    const std::size_t outputBefore{fake.standardOutput.size()};
    const std::size_t fileBefore{fileBytes().size()};
    runOne(c.kind, c.way, c.before == Before::Nothing ? 1 : 2);
    writeOutHeldBefore(HeldOutputEvent::Exit);
    const std::string trace{std::string{c.kind == device ? "console" : "file"} +
                            (c.way == write ? " write" : " read") +
                            (c.terminals ? ", one console unit" : ", two console units") +
                            ", before " + std::to_string(static_cast<int>(c.before))};
    EXPECT_EQ(fake.standardOutput.substr(outputBefore), c.output) << trace;
    EXPECT_EQ(fileBytes().substr(fileBefore), c.fileTail) << trace;
    EXPECT_EQ(fake.standardError, "") << trace;
  }
}

// A write whose values fill a template's fields ends its record at once,
// without the walk: the bytes on the screen and in the file must be those of
// the walk alone, around free-form writes and reads, for values the template
// edits exactly, values it leaves to the general editing, and asterisks.
TEST_F(EndedRecords, AWholeRecordFromItsTemplateIsTheRecordOfTheWalk) {
  const std::array<std::pair<std::int32_t, double>, 6> elements{
      {{1, -999.5}, {-42, 0.1}, {100000, 1e10}, {99999, -0.0}, {7, 0.00005}, {0, 1234.56789}}};
  std::array<std::string, 2> runs{};
  for (const bool byTemplate : {true, false}) {
    const FormatList walkedListing{ListingFormat.items};
    const FormatList walkedRecord{RecordFormat.items};
    startRun();
    fake.input = {"5\r\n"};
    openProgramFile();
    std::int32_t answer{0};
    for (const auto& [index, element] : elements) {
      beginWrite(console, byTemplate ? ListingFormat : walkedListing, noRecord,
                 {item(index), item(element)}, ItemBatchEnd::EndOfStatement);
      beginWrite(fileUnit, byTemplate ? RecordFormat : walkedRecord, noRecord,
                 {item(index), item(element)}, ItemBatchEnd::EndOfStatement);
      if (index == -42) {
        beginWrite(console, freeForm, noRecord, {item("ab")}, ItemBatchEnd::EndOfStatement);
        beginRead(console, freeForm, noRecord, {into(answer)}, ItemBatchEnd::EndOfStatement);
      }
    }
    writeOutHeldBefore(HeldOutputEvent::Exit);
    runs[byTemplate ? 0 : 1] = fake.standardOutput + "|" + fileBytes();
  }
  EXPECT_EQ(runs[0], runs[1]);
  // The carriage-control blank is not shown; the record after a line end is.
  const std::string_view start{"       i=    1         d=      -999.5000\r\n       i="};
  EXPECT_EQ(runs[0].substr(0, start.size()), start);
}

// Values that do not match the template's fields, by type or by number,
// are written by the walk, with its asterisks and its skipped values, on
// the screen and in the file alike. A repeated write of them is refused
// when it is compiled.
TEST_F(EndedRecords, ValuesTheTemplateDoesNotTakeAreWrittenByTheWalk) {
  static const double real{2.0};
  static const std::int32_t integer{7};
  struct Case {
    const char* what;                                         // the values
    void (*write)(UnitNumber unit, const FormatList& format); // one write of them
  };
  const auto ending{ItemBatchEnd::EndOfStatement};
  // values | the write
  const Case cases[] = {
      {"a real and an integer",
       [](UnitNumber u, const FormatList& f) {
         beginWrite(u, f, noRecord, {item(real), item(integer)}, ItemBatchEnd::EndOfStatement);
       }},
      {"one integer",
       [](UnitNumber u, const FormatList& f) {
         beginWrite(u, f, noRecord, {item(integer)}, ItemBatchEnd::EndOfStatement);
       }},
      {"one value too many",
       [](UnitNumber u, const FormatList& f) {
         beginWrite(u, f, noRecord, {item(integer), item(real), item(integer)},
                    ItemBatchEnd::EndOfStatement);
       }},
      {"text and a real",
       [](UnitNumber u, const FormatList& f) {
         beginWrite(u, f, noRecord, {item("ab"), item(real)}, ItemBatchEnd::EndOfStatement);
       }},
      {"two integers",
       [](UnitNumber u, const FormatList& f) {
         beginWrite(u, f, noRecord, {item(integer), item(integer)}, ItemBatchEnd::EndOfStatement);
       }},
  };
  for (const Case& row : cases) {
    std::array<std::string, 2> runs{};
    for (const bool byTemplate : {true, false}) {
      const FormatList walkedListing{ListingFormat.items};
      const FormatList walkedRecord{RecordFormat.items};
      startRun();
      openProgramFile();
      row.write(console, byTemplate ? ListingFormat : walkedListing);
      row.write(fileUnit, byTemplate ? RecordFormat : walkedRecord);
      writeOutHeldBefore(HeldOutputEvent::Exit);
      runs[byTemplate ? 0 : 1] = fake.standardOutput + "|" + fileBytes();
    }
    EXPECT_EQ(runs[0], runs[1]) << row.what;
  }
  static_assert(!takesValues<double, std::int32_t>(listingLayout));
  static_assert(!takesValues<std::int32_t>(listingLayout));
  static_assert(!takesValues<std::int32_t, double, std::int32_t>(listingLayout));
  static_assert(takesValues<std::int32_t, double>(listingLayout));
  startRun();
  beginWrite(console, ListingFormat, noRecord, {item(real), item(integer)}, ending);
  writeOutHeldBefore(HeldOutputEvent::Exit);
  EXPECT_EQ(fake.standardOutput.substr(0, 40), "       i=*****         d=***************");
}

// Listing formats a repeated write meets: one whose record its unit holds
// framed, one with a field in the carriage-control column, and one that
// fills the template's whole room, so the line end leaves no room for it.
constexpr EditItem fieldFirstItems[]{editI(5), tabRight(2), editF(15, 4), endOfList()};
constexpr RecordTemplate fieldFirstLayout{makeTemplate(fieldFirstItems)};
constexpr EditItem fullRoomItems[]{tabRight(58), editI(5), tabRight(2), editF(15, 4), endOfList()};
constexpr RecordTemplate fullRoomLayout{makeTemplate(fullRoomItems)};
static_assert(fieldFirstLayout.usable && fullRoomLayout.usable && fullRoomLayout.length == 80);
constexpr FormatList fieldFirstFormat{fieldFirstItems, &fieldFirstLayout};
constexpr FormatList fullRoomFormat{fullRoomItems, &fullRoomLayout};

// A repeated write finds its unit as any write does, once a batch, and
// places the batch's records side by side where the unit gives room. Each
// script runs once with repeated writes and once with plain write
// statements; the screen, the file, the reports and the exit status must
// agree. Steps: L a listing line (repeated), E an element of the file
// (repeated), l a listing line by a plain write, r a free-form read, t a
// free-form text, c the console closed, x the file closed, w the held output
// written out by itself. Repeated, a run of L or of E is one batch of that
// many writes, and a lone one a single write.
class RepeatedWrites : public EndedRecords {
protected:
  // The run of `script` with `listing` as the format of L and l.
  std::string run(std::string_view script, bool repeated, bool terminals, const FormatList& listing,
                  std::optional<std::size_t> outputRoom, std::int32_t recl) {
    if (&listing == &fieldFirstFormat) {
      return runWith<fieldFirstFormat>(script, repeated, terminals, outputRoom, recl);
    }
    if (&listing == &fullRoomFormat) {
      return runWith<fullRoomFormat>(script, repeated, terminals, outputRoom, recl);
    }
    return runWith<ListingFormat>(script, repeated, terminals, outputRoom, recl);
  }

  template <const FormatList& listingFormat>
  std::string runWith(std::string_view script, bool repeated, bool terminals,
                      std::optional<std::size_t> outputRoom, std::int32_t recl) {
    startRun(terminals, terminals);
    fake.input = {"5\r\n", "6\r\n", "7\r\n"};
    fake.outputRoom = outputRoom;
    OpenOptions options{programOptions()};
    options.recl = recl;
    openUnit(fileUnit, "nizovi", options);
    RepeatedWrite<listingFormat, std::int32_t, double> listing{console};
    RepeatedWrite<RecordFormat, std::int32_t, double> element{fileUnit};
    std::int32_t index{0};
    double value{0.5};
    std::int32_t answer{0};
    // The values of the next write: varied, some too wide for the field,
    // none growing beyond it.
    const auto next{[&] {
      ++index;
      value = std::fmod(value * -3.0 + 0.25, 2e10);
      return std::tuple{index, value};
    }};
    const std::optional<int> status{exitOf([&] {
      for (std::size_t at{0}; at < script.size();) {
        const char step{script[at]};
        const std::size_t run{std::min(script.find_first_not_of(step, at), script.size()) - at};
        const bool batch{repeated && (step == 'L' || step == 'E')};
        at += batch ? run : 1;
        const auto writeAll{[&](auto& repeat, UnitNumber unit, const FormatList& format) {
          if (batch) {
            repeat.writeEach(static_cast<std::int64_t>(run), next);
            return;
          }
          const auto [i, d]{next()};
          beginWrite(unit, format, noRecord, {item(i), item(d)}, ItemBatchEnd::EndOfStatement);
        }};
        switch (step) {
        case 'L':
        case 'l':
          writeAll(listing, console, listingFormat);
          break;
        case 'E':
          writeAll(element, fileUnit, RecordFormat);
          break;
        case 'r':
          beginRead(console, freeForm, noRecord, {into(answer)}, ItemBatchEnd::EndOfStatement);
          break;
        case 't':
          beginWrite(console, freeForm, noRecord, {item("ab")}, ItemBatchEnd::EndOfStatement);
          break;
        case 'c':
          closeUnit(console, Disposition::None);
          break;
        case 'w':
          writeOutHeldBefore(HeldOutputEvent::Exit);
          break;
        default:
          closeUnit(fileUnit, Disposition::None);
          break;
        }
      }
      writeOutHeldBefore(HeldOutputEvent::Exit);
    })};
    // The file unit's place, where it is still connected.
    std::string place{"closed"};
    if (const std::size_t slot{slotOf(fileUnit)}; slot != 0) {
      const Unit& unit{*ioState().table.slots[slot].unit};
      place = std::to_string(unit.currentRecord) + " at " + std::to_string(unit.filePosition);
    }
    return fake.standardOutput + "|" + fileBytes() + "|" + fake.standardError + "|" +
           std::to_string(status.value_or(-1)) + "|" + std::to_string(index) + "|" + place;
  }
};

TEST_F(RepeatedWrites, AreTheWriteStatementsTheyRepeat) {
  struct Case {
    std::string script;                    // the steps
    bool terminals;                        // standard input and output terminals: one console unit
    const FormatList* listing;             // the format of L and l
    std::optional<std::size_t> outputRoom; // bytes standard output takes before a short write
    std::int32_t recl;                     // RECL of the file
  };
  // More lines than the held output takes at once (42 bytes each, line end
  // included), so the writes find it full.
  const std::string many(7000, 'L');
  const std::string manyAround{many + "r" + many + "t" + many};
  // More records than the held output takes at once (82 bytes each at RECL 80).
  const std::string elements(4000, 'E');
  const std::string elementsAround{elements + "L" + elements + "r" + elements};
  const std::size_t area{heldOutputSize};
  // script | one console unit | listing format | room of standard output | RECL
  const Case cases[]{
      {"LLLL", false, &ListingFormat, {}, 80},
      {"LLLL", true, &ListingFormat, {}, 80},
      {"LrLL", false, &ListingFormat, {}, 80},
      {"LrLL", true, &ListingFormat, {}, 80},
      {"LtLL", false, &ListingFormat, {}, 80},
      {"LcLL", false, &ListingFormat, {}, 80},
      {"LELEEL", false, &ListingFormat, {}, 80},
      {"LlLl", false, &ListingFormat, {}, 80},
      {"LxEL", false, &ListingFormat, {}, 80},
      {"LExEL", false, &ListingFormat, {}, 80}, // the file closed between two repeated writes
      {"rLrLtLcL", true, &ListingFormat, {}, 80},
      {"LwLLwL", false, &ListingFormat, {}, 80},
      {manyAround, false, &ListingFormat, {}, 80},
      {manyAround, true, &ListingFormat, {}, 80},
      {"LLLLLLLL", false, &ListingFormat, 100, 80}, // short inside the third record
      {"LLLLLLLL", false, &ListingFormat, 41, 80},  // short inside the line end before it
      {manyAround, false, &ListingFormat, area - 1, 80},
      {manyAround, false, &ListingFormat, area + 5000, 80},
      {manyAround, true, &ListingFormat, 2 * area + 17, 80},
      {"LLrLLtLL", false, &fieldFirstFormat, {}, 80},
      {"LLrLLtLL", true, &fullRoomFormat, {}, 80},
      {manyAround, false, &fullRoomFormat, area + 3, 80},
      {elementsAround, false, &ListingFormat, {}, 80},
      {"EEEErEEE", false, &ListingFormat, {}, 41}, // records shorter than the template's text
      {elementsAround, false, &ListingFormat, {}, 41},
      {elementsAround, false, &ListingFormat, {}, 50},
      {"EEEE", false, &ListingFormat, {}, 40}, // a record too long for the file's
  };
  for (const Case& c : cases) {
    const std::string repeated{run(c.script, true, c.terminals, *c.listing, c.outputRoom, c.recl)};
    const std::string plain{run(c.script, false, c.terminals, *c.listing, c.outputRoom, c.recl)};
    const std::string trace{c.script.substr(0, 12) + ", " + std::to_string(c.script.size()) +
                            " steps" + (c.terminals ? ", one console unit" : "") + ", room " +
                            std::to_string(c.outputRoom.value_or(0)) + ", RECL " +
                            std::to_string(c.recl)};
    EXPECT_EQ(repeated, plain) << trace;
  }
}

// Values of every type a template field takes: Aw from a fixed array and
// from text of any length (shorter, as long, longer than the field), Iw
// with asterisks and signs, Fw.d. A repeated write of them, with a read in
// between, must put out what the write statements do.
TEST_F(RepeatedWrites, OfEveryTypeAreTheWriteStatementsTheyRepeat) {
  using Echo = std::tuple<std::array<char, 2>, std::int32_t, std::string_view, double>;
  const std::vector<Echo> echoes{
      {{'i', '='}, 1, "d=", 0.5},         {{'a', 'b'}, -9999, "x", -1.25},
      {{'c', 'd'}, 100000, "long", 1e10}, {{'e', 'f'}, -10000, "", 0.1},
      {{'g', 'h'}, 99999, "yz", -0.0},    {{'i', 'j'}, 0, "d=", 123456.789},
  };
  std::array<std::string, 2> runs{};
  for (const bool repeated : {true, false}) {
    startRun(false, false);
    fake.input = {"5\r\n"};
    RepeatedWrite<ReadBackFormat, std::array<char, 2>, std::int32_t, std::string_view, double> echo{
        console};
    std::int32_t answer{0};
    std::size_t step{0};
    for (const auto& [first, index, second, value] : echoes) {
      if (repeated) {
        echo.writeEach(1, [&] { return std::tuple{first, index, second, value}; });
      } else {
        beginWrite(console, ReadBackFormat, noRecord,
                   {item(first), item(index), item(second), item(value)},
                   ItemBatchEnd::EndOfStatement);
      }
      if (++step == 3) {
        beginRead(console, freeForm, noRecord, {into(answer)}, ItemBatchEnd::EndOfStatement);
      }
    }
    writeOutHeldBefore(HeldOutputEvent::Exit);
    runs[repeated ? 0 : 1] = fake.standardOutput + "|" + fake.standardError;
  }
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_NE(runs[0].find("ab-9999"), std::string::npos) << runs[0];
}

class StatementMisuse : public testing::FreshRun {};

TEST_F(StatementMisuse, AStatementOnANumberNeverConnectedIsReported) {
  struct Case {
    StatementKind way;  // the statement
    bool repeated;      // a repeated write
    std::string report; // standard error
  };
  const std::string notWritable{
      "\r\nrun-time error F6421: WRITE()\r\n- file read-only or locked against writing\r\n"};
  // statement | repeated | report
  const Case cases[]{
      {write, false, notWritable},
      {write, true, notWritable},
      {read, false,
       "\r\nrun-time error F6500: READ()\r\n- file not open for reading or file locked\r\n"},
  };
  for (const Case& c : cases) {
    startRun(false, false);
    std::int32_t value{-1};
    const std::optional<int> status{exitOf([&] {
      if (c.repeated) {
        RepeatedWrite<ListingFormat, std::int32_t, double>{61}.writeEach(1, [] {
          return std::tuple{std::int32_t{7}, 0.5};
        });
      } else if (c.way == write) {
        beginWrite(61, freeForm, noRecord, {item(7)}, ItemBatchEnd::EndOfStatement);
      } else {
        beginRead(61, freeForm, noRecord, {into(value)}, ItemBatchEnd::EndOfStatement);
      }
    })};
    EXPECT_EQ(status, std::optional<int>{1}) << c.report;
    EXPECT_EQ(fake.standardError, c.report);
    EXPECT_EQ(fake.standardOutput, "") << c.report;
    EXPECT_EQ(value, -1) << c.report;
  }
}

TEST_F(StatementMisuse, AContinuedReadWithNoneWaitingIsAnInternalError) {
  struct Case {
    std::string_view name; // what came before the continueRead
    bool readFirst;        // a whole read statement ran before it
  };
  // before | read statement first
  const Case cases[]{{"nothing", false}, {"a read that ended", true}};
  for (const Case& c : cases) {
    startRun(false, false);
    fake.input = {"5\n8\n"};
    std::int32_t first{-1};
    std::int32_t second{-1};
    if (c.readFirst) {
      beginRead(console, freeForm, noRecord, {into(first)}, ItemBatchEnd::EndOfStatement);
    }
    const std::optional<int> status{
        exitOf([&] { continueRead({into(second)}, ItemBatchEnd::EndOfStatement); })};
    EXPECT_EQ(status, std::optional<int>{255}) << c.name;
    EXPECT_EQ(fake.standardError, "\r\ninternal error: continued read with no read waiting\r\n")
        << c.name;
    EXPECT_EQ(second, -1) << c.name << ": nothing is read";
  }
}

TEST_F(StatementMisuse, AFreeFormNumberWrittenIsAnInternalError) {
  const double real{0.5};
  struct Case {
    std::string_view name; // the value written
    Item value;            // as an item
  };
  // value | item
  const Case cases[]{{"an integer", item(7)}, {"a real", item(real)}};
  for (const Case& c : cases) {
    startRun(false, false);
    const std::optional<int> status{exitOf([&] {
      beginWrite(console, freeForm, noRecord, {item("ab"), c.value}, ItemBatchEnd::EndOfStatement);
    })};
    EXPECT_EQ(status, std::optional<int>{255}) << c.name;
    EXPECT_EQ(fake.standardError, "\r\ninternal error: free-form output of a number\r\n") << c.name;
  }
}

} // namespace
} // namespace niz
