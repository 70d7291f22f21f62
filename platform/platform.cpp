// Selection of the platform in use.
#include "platform/platform.h"

#include "platform/posix-platform.h"

namespace niz::platform {
namespace {

PosixPlatform& operatingSystem() {
  static PosixPlatform system{};
  return system;
}

Platform* current{nullptr};

} // namespace

Platform& os() { return current != nullptr ? *current : operatingSystem(); }

void usePlatform(Platform* replacement) { current = replacement; }

} // namespace niz::platform
