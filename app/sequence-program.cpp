// The dialogue of the program and its file branch; the sequence is never
// stored, so any n takes the same memory.
#include "app/sequence-program.h"

#include <cmath>
#include <cstdint>
#include <tuple>

#include "app/program-formats.h"
#include "errors/error-report.h"
#include "runtime/start-and-stop.h"
#include "statement/open-unit.h"
#include "statement/repeated-read-back.h"
#include "statement/statement.h"

namespace niz {
namespace {

void writeText(std::string_view text) {
  beginWrite(console, freeForm, noRecord, {item(text)}, ItemBatchEnd::EndOfStatement);
}

constexpr UnitNumber recordUnit{60};

void openRecordFile() {
  openUnit(recordUnit, "nizovi",
           {.access = Access::Direct, .form = Form::Formatted, .recl = 80, .status = Status::New});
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

// Each record from `first` on read back by number into the labels, the index
// and the element, and echoed on the screen. The index just read only says
// which element follows; with no sequence kept, every index, also one
// outside 0..10000 from a file changed behind the program's back, reads into
// the one element in hand.
void readBack(SequenceProgram& program) {
  readBackEach<ReadBackFormat, ReadBackFormat>(
      recordUnit, console, program.first, lastRecordNumber(program.first, program.count),
      program.label_i, program.i, program.label_d, program.d);
}

} // namespace

template <const FormatList& format> void writeElements(SequenceProgram& program, UnitNumber unit) {
  program.d = program.k;
  RepeatedWrite<format, std::int32_t, double> element{unit};
  std::int32_t index{0};
  element.writeEach(program.n, [&] {
    program.i = ++index;
    // subtle: the same additions in the same order as computeSequence, so
    // each element is the one that was checked.
    program.d = program.d + program.b;
    return std::tuple{program.i, program.d};
  });
}

void computeSequence(SequenceProgram& program) {
  program.d = program.k;
  // subtle: each sum lies within |k| + (n + 1) |b|, bar the rounding of n + 1
  // sums (below 2^-21 of it): a bound below 2^1022 leaves none to overflow.
  const bool mayOverflow{std::fabs(program.k) + (program.n + 1.0) * std::fabs(program.b) >=
                         0x1p1022};
  double element{program.k};
  for (std::int64_t index{0}; mayOverflow && index <= program.n; ++index) {
    element = element + program.b;
    // Inputs are finite, so an infinite sum is exactly an overflow.
    if (std::isinf(element)) {
      reportMathError(MathException::Overflow);
      return; // a report was made before; the run is ending
    }
  }
}

void runSequenceProgram(SequenceProgram& program) {
  program.label_i = {'i', '='};
  program.label_d = {'d', '='};
  writeText("unesite broj elemenata niza");
  beginRead(console, freeForm, noRecord, {into(program.n)}, ItemBatchEnd::EndOfStatement);
  writeText("d(i+1)=b+d(i) i d(0)=k");
  writeText("unesite b i k ");
  beginRead(console, freeForm, noRecord, {into(program.b), into(program.k)},
            ItemBatchEnd::EndOfStatement);
  computeSequence(program);
  writeText("ako zelite ispis na ekran pritisni 1");
  writeText("ako zelite ispis u datoteku 'nizovi' pritisni 2");
  beginRead(console, freeForm, noRecord, {into(program.choice)}, ItemBatchEnd::EndOfStatement);
  if (program.choice == 2) {
    runFileBranch(program);
  } else {
    writeElements<ListingFormat>(program, console);
  }
  stopProgram();
}

void runFileBranch(SequenceProgram& program) {
  openRecordFile();
  writeElements<RecordFormat>(program, recordUnit);
  ask("koliko slogova zelite ", program.count);
  ask("od kog sloga zelite citanje ", program.first);
  readBack(program);
  closeUnit(recordUnit, Disposition::None);
}

} // namespace niz
