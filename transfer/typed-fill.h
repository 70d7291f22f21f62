// A record filled from its template with values whose types are known where
// they are written, as a loop that repeats one write has them: each value
// edited into its field by the field editor of its type, no items to make
// and no edit kind to look at.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "transfer/field-editor.h"
#include "transfer/record-template.h"
#include "transfer/template-write.h"

namespace niz {

// The value of each type into the field at `index`, which takes that type.
inline void editFieldAt(char* record, const RecordTemplate& layout, std::size_t index,
                        std::int32_t value) {
  const FieldPlace& field{layout.fields[index]};
  (void)editIntegerField(record + field.end, field.w, layout.fits[index], value);
}
inline void editFieldAt(char* record, const RecordTemplate& layout, std::size_t index,
                        const double& value) {
  const FieldPlace& field{layout.fields[index]};
  (void)editRealField(record + field.end, field.w, field.d, layout.fits[index], value);
}
inline void editFieldAt(char* record, const RecordTemplate& layout, std::size_t index,
                        std::string_view value) {
  const FieldPlace& field{layout.fields[index]};
  (void)editCharacterField(record + field.end, field.w, value);
}
template <std::size_t N>
void editFieldAt(char* record, const RecordTemplate& layout, std::size_t index,
                 const std::array<char, N>& value) {
  editFieldAt(record, layout, index, std::string_view{value.data(), N});
}

// fillTemplateRecord for values one for each field in order, of the type it takes
// (as templateTakes found).
template <typename... Values>
[[gnu::flatten]] void fillTemplateRecordWith(std::span<char> room, const RecordTemplate& layout,
                                             const Values&... values) {
  copyTemplateText(room, layout);
  std::size_t index{0};
  (editFieldAt(room.data(), layout, index++, values), ...);
}

} // namespace niz
