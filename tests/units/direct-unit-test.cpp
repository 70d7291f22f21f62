// Direct-access records: their bytes on disk, placing by number, reading
// back, the ends of a record and of the file, and refused transfers.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/kept-records.h"
#include "support/files-fixture.h"
#include "units/held-output.h"
#include "units/read-ahead.h"
#include "units/record-buffer.h"
#include "units/unit-table.h"

namespace niz {
namespace {

struct Element {
  std::int32_t i;        // the index written
  double d;              // the element written
  std::string_view text; // its F15.4 text
};

const std::vector<Element> threeElements{
    {1, 1.5, "1.5000"}, {2, -2.25, "-2.2500"}, {3, 100.0, "100.0000"}};

// The file of the elements written in order with record length `recl`.
std::string fileOf(const std::vector<Element>& elements, std::size_t recl = 80) {
  std::string bytes{};
  for (const Element& element : elements) {
    bytes += recordBytes(elementColumns(std::to_string(element.i), element.text), recl);
  }
  return bytes;
}

class DirectRecordsTest : public FilesTest {
protected:
  // Writes the elements in order; the records held back then go out, as
  // before the next read of standard input.
  void writeAll(const std::vector<Element>& elements) {
    for (const Element& element : elements) {
      writeElement(element.i, element.d);
    }
    writeOutHeldBefore(HeldOutputEvent::Exit);
  }
};

TEST_F(DirectRecordsTest, RecordsRoundTripInOneWriteAndOneReadAhead) {
  struct Case {
    std::int32_t recl;    // RECL of the open
    std::uint16_t buffer; // buffer size of the open
  };
  // recl | buffer
  const Case cases[]{
      {80, 1024},           // the program's file: 41 characters, 39 blanks, CR LF
      {41, 1024},           // a record of exactly RECL characters gets no padding
      {50, 1024}, {80, 82}, // the buffer just holds the record
      {80, 32},             // longer records pass the buffer in pieces of its size
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("RECL " + std::to_string(c.recl) + ", buffer " + std::to_string(c.buffer));
    startRun();
    OpenOptions options{programOptions()};
    options.recl = c.recl;
    options.bufferSize = c.buffer;
    openUnit(fileUnit, "nizovi", options);
    writeAll(threeElements);
    EXPECT_EQ(fileBytes(), fileOf(threeElements, static_cast<std::size_t>(c.recl)));
    EXPECT_EQ(fake.fileWrites, 1) << "the records held back go out in one write";
    for (const Element& element : threeElements) {
      const ReadBack got{readElement(element.i)};
      EXPECT_EQ(got.i, element.i) << "record " << element.i;
      EXPECT_EQ(got.d, element.d) << "record " << element.i;
      EXPECT_EQ(std::string(got.labelI.data(), 2) + std::string(got.labelD.data(), 2), "i=d=");
    }
    EXPECT_EQ(fake.fileReads, 1) << "the first read reads ahead of all three";
  }
}

TEST_F(DirectRecordsTest, AWriteWithoutNumberFollowsTheLastRecordReadOrWritten) {
  openProgramFile();
  const std::vector<Element> five{{1, 1.0, "1.0000"},
                                  {2, 2.0, "2.0000"},
                                  {3, 3.0, "3.0000"},
                                  {4, 4.0, "4.0000"},
                                  {5, 5.0, "5.0000"}};
  writeAll(five);
  EXPECT_EQ(readElement(3).i, 3);
  writeElement(9, 9.5);
  writeOutHeldBefore(HeldOutputEvent::Exit);
  std::vector<Element> expected{five};
  expected[3] = {9, 9.5, "9.5000"};
  EXPECT_EQ(fileBytes(), fileOf(expected));
  writeElement(7, 7.0, 7); // beyond the end: the gap stays as the system leaves it
  writeOutHeldBefore(HeldOutputEvent::Exit);
  EXPECT_EQ(fileBytes().size(), 7U * 82U);
  EXPECT_EQ(fileBytes().substr(6 * 82), fileOf({{7, 7.0, "7.0000"}}));
  EXPECT_EQ(readElement(7).d, 7.0);
}

// A write by number past a gap after held records: the held record goes to
// its place and the new one to its own offset, not after the held bytes.
TEST_F(DirectRecordsTest, AWriteByNumberPastAGapAfterHeldRecordsGoesToItsOwnOffset) {
  openProgramFile();
  writeElement(1, 1.5);      // held
  writeElement(3, 100.0, 3); // two records on
  writeOutHeldBefore(HeldOutputEvent::Exit);
  const std::string file{fileBytes()};
  ASSERT_EQ(file.size(), 246U);
  EXPECT_EQ(file.substr(0, 82), fileOf({threeElements[0]}));
  EXPECT_EQ(file.substr(164), fileOf({threeElements[2]}));
}

// What was read ahead of a file goes with its close: a new file on the same
// unit reads as itself (empty: the end of the file), never as the old one.
TEST_F(DirectRecordsTest, ANewFileOnTheUnitNeverReadsTheOldFilesRecords) {
  openProgramFile();
  writeAll(threeElements);
  EXPECT_EQ(readElement(1).d, 1.5); // reads all three ahead
  closeUnit(fileUnit, Disposition::Delete);
  openProgramFile();
  EXPECT_EQ(exitOf([&] { (void)readElement(1); }), std::optional<int>{1});
  EXPECT_EQ(fake.standardError, reportText("F6501", "READ(nizovi", "end of file encountered"));
}

// The whole records held for the file are what a signal that ends the run
// writes out: all of them from the first held, never a record only begun,
// and nothing once they went out.
TEST_F(DirectRecordsTest, TheWholeRecordsHeldAreKeptForAnEndingSignal) {
  // buffer size of the open: the record in one piece, or in three
  for (const std::uint16_t buffer : {std::uint16_t{1024}, std::uint16_t{32}}) {
    SCOPED_TRACE("buffer " + std::to_string(buffer));
    startRun();
    OpenOptions options{programOptions()};
    options.bufferSize = buffer;
    openUnit(fileUnit, "nizovi", options);
    writeElement(1, 1.5);
    writeElement(2, -2.25);
    Unit& unit{*connectedUnit(fileUnit, StatementKind::Write)};
    const std::string begun(40, 'x');
    holdOutput(unit, 164, begun, true); // part of record 3
    platform::KeptRecords kept{platform::keptRecords()};
    EXPECT_EQ(kept.file, unit.handle);
    EXPECT_EQ(kept.offset, 0);
    EXPECT_EQ(std::string(kept.records.begin(), kept.records.end()),
              fileOf({threeElements[0], threeElements[1]}));
    writeOutHeldBefore(HeldOutputEvent::Exit);
    EXPECT_TRUE(platform::keptRecords().records.empty()) << "written out: nothing kept";
    // Held again after a write-out: kept from the new first byte on.
    writeElement(4, 9.5, 4);
    kept = platform::keptRecords();
    EXPECT_EQ(kept.offset, 246);
    EXPECT_EQ(std::string(kept.records.begin(), kept.records.end()), fileOf({{4, 9.5, "9.5000"}}));
    closeUnit(fileUnit, Disposition::Keep);
    EXPECT_TRUE(platform::keptRecords().records.empty()) << "closed: nothing kept";
    // A fresh run keeps nothing of the run before.
    openUnit(fileUnit, "other", options);
    writeElement(1, 1.5);
    ASSERT_FALSE(platform::keptRecords().records.empty());
    startRun();
    EXPECT_TRUE(platform::keptRecords().records.empty()) << "a fresh run: nothing kept";
  }
}

// A record across a multiple of 256 KiB goes out in two writes: while the
// first is written, every whole record held is kept; after it, the rest of
// the record, so that a signal never leaves the record torn.
TEST_F(DirectRecordsTest, ARecordAcrossAPageIsKeptWholeTillItsRestIsWritten) {
  openProgramFile();
  constexpr std::int32_t across{3197}; // bytes 262072 to 262154
  std::vector<std::string> keptDuringWrites;
  fake.duringFileWrite = [&](testing::FakePlatform&) {
    const platform::KeptRecords kept{platform::keptRecords()};
    keptDuringWrites.emplace_back(kept.records.begin(), kept.records.end());
  };
  for (std::int32_t i{1}; i <= across; ++i) {
    writeElement(1, 1.5);
  }
  const std::string records{fileOf(std::vector<Element>(across, threeElements[0]))};
  ASSERT_EQ(keptDuringWrites.size(), 1U) << "the bytes up to 256 KiB";
  EXPECT_TRUE(keptDuringWrites[0] == records) << "kept: " << keptDuringWrites[0].size();
  const platform::KeptRecords kept{platform::keptRecords()};
  EXPECT_EQ(kept.offset, std::int64_t{heldOutputSize});
  EXPECT_TRUE(fileBytes() + std::string(kept.records.begin(), kept.records.end()) == records);
}

TEST_F(DirectRecordsTest, ReadByNumberTakesOnlyThatRecordOrFails) {
  constexpr std::int32_t largest{std::numeric_limits<std::int32_t>::max()};
  constexpr std::int32_t smallest{std::numeric_limits<std::int32_t>::min()};
  struct Case {
    std::int32_t record;     // the record number read
    bool refuseReads;        // the system refuses reads
    std::string_view code;   // the error, or empty
    std::string_view text;   // its message
    std::int64_t readOffset; // where the last readAt asked; -1: no readAt at all
    std::size_t readSize;    // bytes it asked: up to the next multiple of 64 KiB of the file,
                             // or the record alone after a read-ahead that failed or fell short
  };
  const std::string_view illegal{"illegal record number"};
  const std::string_view end{"end of file encountered"};
  // record | reads refused | code | text | offset and size of the last read
  const Case cases[]{
      {1, false, "", "", 0, readAheadSize},
      {3, false, "", "", 164, readAheadSize - 164},
      {0, false, "F6311", illegal, -1, 0},
      {-1, false, "F6311", illegal, -1, 0},
      {smallest, false, "F6311", illegal, -1, 0},
      {4, false, "F6501", end, 246, 82},
      {1000, false, "F6501", end, 81918, 82},
      {26188824, false, "F6501", end, 2147483486, 82}, // the last record the positions can hold
      {26188825, false, "F6501", end, -1, 0},          // it would end beyond the largest position
      {26188826, false, "F6501", end, -1, 0},          // its offset is beyond the largest position
      {largest, false, "F6501", end, -1, 0},
      {1, true, "F6500", "file not open for reading or file locked", 0, 82},
  };
  for (const Case& c : cases) {
    startRun();
    openProgramFile();
    writeAll(threeElements);
    fake.failFileReads = c.refuseReads;
    ReadBack got{};
    const std::optional<int> exit{exitOf([&] { got = readElement(c.record); })};
    const std::string trace{"record " + std::to_string(c.record) + " expected " +
                            std::string{c.code.empty() ? "a record" : c.code}};
    if (c.code.empty()) {
      EXPECT_FALSE(exit.has_value()) << trace;
      EXPECT_EQ(got.i, c.record) << trace;
      EXPECT_EQ(fake.standardError, "") << trace;
    } else {
      EXPECT_EQ(exit, std::optional<int>{1}) << trace;
      EXPECT_EQ(fake.standardError, reportText(c.code, "READ(nizovi", c.text)) << trace;
    }
    if (c.readOffset < 0) {
      EXPECT_EQ(fake.fileReads, 0) << trace;
    } else {
      EXPECT_EQ(fake.lastReadOffset, c.readOffset) << trace;
      EXPECT_EQ(fake.lastReadSize, c.readSize) << trace;
    }
    EXPECT_EQ(fileBytes(), fileOf(threeElements)) << trace << ": the file is kept as it was";
  }
}

TEST_F(DirectRecordsTest, AWriteToARecordThatCannotBeHadStoresNothing) {
  // record number written: below 1, or a record the file positions cannot hold
  const std::int32_t records[]{0, -1, 26188825, 26188826, std::numeric_limits<std::int32_t>::max()};
  for (const std::int32_t record : records) {
    startRun();
    openProgramFile();
    const std::optional<int> exit{exitOf([&] { writeElement(1, 1.5, record); })};
    const std::string trace{"record " + std::to_string(record) + " expected F6311"};
    EXPECT_EQ(exit, std::optional<int>{1}) << trace;
    EXPECT_EQ(fake.standardError, reportText("F6311", "WRITE(nizovi", "illegal record number"))
        << trace;
    EXPECT_EQ(fake.fileWrites, 0) << trace;
    EXPECT_EQ(fileBytes(), "") << trace;
  }
}

// After a first report the hand-off returns and the refused write goes on,
// as on the way out; it must still put nothing into the file.
TEST_F(DirectRecordsTest, ARefusedWriteAfterAnEarlierReportStoresNothing) {
  for (const std::int32_t record : {0, 26188825}) {
    startRun();
    (void)exitOf([] { reportError(ErrorId::EndOfFile, ": READ(", "CON"); });
    openProgramFile();
    writeElement(1, 1.5, record);
    writeOutHeldBefore(HeldOutputEvent::Exit);
    EXPECT_EQ(fake.fileWrites, 0) << "record " << record;
    EXPECT_EQ(fileBytes(), "") << "record " << record;
  }
}

// Room for records side by side stops at the last record the file's
// positions can hold, and a write by number gets room for its record alone.
TEST_F(DirectRecordsTest, RoomForRecordsEndsWithTheFileRange) {
  struct Case {
    std::int32_t position; // the unit's file position
    RecordNumber record;   // the record number written
    std::size_t wanted;    // records asked for
    std::size_t records;   // records given room
  };
  constexpr std::int32_t lastPosition{2147483486}; // where record 26188824 begins
  // file position | record number | wanted | given
  const Case cases[]{
      {0, noRecord, 1, 1},
      {0, noRecord, 5, 5},
      {0, noRecord, 100000, heldOutputSize / 82 + 1}, // up to the one across 256 KiB
      {lastPosition - 2 * 82, noRecord, 10, 3},
      {lastPosition, noRecord, 10, 1},
      {lastPosition + 82, noRecord, 10, 0},
      {0, 7, 10, 1},
      {0, 26188824, 10, 1},
      {0, 26188825, 10, 0},
  };
  for (const Case& c : cases) {
    startRun();
    openProgramFile();
    Unit& unit{*ioState().table.slots[slotOf(fileUnit)].unit};
    unit.filePosition = c.position;
    IoStatement& statement{ioState().statement};
    startStatement(statement, StatementKind::Write, &RecordFormat, c.record);
    statement.unit = &unit;
    const RecordRoom room{unit.steps->recordRoom(statement, 41, c.wanted)};
    EXPECT_EQ(room.records, c.records) << "position " << c.position << ", wanted " << c.wanted;
    if (room.records != 0) {
      EXPECT_EQ(room.stride, 82U);
      EXPECT_GE(room.area.size(), room.records * 82);
    }
  }
}

// A record whose bytes would lie past the largest file position cannot
// exist: a write there without a number finds the disk full, one by number
// an illegal number, and a read the end of the file.
TEST_F(DirectRecordsTest, ARecordBeyondTheFileRangeIsRefused) {
  struct Case {
    bool write;          // a write, else a read
    RecordNumber record; // the record number given
    std::string report;  // standard error
  };
  const std::string noSpace{reportText("F6422", "WRITE(nizovi", "no space left on device")};
  const std::string illegal{reportText("F6311", "WRITE(nizovi", "illegal record number")};
  const std::string endOfFile{reportText("F6501", "READ(nizovi", "end of file encountered")};
  // write | record number | report
  const Case cases[]{
      {true, noRecord, noSpace},
      {true, 26188825, illegal},
      {false, noRecord, endOfFile},
      {false, 26188825, endOfFile},
  };
  for (const Case& c : cases) {
    startRun();
    openProgramFile();
    ioState().table.slots[slotOf(fileUnit)].unit->filePosition = 2147483486 + 82;
    std::int32_t index{0};
    const std::optional<int> status{exitOf([&] {
      if (c.write) {
        beginWrite(fileUnit, RecordFormat, c.record, {item(7)}, ItemBatchEnd::EndOfStatement);
      } else {
        beginRead(fileUnit, ReadBackFormat, c.record, {into(index)}, ItemBatchEnd::EndOfStatement);
      }
    })};
    EXPECT_EQ(status, std::optional<int>{1}) << c.report;
    EXPECT_EQ(fake.standardError, c.report);
  }
}

// A record begun in the unit's buffer and not yet stored must be ended
// first: no room is given beside it, so the next record takes the buffer's
// way after it.
TEST_F(DirectRecordsTest, ARecordBegunInTheBufferGetsNoRoomBesideIt) {
  struct Case {
    bool begun;          // a write placed part of a record in the buffer
    std::size_t records; // records given room
  };
  // record begun | given
  const Case cases[]{{false, 1}, {true, 0}};
  for (const Case& c : cases) {
    startRun();
    openProgramFile();
    if (c.begun) {
      beginWrite(fileUnit, RecordFormat, noRecord, {item(7)}, ItemBatchEnd::MoreItemsFollow);
    }
    Unit& unit{*connectedUnit(fileUnit, StatementKind::Write)};
    IoStatement& statement{ioState().statement};
    startStatement(statement, StatementKind::Write, &RecordFormat, noRecord);
    statement.unit = &unit;
    const RecordRoom room{unit.steps->recordRoom(statement, 41, 1)};
    EXPECT_EQ(room.records, c.records) << (c.begun ? "begun" : "none begun");
  }
}

// A record's end, blanks up to the record length and the line end, is the
// same whether the record is placed in the room the unit gives or put
// through its buffer; a text too long for the line end gets no room and is
// cut at the record's size.
TEST_F(DirectRecordsTest, BothRoutesEndARecordAlike) {
  struct Case {
    std::int32_t recl;       // RECL of the open
    std::uint16_t buffer;    // buffer size of the open
    std::string_view text;   // the record's characters
    std::string_view stored; // the bytes in the file
  };
  // RECL | buffer | text | stored
  const Case cases[]{
      {5, 1024, "abc", "abc  \r\n"},   {5, 1024, "", "     \r\n"},
      {5, 1024, "abcde", "abcde\r\n"}, {5, 3, "ab", "ab   \r\n"}, // in pieces of the buffer
      {5, 1024, "abcdef", "abcdef\r"}, {5, 1024, "abcdefgh", "abcdefg"},
  };
  for (const Case& c : cases) {
    for (const bool placed : {false, true}) {
      const std::string trace{"RECL " + std::to_string(c.recl) + ", buffer " +
                              std::to_string(c.buffer) + ", \"" + std::string{c.text} + "\"" +
                              (placed ? ", placed" : ", buffered")};
      startRun();
      OpenOptions options{programOptions()};
      options.recl = c.recl;
      options.bufferSize = c.buffer;
      openUnit(fileUnit, "nizovi", options);
      Unit& unit{*connectedUnit(fileUnit, StatementKind::Write)};
      IoStatement& statement{ioState().statement};
      startStatement(statement, StatementKind::Write, &RecordFormat, noRecord);
      statement.unit = &unit;
      if (placed) {
        const RecordRoom room{unit.steps->recordRoom(statement, c.text.size(), 1)};
        if (c.text.size() > static_cast<std::size_t>(c.recl)) {
          EXPECT_EQ(room.records, 0U) << trace << ": no room beside a text this long";
          continue;
        }
        ASSERT_EQ(room.records, 1U) << trace;
        std::copy(c.text.begin(), c.text.end(), placeOf(room, 0).data());
        unit.steps->endPlacedRecords(statement, room, c.text.size(), 1);
      } else {
        unit.steps->begin(statement);
        putChars(statement, c.text);
        endRecord(statement);
      }
      writeOutHeldBefore(HeldOutputEvent::Exit);
      EXPECT_EQ(fileBytes(), c.stored) << trace;
    }
  }
}

TEST_F(DirectRecordsTest, TheLastRecordEndsWhereTheFileEnds) {
  const std::string third{fileOf({threeElements[2]})};
  struct Case {
    std::string tail;     // the file's bytes after two whole records
    std::uint16_t buffer; // buffer size of the open
    bool endOfFile;       // reading record 3 meets the end of the file
    std::int32_t i;       // else: the index read
    double d;             // and the element read
    int reads;            // readAt calls of the read: a read-ahead that falls short of a
                          // piece is followed by a read of the piece alone
  };
  const std::string cut{elementColumns("3", "3.5000").substr(0, 38)}; // "...d=         3.5"
  // bytes after record 2 | buffer | end of file | i | d | reads
  const Case cases[]{
      {"", 1024, true, 0, 0.0, 1},
      {"\x1a", 1024, true, 0, 0.0, 1}, // an end-of-file mark is not a record
      {"\x1a\x1a\x1a", 1024, true, 0, 0.0, 1},
      {cut, 1024, false, 3, 3.5, 2}, // the fields beyond the end read as blanks
      {cut + "\x1a\x1a", 1024, false, 3, 3.5, 2},
      {cut, 32, false, 3, 3.5, 3},                     // the second piece ends the record
      {third.substr(0, 81), 1024, false, 3, 100.0, 2}, // line feed lost: added
      {third, 1024, false, 3, 100.0, 1},
  };
  for (const Case& c : cases) {
    startRun();
    OpenOptions options{programOptions()};
    options.bufferSize = c.buffer;
    openUnit(fileUnit, "nizovi", options);
    writeAll(threeElements);
    rawFile().resize(2 * 82);
    rawFile() += c.tail;
    ReadBack got{};
    const std::optional<int> exit{exitOf([&] { got = readElement(3); })};
    const std::string trace{"tail of " + std::to_string(c.tail.size()) + " bytes, buffer " +
                            std::to_string(c.buffer)};
    if (c.endOfFile) {
      EXPECT_EQ(exit, std::optional<int>{1}) << trace;
      EXPECT_EQ(fake.standardError, reportText("F6501", "READ(nizovi", "end of file encountered"))
          << trace;
    } else {
      EXPECT_FALSE(exit.has_value()) << trace << ": " << fake.standardError;
      EXPECT_EQ(got.i, c.i) << trace;
      EXPECT_EQ(got.d, c.d) << trace;
      EXPECT_EQ(fake.fileReads, c.reads) << trace << ": the record ends without another read";
    }
  }
}

TEST_F(DirectRecordsTest, AnEarlyLineFeedLeavesNothingForTheNextRecord) {
  openProgramFile();
  writeAll(threeElements);
  rawFile()[50] = '\n'; // record 1 now ends inside its padding
  EXPECT_EQ(readElement(1).i, 1);
  const ReadBack second{readElement(2)};
  EXPECT_EQ(second.i, 2);
  EXPECT_EQ(second.d, -2.25);
}

TEST_F(DirectRecordsTest, RefusedWritesEndTheRunAndKeepTheRecordsStored) {
  struct Case {
    bool refuse;                     // the system refuses writes
    std::optional<std::size_t> room; // bytes the disk still takes
    std::string_view code;           // the error
    std::string_view text;           // its message
    std::size_t kept;                // bytes of the three records that stay in the file
  };
  // refused | room | code | text | bytes kept
  const Case cases[]{
      {true, std::nullopt, "F6421", "file read-only or locked against writing", 0},
      {false, 0, "F6422", "no space left on device", 0},
      {false, 2 * 82 + 10, "F6422", "no space left on device", 2 * 82 + 10},
  };
  for (const Case& c : cases) {
    startRun();
    openProgramFile();
    fake.refuseFileWrites = c.refuse;
    fake.fileRoom = c.room;
    const std::optional<int> exit{exitOf([&] { writeAll(threeElements); })};
    const std::string trace{"expected " + std::string{c.code}};
    EXPECT_EQ(exit, std::optional<int>{1}) << trace;
    EXPECT_EQ(fake.standardError, reportText(c.code, "WRITE(nizovi", c.text)) << trace;
    EXPECT_EQ(fileBytes(), fileOf(threeElements).substr(0, c.kept)) << trace;
    EXPECT_FALSE(fake.file("nizovi")->open) << trace << ": the exit closes the file";
    EXPECT_EQ(fake.liveAllocations, 0U) << trace;
  }
}

// Records go out up to each multiple of 256 KiB of the file's offsets and
// are read ahead up to each multiple of 64 KiB, from wherever the first lies.
TEST_F(DirectRecordsTest, ManyRecordsGoOutAndComeBackOnTheGrid) {
  openProgramFile();
  constexpr std::int32_t first{1000};
  constexpr std::int32_t last{first + 6999};
  writeElement(first, first * 0.5, first);
  for (std::int32_t i{first + 1}; i <= last; ++i) {
    writeElement(i, i * 0.5);
  }
  writeOutHeldBefore(HeldOutputEvent::Exit);
  EXPECT_EQ(fileBytes().size(), std::size_t{last} * 82U);
  constexpr std::int64_t start{(first - 1) * 82};
  constexpr std::int64_t end{std::int64_t{last} * 82};
  // The pages of a grid the records touch: a write or read ends at each of their ends.
  const auto pages{
      [](std::int64_t grid) { return static_cast<int>((end + grid - 1) / grid - start / grid); }};
  constexpr auto grid{static_cast<std::int64_t>(heldOutputSize)};
  EXPECT_EQ(fake.fileWrites, pages(grid));
  for (std::size_t index{0}; index + 1 < fake.fileWriteOffsets.size(); ++index) {
    EXPECT_EQ(
        (fake.fileWriteOffsets[index] + static_cast<std::int64_t>(fake.fileWriteSizes[index])) %
            grid,
        0)
        << "write " << index;
  }
  EXPECT_EQ(fileBytes().substr(std::size_t{last - 2} * 82),
            fileOf({{last - 1, (last - 1) * 0.5, "3999.0000"}, {last, last * 0.5, "3999.5000"}}));
  for (std::int32_t i{first}; i <= last; ++i) {
    const ReadBack got{readElement(i)};
    ASSERT_EQ(got.i, i);
    ASSERT_EQ(got.d, i * 0.5) << "record " << i;
  }
  constexpr auto readGrid{static_cast<std::int64_t>(readAheadSize)};
  EXPECT_EQ(fake.fileReads, pages(readGrid));
  for (const auto& [offset, size] : fake.fileReadRanges) {
    EXPECT_EQ((offset + static_cast<std::int64_t>(size)) % readGrid, 0) << "read at " << offset;
  }
  EXPECT_EQ(exitOf([&] { (void)readElement(last + 1); }), std::optional<int>{1});
  EXPECT_EQ(fake.standardError, reportText("F6501", "READ(nizovi", "end of file encountered"));
}

TEST_F(DirectRecordsTest, ARecordReadBackIsNeverOlderThanItsLastWrite) {
  openProgramFile();
  writeAll(threeElements);
  EXPECT_EQ(readElement(1).d, 1.5); // reads the three records ahead
  writeElement(2, 7.25, 2);         // held back, and newer than what was read ahead
  const ReadBack second{readElement(2)};
  EXPECT_EQ(second.i, 2);
  EXPECT_EQ(second.d, 7.25);
  EXPECT_EQ(readElement(3).d, 100.0);
  writeElement(3, 8.5, 3);
  writeElement(4, 9.5); // follows record 3 in the same held piece
  EXPECT_EQ(readElement(3).d, 8.5);
  EXPECT_EQ(readElement(4).d, 9.5);
  EXPECT_EQ(fake.standardError, "");
}

} // namespace
} // namespace niz
