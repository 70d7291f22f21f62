// The fixture of the file tests: a fresh run with the console started, the
// program's open statement and its record formats.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/program-formats.h"
#include "statement/open-unit.h"
#include "statement/statement.h"
#include "support/fresh-run.h"

namespace niz {

inline constexpr UnitNumber fileUnit{60};

// The program's open statement: direct, formatted, RECL 80, new.
inline OpenOptions programOptions() {
  return {.access = Access::Direct, .form = Form::Formatted, .recl = 80, .status = Status::New};
}

// What a read-back delivers.
struct ReadBack {
  std::array<char, 2> labelI; // columns 9-10
  std::int32_t i;             // columns 11-15
  std::array<char, 2> labelD; // columns 25-26
  double d;                   // columns 27-41
};

// `columns` padded with blanks to `recl` characters, then CR LF.
inline std::string recordBytes(std::string_view columns, std::size_t recl = 80) {
  std::string bytes{columns};
  bytes.resize(recl, ' ');
  return bytes + "\r\n";
}

// The report of a failed statement, as it appears on standard error.
inline std::string reportText(std::string_view code, std::string_view statement,
                              std::string_view text) {
  return "\r\nrun-time error " + std::string{code} + ": " + std::string{statement} + ")\r\n- " +
         std::string{text} + "\r\n";
}

class FilesTest : public testing::FreshRun {
protected:
  void SetUp() override {
    FreshRun::SetUp();
    startRun();
  }

  // A fresh run, as start-up makes it; the units of the run before are given back.
  void startRun(bool inputTerminal = false, bool outputTerminal = false) {
    FreshRun::startRun(inputTerminal, outputTerminal);
  }

  void openProgramFile() { openUnit(fileUnit, "nizovi", programOptions()); }

  void writeElement(std::int32_t i, double d, RecordNumber record = noRecord) {
    beginWrite(fileUnit, RecordFormat, record, {item(i), item(d)}, ItemBatchEnd::EndOfStatement);
  }

  // The read-back of the program: the index first, then the element.
  ReadBack readElement(std::int32_t record) {
    ReadBack got{{' ', ' '}, -1, {' ', ' '}, -1.0};
    beginRead(fileUnit, ReadBackFormat, record, {into(got.labelI), into(got.i), into(got.labelD)},
              ItemBatchEnd::MoreItemsFollow);
    continueRead({into(got.d)}, ItemBatchEnd::EndOfStatement);
    return got;
  }

  // The contents of the file made under `name`, or "(none)".
  std::string fileBytes(const std::string& name = "nizovi") const {
    const testing::FakeFile* made{fake.file(name)};
    return made != nullptr ? made->bytes : std::string{"(none)"};
  }

  // The fake's own record of the file, to cut or fill it behind the unit.
  std::string& rawFile(const std::string& name = "nizovi") {
    for (auto& [handle, entry] : fake.files) {
      if (entry.name == name) {
        return entry.bytes;
      }
    }
    static std::string none{};
    return none;
  }
};

inline std::string rightJustified(std::string_view text, std::size_t width) {
  return std::string(width - text.size(), ' ') + std::string{text};
}

// Columns 1-41 of a record: the index text under I5, the real text under F15.4.
inline std::string elementColumns(std::string_view index, std::string_view real) {
  return std::string(8, ' ') + "i=" + rightJustified(index, 5) + std::string(9, ' ') +
         "d=" + rightJustified(real, 15);
}

} // namespace niz
