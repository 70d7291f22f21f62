// Held output goes out at the events the held output names, and only then:
// one table of events, each with the output held before it and whether
// that output must be out once the event has happened.
#include "units/held-output.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/program-formats.h"
#include "runtime/start-and-stop.h"
#include "statement/statement.h"
#include "units/files-fixture.h"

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

} // namespace
} // namespace niz
