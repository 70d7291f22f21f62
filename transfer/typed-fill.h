// A record filled from its template with values whose types are known where
// they are written, as a loop that repeats one write has them: no items to
// keep between records.
#pragma once

#include <cstddef>
#include <span>
#include <utility>

#include "transfer/item.h"
#include "transfer/record-template.h"
#include "transfer/template-write.h"

namespace niz {

// fillTemplateRecord for values one for each field in order, of the type it
// takes (as templateTakes found). The layout is a constant, so that each
// field's place, width and editor are.
template <const RecordTemplate& layout, typename... Values>
[[gnu::flatten]] void fillTemplateRecordWith(std::span<char> room, const Values&... values) {
  copyTemplateText(room, layout);
  [&]<std::size_t... index>(std::index_sequence<index...>) {
    (editTemplateField(room.data(), layout, index, item(values)), ...);
  }
  (std::index_sequence_for<Values...>{});
}

} // namespace niz
