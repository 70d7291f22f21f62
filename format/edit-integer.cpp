// Integer editing: the Iw field text.
#include <charconv>

#include "format/output-editing.h"

namespace niz {

EditArea editInteger(std::int32_t value) {
  EditArea area{};
  // A 32-bit value needs at most 11 characters, so the area never fills.
  const auto [end,
              error]{std::to_chars(area.text.data(), area.text.data() + area.text.size(), value)};
  (void)error;
  area.length = static_cast<std::int16_t>(end - area.text.data());
  return area;
}

} // namespace niz
