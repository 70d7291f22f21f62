// The program: the dialogue that builds an arithmetic sequence and lists it
// on the screen, or stores it in the record file and lists records read back.
#pragma once

#include <array>
#include <cstdint>

#include "transfer/format-list.h"
#include "units/unit-table.h"

namespace niz {

// The program's variables; all start at zero, the labels blank.
struct SequenceProgram {
  std::int32_t n;              // elements to list
  double b;                    // step
  double k;                    // start value, d(0)
  double d;                    // the element in hand: d(i) as listed, stored or read back
  std::int32_t i;              // element index; on the file branch the index read back
  std::int32_t choice;         // 1 screen, 2 file
  std::int32_t count;          // records to read back
  std::int32_t first;          // first record to read back
  std::array<char, 2> label_i; // "i=", read back from each record
  std::array<char, 2> label_d; // "d=", read back from each record
};

// Runs the dialogue once, from the first prompt to the stop; does not return.
[[noreturn]] void runSequenceProgram(SequenceProgram& program);

// Checks the sequence before anything of it is shown: from d(0) = k and,
// when n >= 0, d(i+1) = d(i) + b for i = 0..n, the first addition that
// overflows ends the run with the math report. Nothing is kept: the
// elements are computed again, in the same order, where they are written.
void computeSequence(SequenceProgram& program);

// One formatted write of i and d(i) on `unit` for each i from 1 to n, each
// d(i) the sum of d(i-1) and b once more.
template <const FormatList& format> void writeElements(SequenceProgram& program, UnitNumber unit);

// The sequence stored as records of "nizovi", then a range of them chosen by
// the user read back by number and listed.
void runFileBranch(SequenceProgram& program);

} // namespace niz
