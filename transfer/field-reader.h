// The rules of taking a field of each edit kind from a record, written
// once: the item loop takes the characters through its unit, the template
// read from where they lie in the buffer, and both hand them to these
// steps, which only ask a source for the next character.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "transfer/edit-area.h"
#include "transfer/format-list.h"
#include "transfer/item.h"

namespace niz {

// A line end ends every field and stays in the record for the end-of-record
// step.
constexpr bool isLineEnd(char character) { return character == '\r' || character == '\n'; }

// A source of a field's characters has `char next()`, the next character
// of the record, taken; `void putBack()`, which puts the character just
// taken back into the record; and `std::int32_t skipBlanks(std::int32_t
// most)`, which may take up to `most` blanks at once and says how many (a
// source without a faster way takes none).

// Takes the next character into `character`, or meets a line end, which
// ends every field and is put back for the end-of-record step.
template <typename Source> bool takeUnlessLineEnd(Source& source, char& character) {
  character = source.next();
  if (isLineEnd(character)) {
    source.putBack();
    return false;
  }
  return true;
}

// Iw and Fw.d: takes up to `w` characters from `source` and returns the
// characters kept: blanks, tabs and zeros before any other kept character
// never reach the conversion; a comma ends the field and is taken, a line
// end ends it and stays. The text may be empty.
template <typename Source> EditArea takeNumericText(Source& source, std::int32_t w) {
  EditArea kept; // subtle: only the characters counted are ever read
  kept.length = 0;
  std::int32_t taken{source.skipBlanks(w)};
  // What a character does to the field: ends it (put back or taken), is
  // dropped, or is kept. subtle: every character that ends the field or is
  // dropped lies at or below ',' and digits above it, so the usual one is
  // decided by one comparison.
  enum class Step : std::uint8_t { EndBefore, End, Drop, Keep };
  const auto stepOf{[&source](char character) {
    if (static_cast<unsigned char>(character) > ',') [[likely]] {
      return Step::Keep;
    }
    if (isLineEnd(character)) {
      source.putBack();
      return Step::EndBefore;
    }
    if (character == ',') {
      return Step::End;
    }
    return character == ' ' || character == '\t' ? Step::Drop : Step::Keep;
  }};
  // Zeros before any other character kept are dropped too.
  for (; taken < w; ++taken) {
    const char character{source.next()};
    const Step step{stepOf(character)};
    if (step == Step::EndBefore || step == Step::End) {
      return kept;
    }
    if (step == Step::Keep && character != '0') {
      append(kept, character);
      ++taken;
      break;
    }
  }
  for (; taken < w; ++taken) {
    const char character{source.next()};
    const Step step{stepOf(character)};
    if (step == Step::Keep) [[likely]] {
      // subtle: beyond 256 characters the area only counts; the
      // conversions refuse or overflow on such a text anyway.
      append(kept, character);
    } else if (step != Step::Drop) {
      break;
    }
  }
  return kept;
}

// Iw and Fw.d: stores the number `text` spells into `value` when it is of
// the type `kind` takes: an empty text is 0; a failed conversion is
// reported and stores nothing.
void storeNumericField(const Item& value, EditKind kind, std::int32_t d, std::string_view text);

// Aw: takes up to `w` characters from `source` into the character item
// `value` as they are, as many as it holds; a line end stops the taking
// early, and blanks fill the item's remaining positions.
template <typename Source>
void takeCharacterField(Source& source, const Item& value, std::int32_t w) {
  char* const target{static_cast<char*>(value.target)};
  const std::int32_t length{std::max<std::int32_t>(value.length, 0)};
  std::int32_t stored{0};
  char character{};
  for (std::int32_t taken{0}; taken < w && takeUnlessLineEnd(source, character); ++taken) {
    if (stored < length) {
      target[stored++] = character;
    }
  }
  std::fill(target + stored, target + length, ' ');
}

} // namespace niz
