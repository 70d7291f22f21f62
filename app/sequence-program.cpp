// The dialogue of the program, its file branch, and the storage of the
// sequence sized for whatever n asks.
#include "app/sequence-program.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/program-formats.h"
#include "errors/error-report.h"
#include "files/open-unit.h"
#include "io/error-handoff.h"
#include "io/statement.h"
#include "platform/platform.h"
#include "runtime/start-and-stop.h"

namespace niz {
namespace {

// The dialogue was made for at most 10,001 elements; a file read back from
// disk may name any index of that range.
constexpr std::size_t classicSize{10001};

void writeText(std::string_view text) {
  beginWrite(console, freeForm, noRecord, {item(text)}, ItemBatchEnd::EndOfStatement);
}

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

void allocateSequence(Sequence& d, std::int32_t n) {
  releaseSequence(d);
  const std::size_t wanted{n < 0 ? classicSize
                                 : std::max(classicSize, static_cast<std::size_t>(n) + 2)};
  void* block{platform::os().allocate(wanted * sizeof(double))};
  if (block == nullptr) {
    raiseError(ErrorId::HeapSpaceLimit);
    return;
  }
  d.elements = static_cast<double*>(block);
  d.size = wanted;
  std::fill_n(d.elements, d.size, 0.0);
}

void releaseSequence(Sequence& d) {
  if (d.elements != nullptr) {
    platform::os().release(d.elements);
  }
  d = Sequence{nullptr, 0};
}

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

void runFileBranch(SequenceProgram& program) {
  openRecordFile();
  writeElements(program, recordUnit, RecordFormat);
  ask("koliko slogova zelite ", program.count);
  ask("od kog sloga zelite citanje ", program.first);
  readBack(program);
  closeUnit(recordUnit, Disposition::None);
}

} // namespace niz
