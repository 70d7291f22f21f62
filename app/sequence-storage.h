// The storage of the sequence d, sized for whatever n asks.
#pragma once

#include <cstddef>
#include <cstdint>

namespace niz {

struct Sequence {
  double* elements; // d(0) onwards; nullptr until allocated
  std::size_t size; // elements held
};

// Makes room for d(0) to d(n+1), and never less than d(0) to d(10000);
// reports F6700 when the memory cannot be had.
void allocateSequence(Sequence& d, std::int32_t n);

// Gives the memory back.
void releaseSequence(Sequence& d);

} // namespace niz
