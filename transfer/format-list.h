// Constant format lists and their edit items.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace niz {

enum class EditKind : std::uint8_t {
  Literal,  // 'text': put into the record on output
  EditA,    // Aw: character data
  EditI,    // Iw: integer data
  EditF,    // Fw.d: real data without exponent
  TabRight, // nX: moves n columns to the right
  EndOfList // the closing parenthesis
};

constexpr bool isDataItem(EditKind kind) {
  return kind == EditKind::EditA || kind == EditKind::EditI || kind == EditKind::EditF;
}

struct EditItem {
  EditKind kind;         // what the item does
  std::int32_t w;        // field width of a data item; distance of nX
  std::int32_t d;        // digits after the point of Fw.d
  std::string_view text; // the characters of a literal
};

constexpr EditItem literal(std::string_view text) { return {EditKind::Literal, 0, 0, text}; }
constexpr EditItem editA(std::int32_t w) { return {EditKind::EditA, w, 0, {}}; }
constexpr EditItem editI(std::int32_t w) { return {EditKind::EditI, w, 0, {}}; }
constexpr EditItem editF(std::int32_t w, std::int32_t d) { return {EditKind::EditF, w, d, {}}; }
constexpr EditItem tabRight(std::int32_t n) { return {EditKind::TabRight, n, 0, {}}; }
constexpr EditItem endOfList() { return {EditKind::EndOfList, 0, 0, {}}; }

struct RecordTemplate;

// An immutable list; its last item, and only that one, ends the list.
struct FormatList {
  std::span<const EditItem> items;       // the edit items in order
  const RecordTemplate* layout{nullptr}; // its record's fixed layout, when made
};

// True when `items` may serve as a format list: one end-of-list item, last;
// positive widths; Fw.d with 1 <= d < w; moves of at least one column.
constexpr bool wellFormed(std::span<const EditItem> items) {
  if (items.empty() || items.back().kind != EditKind::EndOfList) {
    return false;
  }
  for (std::size_t index{0}; index + 1 < items.size(); ++index) {
    const EditItem& item{items[index]};
    switch (item.kind) {
    case EditKind::EndOfList:
      return false;
    case EditKind::EditA:
    case EditKind::EditI:
    case EditKind::TabRight:
      if (item.w < 1) {
        return false;
      }
      break;
    case EditKind::EditF:
      if (item.d < 1 || item.d >= item.w) {
        return false;
      }
      break;
    case EditKind::Literal:
      break;
    }
  }
  return true;
}

} // namespace niz
