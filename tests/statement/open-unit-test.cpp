// Opening and closing units: defaults, the create and its refusals, memory,
// slots, and the closing of all units at the program's exit.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "support/files-fixture.h"
#include "units/held-output.h"
#include "units/io-state.h"

namespace niz {
namespace {

using platform::AccessMode;
using platform::CreateRefusal;

// The slots of 1 to 20 that hold a unit.
int takenSlots() {
  int taken{0};
  // The scan starts at 1, so whatever slot 0 holds never counts. A run with one open file
  // therefore gives 1, and 0 means that no file unit is left in the table.
  for (std::size_t slot{1}; slot < ioState().table.slots.size(); ++slot) {
    taken += ioState().table.slots[slot].unit != nullptr ? 1 : 0;
  }
  return taken;
}

TEST(OpenOptionsTest, DefaultsFillWhatTheStatementLeavesOut) {
  struct Case {
    OpenOptions given; // the settings given
    Access access;     // expected ACCESS
    Form form;         // expected FORM
    Status status;     // expected STATUS
  };
  // given | access | form | status
  const Case cases[]{
      {{}, Access::Sequential, Form::Formatted, Status::Unknown},
      {{.access = Access::Direct}, Access::Direct, Form::Unformatted, Status::Unknown},
      {programOptions(), Access::Direct, Form::Formatted, Status::New},
      {{.form = Form::Unformatted}, Access::Sequential, Form::Unformatted, Status::Unknown},
  };
  for (const Case& c : cases) {
    // The default for FORM follows ACCESS: with nothing given the result is Sequential and
    // Formatted, while Direct alone turns FORM into Unformatted. The programOptions row keeps
    // Formatted beside Direct because a setting that is given wins over the default.
    const OpenOptions filled{withDefaults(c.given)};
    const std::string trace{"given access " + std::to_string(c.given.access.has_value())};
    EXPECT_EQ(filled.access, c.access) << trace;
    EXPECT_EQ(filled.form, c.form) << trace;
    EXPECT_EQ(filled.status, c.status) << trace;
    // BLANK, SHARE and the buffer size have no column in the table because the same values are
    // expected for all rows. A new row that gives one of these three needs a column for it.
    EXPECT_EQ(filled.blank, Blank::Null) << trace;
    EXPECT_EQ(filled.share, Share::DenyNone) << trace;
    EXPECT_EQ(filled.bufferSize, std::optional<std::uint16_t>{1024}) << trace;
    EXPECT_EQ(filled.mode, c.given.mode) << trace << ": no MODE stays no MODE (fallback)";
    // A missing RECL has no default and stays empty here. The refusal comes later, from openUnit,
    // as the "no RECL" row of the settings test shows.
    EXPECT_EQ(filled.recl, c.given.recl) << trace;
  }
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class OpenCloseTest : public FilesTest {};

TEST_F(OpenCloseTest, TheProgramsOpenConnectsAnEmptyNewFile) {
  std::string name{"nizovi"};
  openUnit(fileUnit, name, programOptions());
  name.assign("changed by the caller"); // the unit keeps a copy of its own
  ASSERT_NE(fake.file("nizovi"), nullptr);
  EXPECT_EQ(fake.file("nizovi")->mode, AccessMode::ReadWrite);
  EXPECT_EQ(fileBytes(), "");
  EXPECT_EQ(slotOf(fileUnit), 1U);
  EXPECT_EQ(fake.standardOutput + fake.standardError, "");
  // RECL 80 makes 82-byte records, and the first write goes to record 1.
  writeElement(1, 0.5);
  // The record just written may still be held in memory, so it has to be written out before the
  // file's bytes can be compared.
  writeOutHeldBefore(HeldOutputEvent::Exit); // as before the next read of standard input
  EXPECT_EQ(fileBytes(), recordBytes(elementColumns("1", ".5000")));
  // exitOf gives the exit status of the call, or nothing when the call returns. Record 0 lies
  // below the first record, 1, so the read ends the program with status 1.
  EXPECT_EQ(exitOf([&] { (void)readElement(0); }), std::optional<int>{1});
  // The report takes the name from the unit, long after the caller's string was overwritten. It
  // would not say nizovi if the unit had kept a view of that string.
  EXPECT_EQ(fake.standardError, reportText("F6311", "READ(nizovi", "illegal record number"));
}

TEST_F(OpenCloseTest, TheNameIsTakenUpToANulWithoutBlanks) {
  struct Case {
    std::string_view given; // the name argument
    std::string created;    // the name created
  };
  using namespace std::string_view_literals;
  // given | created
  const Case cases[]{
      {"nizovi", "nizovi"},
      {"  nizovi   ", "nizovi"},
      {"nizovi\0junk"sv, "nizovi"},
      {" a b \0 c"sv, "a b"},
  };
  for (const Case& c : cases) {
    startRun();
    // The NUL has to be applied before the blanks are trimmed. " a b \0 c" is cut to " a b " and
    // then trimmed to "a b"; trimming first would leave a blank at the end, since the blank before
    // the NUL is not yet at the edge. Blanks inside the name stay.
    openUnit(fileUnit, c.given, programOptions());
    EXPECT_NE(fake.file(c.created), nullptr)
        << "given \"" << c.given << "\" expected \"" << c.created << "\"";
    // A count of one rules out a second file created under the untrimmed name.
    EXPECT_EQ(fake.files.size(), 1U);
  }
}

// Without MODE the open tries ReadWrite, then ReadOnly, then WriteOnly, and goes on after a
// refusal of whatever kind the rows hold. With a MODE there is one try. The answers exists,
// denied, missing give F6416 for the last of them, not F6415 for the first.
TEST_F(OpenCloseTest, ARefusedCreateSelectsItsErrorByTheLastTry) {
  struct Case {
    std::optional<Mode> mode;        // MODE given
    std::deque<CreateRefusal> tries; // the system's answer to each try
    std::string_view code;           // the error, or empty when opened
    std::string_view text;           // its message
    // Rows that end in an error leave this value-initialized, and the branch for errors does not
    // read it.
    AccessMode opened;               // when opened: the access it was created with
  };
  const auto denied{CreateRefusal::AccessDenied};
  // None means no refusal, so a list ending in it describes a create that succeeds on that try. An
  // empty list lets the first try succeed.
  const auto created{CreateRefusal::None};
  const auto exists{CreateRefusal::Exists};
  const auto missing{CreateRefusal::NotFound};
  const auto badMode{CreateRefusal::BadMode};
  const auto noHandle{CreateRefusal::NoFreeHandle};
  // MODE | answers | code | text | access opened
  const Case cases[]{
      {{}, {}, "", "", AccessMode::ReadWrite},
      {{}, {denied, created}, "", "", AccessMode::ReadOnly},
      {{}, {denied, denied, created}, "", "", AccessMode::WriteOnly},
      {{}, {exists, exists, exists}, "F6415", "file already exists", {}},
      {{}, {denied, denied, denied}, "F6414", "access not allowed", {}},
      {{}, {missing, missing, missing}, "F6416", "file not found", {}},
      {{}, {badMode, badMode, badMode}, "F6412", "SHARE not installed", {}},
      {{}, {noHandle, noHandle, noHandle}, "F6417", "too many open files", {}},
      {{}, {exists, denied, missing}, "F6416", "file not found", {}},
      {Mode::Read, {}, "", "", AccessMode::ReadOnly},
      {Mode::Write, {}, "", "", AccessMode::WriteOnly},
      {Mode::ReadWrite, {denied, created}, "F6414", "access not allowed", {}}, // no fallback
  };
  for (const Case& c : cases) {
    startRun();
    fake.createRefusals = c.tries;
    OpenOptions options{programOptions()};
    options.mode = c.mode;
    const std::optional<int> exit{exitOf([&] { openUnit(fileUnit, "nizovi", options); })};
    std::string trace{"MODE " + std::string{c.mode.has_value() ? "given" : "not given"} +
                      ", answers"};
    for (const CreateRefusal answer : c.tries) {
      trace += " " + std::to_string(static_cast<int>(answer));
    }
    trace += ", expected " + std::string{c.code.empty() ? "opened" : c.code};
    if (c.code.empty()) {
      EXPECT_FALSE(exit.has_value()) << trace << ": " << fake.standardError;
      // This has to be an ASSERT, because the next line dereferences the pointer.
      ASSERT_NE(fake.file("nizovi"), nullptr) << trace;
      EXPECT_EQ(fake.file("nizovi")->mode, c.opened) << trace;
      EXPECT_EQ(takenSlots(), 1) << trace;
    } else {
      EXPECT_EQ(exit, std::optional<int>{1}) << trace;
      EXPECT_EQ(fake.standardError, reportText(c.code, "OPEN(nizovi", c.text)) << trace;
      EXPECT_EQ(fake.files.size(), 0U) << trace;
      // By the time of the refusal the open may have taken memory and a slot, so both are checked
      // to be given back.
      EXPECT_EQ(takenSlots(), 0) << trace;
      EXPECT_EQ(fake.liveAllocations, 0U) << trace;
    }
  }
}

TEST_F(OpenCloseTest, AnExistingFileIsNeitherOpenedNorChanged) {
  // The earlier file is made directly on the fake system, so no unit, slot or held record takes
  // part in the setup.
  const platform::CreateOutcome earlier{fake.createNew("nizovi", AccessMode::ReadWrite)};
  (void)fake.writeAt(earlier.handle, 0, std::string_view{"from an earlier run"});
  fake.close(earlier.handle);
  // Counted after the setup's own write, so the later comparison covers the refused open alone.
  const int writesBefore{fake.fileWrites};
  // The blanks around the name are trimmed before the create, which is why this collides with the
  // existing nizovi. Otherwise a second file would appear and the count of files below would be 2.
  EXPECT_EQ(exitOf([&] { openUnit(fileUnit, " nizovi ", programOptions()); }),
            std::optional<int>{1});
  EXPECT_EQ(fake.standardError, reportText("F6415", "OPEN(nizovi", "file already exists"));
  EXPECT_EQ(fileBytes(), "from an earlier run");
  EXPECT_FALSE(fake.file("nizovi")->open);
  EXPECT_EQ(fake.files.size(), 1U);
  EXPECT_EQ(fake.fileWrites, writesBefore);
  EXPECT_EQ(takenSlots(), 0);
}

TEST_F(OpenCloseTest, NoMemoryIsF6700WithNothingTakenOrCreated) {
  // Longer than a Unit by 40 bytes, so that a limit of sizeof(Unit) lets the unit through and
  // stops the name.
  const std::string longName(sizeof(Unit) + 40, 'n');
  struct Case {
    std::string name;  // the file name
    // The limit picks the allocation that fails by size alone. 1023 is one byte short of the
    // default buffer of 1024, and the row reaches the buffer as long as a Unit takes no more than
    // 1023 bytes; with a larger Unit it would stop at the unit and still pass, as the report is
    // the same.
    std::size_t limit; // allocations above this many bytes fail
    std::string what;  // the allocation that fails
  };
  // name | allocation limit | what runs short
  const Case cases[]{
      {"nizovi", 0, "the unit"},
      {longName, sizeof(Unit), "the name"},
      {"nizovi", 1023, "the buffer"},
  };
  for (const Case& c : cases) {
    startRun();
    fake.allocationLimit = c.limit;
    const std::optional<int> exit{exitOf([&] { openUnit(fileUnit, c.name, programOptions()); })};
    EXPECT_EQ(exit, std::optional<int>{1}) << c.what;
    EXPECT_EQ(fake.standardError,
              reportText("F6700", "OPEN(" + c.name, "heap space limit exceeded"))
        << c.what;
    EXPECT_EQ(fake.liveAllocations, 0U) << c.what;
    EXPECT_EQ(takenSlots(), 0) << c.what;
    EXPECT_EQ(fake.files.size(), 0U) << c.what << ": nothing is created without memory";
  }
}

TEST_F(OpenCloseTest, SettingsAndNumbersThatCannotBeServedAreRefusedUntouched) {
  struct Case {
    std::string what;      // the case
    UnitNumber number;     // unit number opened
    OpenOptions options;   // settings given
    std::string_view code; // the error
    std::string_view text; // its message
  };
  // Starts from the settings that open successfully and changes one of them, so a refusal can be
  // put down to that change. The parameter is a plain function pointer, so the lambdas passed in
  // must not capture.
  const auto with{[](void (*change)(OpenOptions&)) {
    OpenOptions options{programOptions()};
    change(options);
    return options;
  }};
  const std::string_view denied{"access not allowed"};
  // what | number | settings | code | text
  const std::vector<Case> cases{
      {"the console number", console, programOptions(), "F6414", denied},
      {"already connected", fileUnit, programOptions(), "F6414", denied},
      {"sequential", 61, with([](OpenOptions& o) { o.access.reset(); }), "F6414", denied},
      {"unformatted", 61, with([](OpenOptions& o) { o.form = Form::Unformatted; }), "F6414",
       denied},
      {"status old", 61, with([](OpenOptions& o) { o.status = Status::Old; }), "F6414", denied},
      {"status unknown", 61, with([](OpenOptions& o) { o.status.reset(); }), "F6414", denied},
      {"no RECL", 61, with([](OpenOptions& o) { o.recl.reset(); }), "F6414", denied},
      {"RECL 0", 61, with([](OpenOptions& o) { o.recl = 0; }), "F6414", denied},
      {"RECL 32766", 61, with([](OpenOptions& o) { o.recl = 32766; }), "F6414", denied},
      {"BLANK ZERO", 61, with([](OpenOptions& o) { o.blank = Blank::Zero; }), "F6414", denied},
      {"buffer 0", 61, with([](OpenOptions& o) { o.bufferSize = 0; }), "F6414", denied},
      {"SHARE DENYWRITE", 61, with([](OpenOptions& o) { o.share = Share::DenyWrite; }), "F6412",
       "SHARE not installed"},
  };
  for (const Case& c : cases) {
    startRun();
    // This unit makes fileUnit a connected number for the "already connected" row. In the other
    // rows it shows that a refused open still leads to an orderly exit that closes what was open.
    openUnit(fileUnit, "first", programOptions());
    const int writesBefore{fake.fileWrites};
    const std::optional<int> exit{exitOf([&] { openUnit(c.number, "second", c.options); })};
    EXPECT_EQ(exit, std::optional<int>{1}) << c.what;
    EXPECT_EQ(fake.standardError, reportText(c.code, "OPEN(second", c.text)) << c.what;
    // The refusal must come before the create, or an empty file named second would be left behind.
    EXPECT_EQ(fake.file("second"), nullptr) << c.what;
    // The count spans the exit as well: the first unit has no records held, so closing it writes
    // nothing.
    EXPECT_EQ(fake.fileWrites, writesBefore) << c.what;
    EXPECT_EQ(fake.liveAllocations, 0U) << c.what << ": the exit closed the first unit";
    EXPECT_FALSE(fake.file("first")->open) << c.what;
  }
}

TEST_F(OpenCloseTest, UnitsTakeTheFirstFreeSlotAndNoMoreThanTwenty) {
  openUnit(60, "a", programOptions());
  openUnit(61, "b", programOptions());
  closeUnit(60, Disposition::None);
  openUnit(62, "c", programOptions());
  // Closing 60 freed slot 1 while 61 kept slot 2, so 62 goes into the gap and not into slot 3.
  EXPECT_EQ(slotOf(62), 1U);
  EXPECT_EQ(slotOf(61), 2U);
  // Two slots are taken here, so the loop opens 18 more units, 63 to 80. Number 99 is then still
  // unconnected, and its refusal can come only from the full table.
  for (UnitNumber number{63}; takenSlots() < 20; ++number) {
    openUnit(number, "file" + std::to_string(number), programOptions());
  }
  const std::size_t filesBefore{fake.files.size()};
  EXPECT_EQ(exitOf([&] { openUnit(99, "one more", programOptions()); }), std::optional<int>{1});
  EXPECT_EQ(fake.standardError, reportText("F6417", "OPEN(one more", "too many open files"));
  EXPECT_EQ(fake.files.size(), filesBefore);
  EXPECT_EQ(fake.liveAllocations, 0U) << "the exit closed all twenty";
}

TEST_F(OpenCloseTest, CloseKeepsOrDeletesTheFileAndGivesEverythingBack) {
  struct Case {
    Disposition disposition; // given to the close
    int records;             // records written before the close
    bool kept;               // the file is still there afterwards
  };
  // disposition | records written | kept
  const Case cases[]{
      {Disposition::None, 2, true},
      {Disposition::Keep, 2, true},
      {Disposition::Delete, 1, false},
      {Disposition::None, 0, true}, // right after the open: nothing is written
  };
  for (const Case& c : cases) {
    startRun();
    openProgramFile();
    std::string expected{};
    // The records are written in order from 1 without gaps, so the expected file is their bytes
    // joined. With no records the loop is skipped and an empty file is expected.
    for (std::int32_t i{1}; i <= c.records; ++i) {
      writeElement(i, 0.5);
      expected += recordBytes(elementColumns(std::to_string(i), ".5000"));
    }
    const int writesBefore{fake.fileWrites};
    // Deleting does not skip the held output: the Delete row has one record and still expects one
    // write before the file goes. Two records also go out in a single write.
    closeUnit(fileUnit, c.disposition);
    const std::string trace{"disposition " + std::to_string(static_cast<int>(c.disposition))};
    if (c.kept) {
      EXPECT_EQ(fileBytes(), expected) << trace;
      EXPECT_FALSE(fake.file("nizovi")->open) << trace;
    } else {
      EXPECT_EQ(fake.file("nizovi"), nullptr) << trace;
    }
    // The records held back go out in one write; nothing else was left.
    EXPECT_EQ(fake.fileWrites, writesBefore + (c.records > 0 ? 1 : 0)) << trace;
    EXPECT_EQ(fake.liveAllocations, 0U) << trace;
    EXPECT_EQ(takenSlots(), 0) << trace;
    EXPECT_EQ(ioState().statement.kind, StatementKind::Close) << trace;
    EXPECT_EQ(fake.standardOutput + fake.standardError, "") << trace;
  }
}

TEST_F(OpenCloseTest, ClosingANumberNotConnectedDoesNothing) {
  openProgramFile();
  // A copy taken before the closes, so that numbers and unit pointers can be compared slot by
  // slot. Unlike takenSlots, the loop below includes slot 0.
  const UnitTable before{ioState().table};
  closeUnit(61, Disposition::None);
  // Delete is tried too, since a close of the wrong unit would then remove the file and not merely
  // close it.
  closeUnit(61, Disposition::Delete);
  for (std::size_t slot{0}; slot < before.slots.size(); ++slot) {
    EXPECT_EQ(ioState().table.slots[slot].number, before.slots[slot].number) << "slot " << slot;
    EXPECT_EQ(ioState().table.slots[slot].unit, before.slots[slot].unit) << "slot " << slot;
  }
  EXPECT_TRUE(fake.file("nizovi")->open);
  EXPECT_EQ(fake.standardOutput + fake.standardError, "");
}

TEST_F(OpenCloseTest, ClosingAllUnitsEndsTheConsoleSideOfTheLastStatement) {
  enum class Last : std::uint8_t { Write, CloseOfTheFile, ConsoleRead };
  struct Case {
    bool terminals;     // standard input and output are terminals: one console unit
    Last last;          // the last statement after a console write
    std::string output; // standard output at the end
  };
  // terminals | last statement | standard output
  const Case cases[]{
      {false, Last::Write, "x\r\n"},      // the writing unit is closed: its line ends
      {false, Last::CloseOfTheFile, "x"}, // the reading unit is closed: it wrote nothing
      {false, Last::ConsoleRead, "x"},       {true, Last::Write, "x\r\n"},
      {true, Last::CloseOfTheFile, "x\r\n"}, // one unit: its reading side, line end to output
      {true, Last::ConsoleRead, "x\r\n"},    // the read began by ending the line; none at exit
  };
  for (const Case& c : cases) {
    startRun(c.terminals, c.terminals);
    // One line for the ConsoleRead rows to read; the other rows leave it unused.
    fake.input = {"5\r\n"};
    openProgramFile();
    // Leaves the console line open after x, so the rows can tell whether the exit adds the line
    // end.
    beginWrite(console, freeForm, noRecord, {item("x")}, ItemBatchEnd::EndOfStatement);
    std::int32_t n{0};
    // Last::Write needs no branch, because the console write above is then already the last
    // statement.
    if (c.last == Last::CloseOfTheFile) {
      closeUnit(fileUnit, Disposition::None);
    } else if (c.last == Last::ConsoleRead) {
      beginRead(console, freeForm, noRecord, {into(n)}, ItemBatchEnd::EndOfStatement);
    }
    const StatementKind lastKind{ioState().statement.kind};
    closeAllUnits();
    const std::string trace{std::string{c.terminals ? "one unit" : "two units"} + ", last " +
                            std::to_string(static_cast<int>(c.last))};
    EXPECT_EQ(fake.standardOutput, c.output) << trace;
    EXPECT_EQ(ioState().statement.kind, lastKind) << trace << ": the exit changes no kind";
    EXPECT_FALSE(fake.file("nizovi")->open) << trace;
    EXPECT_EQ(fake.liveAllocations, 0U) << trace;
    EXPECT_EQ(takenSlots(), 0) << trace;
    // The statement kind still names the last statement, yet the line must not be ended twice: the
    // first row has to stay at x and one line end.
    closeAllUnits();
    EXPECT_EQ(fake.standardOutput, c.output) << trace << ": a second close writes nothing";
  }
}

} // namespace
} // namespace niz
