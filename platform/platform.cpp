// Selection of the platform in use.
#include "platform/platform.h"

namespace niz::platform {
namespace {

Platform* current{nullptr};

} // namespace

Platform& os() { return current != nullptr ? *current : operatingSystem(); }

void usePlatform(Platform* replacement) { current = replacement; }

} // namespace niz::platform
