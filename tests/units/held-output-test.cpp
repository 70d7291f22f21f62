// Held output goes out at the events the held output names, and only then:
// one table of events, each with the output held before it and whether
// that output must be out once the event has happened.
#include "units/held-output.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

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

// Console bytes go out in whole 256 KiB writes, a line straddling two of
// them; a file's records go out whole in each write. Lines written one at a
// time and side by side alike.
TEST_F(HeldOutputEvents, GoOutInPagesOnTheConsoleAndInWholeRecordsToAFile) {
  const double element{-1000.5};
  for (const bool sideBySide : {false, true}) {
    startRun();
    openProgramFile();
    // More than two areas of each: 42 bytes a line, 82 a record.
    constexpr std::int32_t count{14000};
    if (sideBySide) {
      RepeatedWrite<ListingFormat, std::int32_t, double>{console}.writeEach(count, [&] {
        return std::tuple{1, element};
      });
      RepeatedWrite<RecordFormat, std::int32_t, double>{fileUnit}.writeEach(count, [&] {
        return std::tuple{1, element};
      });
    } else {
      for (std::int32_t index{0}; index < count; ++index) {
        beginWrite(console, ListingFormat, noRecord, {item(1), item(element)},
                   ItemBatchEnd::EndOfStatement);
      }
      for (std::int32_t index{0}; index < count; ++index) {
        writeElement(index + 1, element);
      }
    }
    closeAllUnits();
    const std::string way{sideBySide ? "side by side" : "one at a time"};
    ASSERT_GE(fake.outputWriteSizes.size(), 3U) << way;
    EXPECT_EQ(fake.outputWriteSizes[0], heldOutputSize) << way;
    EXPECT_EQ(fake.outputWriteSizes[1], heldOutputSize) << way;
    EXPECT_EQ(fake.standardOutput.size(), std::size_t{42} * count) << way;
    for (const std::size_t size : fake.fileWriteSizes) {
      EXPECT_EQ(size % 82, 0U) << way;
      EXPECT_LE(size, heldOutputSize) << way;
    }
    EXPECT_EQ(fileBytes().size(), std::size_t{82} * count) << way;
  }
}

} // namespace
} // namespace niz
