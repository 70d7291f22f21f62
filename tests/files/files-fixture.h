// The fixture of the file tests: a fake platform, a fresh console and exit
// path, and the program's record formats.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "errors/error-report.h"
#include "errors/exit-path.h"
#include "files/open-close.h"
#include "format/format-list.h"
#include "io/console-units.h"
#include "io/statement.h"
#include "support/fake-platform.h"

namespace niz {

inline constexpr UnitNumber fileUnit{60};

inline constexpr EditItem recordItems[]{tabRight(8),   literal("i="), editI(5),   tabRight(9),
                                        literal("d="), editF(15, 4),  endOfList()};
inline constexpr FormatList recordFormat{recordItems};
inline constexpr EditItem readBackItems[]{tabRight(8), editA(2),     editI(5),   tabRight(9),
                                          editA(2),    editF(15, 4), endOfList()};
inline constexpr FormatList readBackFormat{readBackItems};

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

class FilesTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::usePlatform(&fake);
    startRun();
  }

  void TearDown() override {
    closeAllUnits(); // gives back every unit a test left open
    resetExitPath();
    platform::usePlatform(nullptr);
  }

  // A fresh run, as start-up makes it: a new fake system, the console units
  // and closeAllUnits as the exit step. Units of the run before are closed.
  void startRun(bool inputTerminal = false, bool outputTerminal = false) {
    closeAllUnits();
    fake = testing::FakePlatform{};
    fake.inputTerminal = inputTerminal;
    fake.outputTerminal = outputTerminal;
    resetErrorReports();
    resetExitPath();
    createConsoleUnits(inputTerminal, outputTerminal);
    registerExitStep(closeAllUnits);
  }

  // Runs `statement`; the exit status when it ended the program.
  static std::optional<int> exitOf(const std::function<void()>& statement) {
    try {
      statement();
    } catch (const testing::ProgramExit& exit) {
      return exit.status;
    }
    return std::nullopt;
  }

  void openProgramFile() { openUnit(fileUnit, "nizovi", programOptions()); }

  void writeElement(std::int32_t i, double d, RecordNumber record = noRecord) {
    beginWrite(fileUnit, recordFormat, record, {item(i), item(d)}, ItemBatchEnd::EndOfStatement);
  }

  // The read-back of the program: the index first, then the element.
  ReadBack readElement(std::int32_t record) {
    ReadBack got{{' ', ' '}, -1, {' ', ' '}, -1.0};
    beginRead(fileUnit, readBackFormat, record, {into(got.labelI), into(got.i), into(got.labelD)},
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

  testing::FakePlatform fake{};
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
