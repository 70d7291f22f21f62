// Selection of the platform in use.
#include "platform/platform.h"

#include <cstdlib>

namespace niz::platform {
namespace {

Platform* current{nullptr};

// The step an integer division by zero runs, one for every platform.
void (*integerDivideStep)(){nullptr};

} // namespace

void* Platform::allocate(std::size_t bytes) { return std::malloc(bytes); }

void Platform::release(void* block) { std::free(block); }

void Platform::onIntegerDivideByZero(void (*handler)()) { integerDivideStep = handler; }

void runIntegerDivideStep() {
  if (integerDivideStep != nullptr) {
    integerDivideStep();
  }
}

Platform& os() { return current != nullptr ? *current : operatingSystem(); }

void usePlatform(Platform* replacement) { current = replacement; }

} // namespace niz::platform
