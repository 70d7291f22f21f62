// Held output goes out at the events the held output names, and only then:
// one table of events, each with the output held before it and whether
// that output must be out once the event has happened.
#include "units/held-output.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/program-formats.h"
#include "runtime/start-and-stop.h"
#include "statement/repeated-write.h"
#include "statement/statement.h"
#include "support/files-fixture.h"

namespace niz {
namespace {

class HeldOutputEvents : public FilesTest {
public:
  using FilesTest::readElement;
  using FilesTest::writeElement;
};

TEST_F(HeldOutputEvents, WriteOutWhatIsHeldBeforeTheEvent) {
  const double element{2.5};
  struct Case {
    const char* event;                           // the event
    bool file;                                   // a record of the file is held, else a line
    std::function<void(HeldOutputEvents&)> make; // brings the event about
    bool out;                                    // the held bytes are out after it
  };
  const std::string line{"       i=    1         d=         2.5000"};
  const std::string record{recordBytes(elementColumns("1", "2.5000"))};
  std::int32_t answer{0};
  // event | a file record held | the event | out after it
  const Case cases[]{
      {"standard input read", false,
       [&](HeldOutputEvents&) {
         beginRead(console, freeForm, noRecord, {into(answer)}, ItemBatchEnd::EndOfStatement);
       },
       true},
      {"a record read back", true, [&](HeldOutputEvents& test) { (void)test.readElement(1); },
       true},
      {"an open", false, [](HeldOutputEvents&) { openUnit(61, "other", programOptions()); }, true},
      {"the close of the file held", true,
       [](HeldOutputEvents&) { closeUnit(fileUnit, Disposition::Keep); }, true},
      {"a removal", false, [](HeldOutputEvents&) { closeUnit(fileUnit, Disposition::Delete); },
       true},
      {"the exit", false, [](HeldOutputEvents&) { closeAllUnits(); }, true},
      {"output of another unit", true,
       [&](HeldOutputEvents&) {
         beginWrite(console, ListingFormat, noRecord, {item(1), item(element)},
                    ItemBatchEnd::EndOfStatement);
       },
       true},
      {"a file record at a gap", true,
       [&](HeldOutputEvents& test) { test.writeElement(2, element, 3); }, true},
      {"another line of the console", false,
       [&](HeldOutputEvents&) {
         beginWrite(console, ListingFormat, noRecord, {item(2), item(element)},
                    ItemBatchEnd::EndOfStatement);
       },
       false},
      {"another record of the file", true,
       [&](HeldOutputEvents& test) { test.writeElement(2, element); }, false},
  };
  for (const Case& c : cases) {
    startRun();
    fake.input = {"5\r\n"};
    openProgramFile();
    beginWrite(console, freeForm, noRecord, {item("ab")}, ItemBatchEnd::EndOfStatement);
    // Before an event the prompt is on the screen; only the line or record
    // after it is held.
    beginRead(console, freeForm, noRecord, {into(answer)}, ItemBatchEnd::EndOfStatement);
    fake.input = {"6\r\n"};
    if (c.file) {
      writeElement(1, element);
    } else {
      beginWrite(console, ListingFormat, noRecord, {item(1), item(element)},
                 ItemBatchEnd::EndOfStatement);
    }
    const auto isOut{[&] {
      return c.file ? fileBytes().substr(0, record.size()) == record
                    : fake.standardOutput.find(line) != std::string::npos;
    }};
    EXPECT_FALSE(isOut()) << c.event << ": out before the event";
    c.make(*this);
    EXPECT_EQ(isOut(), c.out) << c.event;
  }
}

// Before a report: the held line precedes the report in what the user sees.
TEST_F(HeldOutputEvents, AReportComesAfterTheOutputHeldBeforeIt) {
  const double element{2.5};
  fake.input = {"x\r\n"};
  std::int32_t answer{0};
  beginWrite(console, ListingFormat, noRecord, {item(1), item(element)},
             ItemBatchEnd::EndOfStatement);
  const std::optional<int> status{
      exitOf([&] { openUnit(fileUnit, "", OpenOptions{.access = Access::Sequential}); })};
  EXPECT_EQ(status, 1);
  const std::size_t line{fake.transcript.find("d=         2.5000")};
  const std::size_t report{fake.transcript.find("run-time error")};
  ASSERT_NE(line, std::string::npos) << fake.transcript;
  EXPECT_LT(line, report) << fake.transcript;
  (void)answer;
}

// Held bytes go out as soon as they reach the next multiple of 256 KiB of
// their file's offsets, a line or record straddling two writes: standard
// output's offsets when it is a regular file (after what it held at the
// start), else counted from the first byte held; the records of the file at
// their offsets. Lines and records written one at a time and side by side
// alike.
TEST_F(HeldOutputEvents, GoOutOnTheGridOfTheFileTheyGoTo) {
  const double element{-1000.5};
  struct Case {
    std::optional<std::int64_t>
        outputStart;          // standard output a regular file from here; else a pipe
    std::int32_t firstRecord; // the first record of the file written
  };
  // standard output's start | first record
  const Case cases[]{{std::nullopt, 1}, {0, 1}, {1000, 1000}, {262143, 3197}};
  constexpr auto grid{static_cast<std::int64_t>(heldOutputSize)};
  for (const Case& c : cases) {
    for (const bool sideBySide : {false, true}) {
      const std::string way{(c.outputStart ? "a file from " + std::to_string(*c.outputStart)
                                           : std::string{"a pipe"}) +
                            ", record " + std::to_string(c.firstRecord) +
                            (sideBySide ? ", side by side" : ", one at a time")};
      startRun();
      fake.outputFileStart = c.outputStart;
      fake.input = {"5\r\n"};
      openProgramFile();
      // A prompt goes out before the read; the lines after it are held.
      std::int32_t answer{0};
      beginWrite(console, freeForm, noRecord, {item("ab")}, ItemBatchEnd::EndOfStatement);
      beginRead(console, freeForm, noRecord, {into(answer)}, ItemBatchEnd::EndOfStatement);
      // More than two pages of each: 42 bytes a line, 82 a record; the
      // first record at its number, the others after it.
      constexpr std::int32_t count{14000};
      if (sideBySide) {
        RepeatedWrite<ListingFormat, std::int32_t, double>{console}.writeEach(count, [&] {
          return std::tuple{1, element};
        });
        writeElement(1, element, c.firstRecord);
        RepeatedWrite<RecordFormat, std::int32_t, double>{fileUnit}.writeEach(count, [&] {
          return std::tuple{1, element};
        });
      } else {
        for (std::int32_t index{0}; index < count; ++index) {
          beginWrite(console, ListingFormat, noRecord, {item(1), item(element)},
                     ItemBatchEnd::EndOfStatement);
        }
        writeElement(1, element, c.firstRecord);
        for (std::int32_t index{0}; index < count; ++index) {
          writeElement(1, element);
        }
      }
      closeAllUnits();
      // Off the grid only the writes of events: before the read, before
      // the file's records, at the exit; on a pipe the others are whole pages.
      const std::vector<std::size_t>& sizes{fake.outputWriteSizes};
      std::int64_t end{c.outputStart.value_or(0)};
      int offGrid{0};
      for (const std::size_t size : sizes) {
        end += static_cast<std::int64_t>(size);
        offGrid += (c.outputStart ? end % grid != 0 : size != heldOutputSize) ? 1 : 0;
      }
      EXPECT_GE(sizes.size(), 5U) << way << ": at least two pages";
      EXPECT_EQ(offGrid, 3) << way;
      // "ab", the read's line end, the lines after each line end but the
      // first, the exit's line end.
      EXPECT_EQ(fake.standardOutput.size(), 4 + std::size_t{42} * count) << way;
      const std::vector<std::int64_t>& offsets{fake.fileWriteOffsets};
      ASSERT_GE(offsets.size(), 3U) << way;
      EXPECT_EQ(offsets[0], (c.firstRecord - 1) * std::int64_t{82}) << way;
      for (std::size_t index{0}; index + 1 < offsets.size(); ++index) {
        const std::int64_t writeEnd{offsets[index] +
                                    static_cast<std::int64_t>(fake.fileWriteSizes[index])};
        EXPECT_EQ(offsets[index + 1], writeEnd) << way << ", file write " << index;
        EXPECT_EQ(writeEnd % grid, 0) << way << ", file write " << index;
      }
      EXPECT_EQ(fileBytes().size(), std::size_t{82} * (count + c.firstRecord)) << way;
      EXPECT_EQ(fileBytes().substr(fileBytes().size() - 82),
                recordBytes(elementColumns("1", "-1000.5000")))
          << way;
    }
  }
}

} // namespace
} // namespace niz
