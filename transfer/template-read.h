// Formatted reads taken straight from the columns of records that lie
// whole in memory, without the item-by-item walk.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <tuple>
#include <utility>

#include "transfer/byte-scan.h"
#include "transfer/field-reader.h"
#include "transfer/item.h"
#include "transfer/record-template.h"
#include "units/io-state.h"

namespace niz {

// The characters of a field where they lie in memory, the whole record
// among them, so that none needs a refill: a source for the field reader.
struct PlacedCharacters {
  const char* at; // the next character
  char next() { return *at++; }
  void putBack() { --at; }
  std::string_view ahead(std::int32_t count) const { return {at, static_cast<std::size_t>(count)}; }
  void skip(std::int32_t count) { at += count; }
  // Eight at a time: subtle: the lowest byte of a little-endian word is the
  // first character.
  std::int32_t skipBlanks(std::int32_t most) {
    constexpr std::uint64_t blanks{0x2020202020202020U};
    std::int32_t skipped{0};
    if constexpr (std::endian::native == std::endian::little) {
      for (; skipped + 8 <= most; skipped += 8) {
        std::uint64_t word{};
        std::memcpy(&word, at + skipped, sizeof word);
        if (const std::uint64_t other{word ^ blanks}; other != 0) {
          skipped += std::countr_zero(other) / 8;
          at += skipped;
          return skipped;
        }
      }
    }
    while (skipped < most && at[skipped] == ' ') {
      ++skipped;
    }
    at += skipped;
    return skipped;
  }
};

// Takes `field` for `value` from `record`, after the move from `taken`
// characters in up to the field, by the field reader's rules; on
// success `taken` counts the characters through the field's end. False,
// with `taken` as it was, where the field is not the usual one: a line end
// in the move or the field, a comma that ends it early, or a conversion
// that fails (nothing stored then; a character field may be).
[[gnu::always_inline]] inline bool takeFieldInPlace(const char* record, const FieldPlace& field,
                                                    std::int32_t& taken, const Item& value) {
  const std::int32_t offset{field.readColumn};
  if (holdsLineEnd({record + taken, static_cast<std::size_t>(offset - taken)})) {
    return false;
  }
  PlacedCharacters source{record + offset};
  if (field.kind == EditKind::EditA) {
    takeCharacterField(source, value, field.w);
  } else {
    EditArea area;
    const std::string_view kept{takeNumericText(source, field.w, area)};
    if (convertNumericField(value, field.kind, field.d, kept) != ErrorId::None) {
      return false;
    }
  }
  if (source.at != record + offset + field.w) {
    return false;
  }
  taken = offset + field.w;
  return true;
}

// Reads the record that lies whole at `record` into `values`, one for each
// field of `layout`, as a read statement of it takes them from its start.
// False where a field is not the usual one (see takeFieldInPlace): a read
// statement must take that record, and report.
template <const RecordTemplate& layout, typename... Values>
[[gnu::flatten]] bool readTemplateRecordInto(const char* record, Values&... values) {
  std::int32_t taken{0};
  return [&]<std::size_t... index>(std::index_sequence<index...>) {
    return (takeFieldInPlace(record, layout.fields[index], taken, into(values)) && ...);
  }
  (std::index_sequence_for<Values...>{});
}

// Records of `unit` from number `record` on, read into `into`, one each, by
// readTemplateRecordInto from where the unit says they lie whole (asked
// once); returns how many, stopping before one that is not the usual one.
// The unit is left as it is: a read statement of the record after them
// places itself.
template <const RecordTemplate& layout, typename... Values>
[[gnu::always_inline]] inline std::size_t
readTemplateRecords(const Unit& unit, std::int32_t record, std::span<std::tuple<Values...>> into) {
  static_assert(takesValues<Values...>(layout));
  const RecordsInPlace records{unit.steps->recordsInPlace(unit, record, into.size())};
  std::size_t taken{0};
  while (taken < records.records && std::apply(
                                        [&](auto&... each) {
                                          return readTemplateRecordInto<layout>(
                                              records.first + taken * records.stride, each...);
                                        },
                                        into[taken])) {
    ++taken;
  }
  return taken;
}

} // namespace niz
