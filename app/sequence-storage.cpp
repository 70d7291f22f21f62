// Sequence storage from the platform's memory.
#include "app/sequence-storage.h"

#include <algorithm>

#include "io/error-handoff.h"
#include "platform/platform.h"

namespace niz {
namespace {

// The dialogue was made for at most 10,001 elements; a file read back from
// disk may name any index of that range.
constexpr std::size_t classicSize{10001};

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

} // namespace niz
