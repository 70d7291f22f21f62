// One value edited in place into its field of a record placed from its
// template: Iw, Fw.d and Aw over the template's blanks.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "numbers/decimal-digits.h"
#include "numbers/exact-fixed.h"
#include "transfer/record-template.h"

namespace niz {

// Iw: the text right-justified over the template's blanks, or asterisks.
// Written from the field's end back, so no digit count is needed first.
inline void placeInteger(char* at, const FieldPlace& field, const FieldFit& fit,
                         std::int32_t value) {
  const std::uint32_t magnitude{value < 0 ? 0U - static_cast<std::uint32_t>(value)
                                          : static_cast<std::uint32_t>(value)};
  if (magnitude >= (value < 0 ? fit.fitsNegative : fit.fits)) {
    std::fill_n(at, field.w, '*');
    return;
  }
  char* const first{putAllDigitsBefore(at + field.w, magnitude)};
  if (value < 0) {
    first[-1] = '-';
  }
}

// Fw.d of a value that is not exact to d places: through its 16-digit form.
void placeRoundedReal(char* at, const FieldPlace& field, double value);

// Fw.d: an exact value straight from its parts, any other rounded.
inline void placeReal(char* at, const FieldPlace& field, const FieldFit& fit, double value) {
  const ExactParts exact{exactParts(value, field.d)};
  if (!exact.exact) {
    placeRoundedReal(at, field, value);
    return;
  }
  if (exact.whole >= (exact.negative ? fit.fitsNegative : fit.fits)) {
    std::fill_n(at, field.w, '*');
    return;
  }
  spellExactFixedBefore(exact, field.d, at + field.w);
}

// Aw: the value right-justified, or its first w characters.
inline void placeCharacters(char* at, std::int32_t w, std::string_view value) {
  const auto length{static_cast<std::int32_t>(value.size())};
  if (w >= length) {
    std::copy(value.begin(), value.end(), at + (w - length));
    return;
  }
  std::copy_n(value.begin(), w, at);
}

// The value of each type into the field at `index`, which takes that type.
inline void placeField(char* record, const RecordTemplate& layout, std::size_t index,
                       std::int32_t value) {
  const FieldPlace& field{layout.fields[index]};
  placeInteger(record + field.column, field, layout.fits[index], value);
}
inline void placeField(char* record, const RecordTemplate& layout, std::size_t index,
                       const double& value) {
  const FieldPlace& field{layout.fields[index]};
  placeReal(record + field.column, field, layout.fits[index], value);
}
inline void placeField(char* record, const RecordTemplate& layout, std::size_t index,
                       std::string_view value) {
  const FieldPlace& field{layout.fields[index]};
  placeCharacters(record + field.column, field.w, value);
}
template <std::size_t N>
void placeField(char* record, const RecordTemplate& layout, std::size_t index,
                const std::array<char, N>& value) {
  placeField(record, layout, index, std::string_view{value.data(), N});
}

// fillFromTemplate for values whose types are known where they are written,
// one for each field in order, of the type it takes (as templateTakes
// found): no items to make and no kind to look at. `record` has room for
// the whole template.
template <typename... Values>
[[gnu::flatten]] void fillWith(char* record, const RecordTemplate& layout,
                               const Values&... values) {
  std::memcpy(record, layout.text.data(), templateRoom);
  std::size_t index{0};
  (placeField(record, layout, index++, values), ...);
}

} // namespace niz
