// The file branch: the sequence stored as records of "nizovi", then a chosen
// range of them read back by number and listed.
#include "app/file-branch.h"

#include <cstdint>

#include "app/program-formats.h"
#include "files/open-unit.h"
#include "io/statement.h"

namespace niz {
namespace {

constexpr UnitNumber recordUnit{60};

void openRecordFile() {
  OpenOptions options{};
  options.access = Access::Direct;
  options.form = Form::Formatted;
  options.recl = 80;
  options.status = Status::New;
  openUnit(recordUnit, "nizovi", options);
}

void ask(std::string_view question, std::int32_t& answer) {
  beginWrite(console, freeForm, noRecord, {item(question)}, ItemBatchEnd::EndOfStatement);
  beginRead(console, freeForm, noRecord, {into(answer)}, ItemBatchEnd::EndOfStatement);
}

// first + count - 1 in 32-bit two's complement: a sum beyond the range wraps.
std::int32_t lastRecordNumber(std::int32_t first, std::int32_t count) {
  const auto sum{static_cast<std::uint32_t>(first) + static_cast<std::uint32_t>(count) - 1U};
  return static_cast<std::int32_t>(sum);
}

// Where d(i) goes: an index outside the storage (only a file changed behind
// the program's back holds one) reads into a scratch element instead.
double& elementAt(SequenceProgram& program, double& scratch) {
  if (program.i < 0 || static_cast<std::size_t>(program.i) >= program.d.size) {
    return scratch;
  }
  return program.d.elements[program.i];
}

void readBack(SequenceProgram& program) {
  const std::int32_t last{lastRecordNumber(program.first, program.count)};
  for (std::int64_t number{program.first}; number <= last; ++number) {
    program.rec = static_cast<std::int32_t>(number);
    beginRead(recordUnit, ReadBackFormat, program.rec,
              {into(program.label_i), into(program.i), into(program.label_d)},
              ItemBatchEnd::MoreItemsFollow);
    double scratch{0.0};
    double& element{elementAt(program, scratch)};
    continueRead({into(element)}, ItemBatchEnd::EndOfStatement);
    beginWrite(console, ReadBackFormat, noRecord,
               {item(program.label_i), item(program.i), item(program.label_d), item(element)},
               ItemBatchEnd::EndOfStatement);
  }
}

} // namespace

void runFileBranch(SequenceProgram& program) {
  openRecordFile();
  writeElements(program, recordUnit, RecordFormat);
  ask("koliko slogova zelite ", program.count);
  ask("od kog sloga zelite citanje ", program.first);
  readBack(program);
  closeUnit(recordUnit, Disposition::None);
}

} // namespace niz
