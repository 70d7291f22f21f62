// The process-wide I/O state.
#include "io/io-state.h"

namespace niz {

// Builds the one shared state on first use and, on reset, deletes the units in slots 1 to 20
// before their pointers are cleared.
IoState& ioState() {
  static IoState state{};
  return state;
}

} // namespace niz
