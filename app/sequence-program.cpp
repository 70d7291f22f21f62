// The dialogue of the program.
#include "app/sequence-program.h"

#include <cmath>

#include "app/file-branch.h"
#include "app/program-formats.h"
#include "errors/error-report.h"
#include "io/statement.h"
#include "runtime/start-and-stop.h"

namespace niz {
namespace {

void writeText(std::string_view text) {
  beginWrite(console, freeForm, noRecord, {item(text)}, ItemBatchEnd::EndOfStatement);
}

} // namespace

void writeElements(SequenceProgram& program, UnitNumber unit, const FormatList& format) {
  // A 64-bit counter: a loop up to 2147483647 must stop, not wrap.
  for (std::int64_t index{1}; index <= program.n; ++index) {
    program.i = static_cast<std::int32_t>(index);
    beginWrite(unit, format, noRecord, {item(program.i), item(program.d.elements[program.i])},
               ItemBatchEnd::EndOfStatement);
  }
}

void computeSequence(SequenceProgram& program) {
  allocateSequence(program.d, program.n);
  double* const d{program.d.elements};
  d[0] = program.k;
  for (std::int64_t index{0}; index <= program.n; ++index) {
    const double next{d[index] + program.b};
    // Inputs are finite, so an infinite sum is exactly an overflow.
    if (std::isinf(next)) {
      reportMathError(MathException::Overflow);
    }
    d[index + 1] = next;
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
    writeElements(program, console, ListingFormat);
  }
  stopProgram();
}

} // namespace niz
