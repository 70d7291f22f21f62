// The rules of taking a field of each edit kind from a record, written
// once: the item loop takes the characters through its unit, the read in
// place from where a record lies whole, and both hand them to these
// steps, which only ask a source for the next character.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "errors/error-report.h"
#include "transfer/byte-scan.h"
#include "transfer/edit-area.h"
#include "transfer/format-list.h"
#include "transfer/item.h"

namespace niz {

// A source of a field's characters has `char next()`, the next character
// of the record, taken; `void putBack()`, which puts the character just
// taken back into the record; and `std::int32_t skipBlanks(std::int32_t
// most)`, which may take up to `most` blanks at once and says how many (a
// source without a faster way takes none). A source whose characters lie
// side by side may also have `std::string_view ahead(std::int32_t count)`,
// the next `count` characters, not taken, and `void skip(std::int32_t
// count)`, which takes them: a field seen whole is then decided at once
// where none of its characters needs a rule of its own.
template <typename Source>
concept SeesAhead = requires(Source& source, std::int32_t count) {
  { source.ahead(count) } -> std::same_as<std::string_view>;
  source.skip(count);
};

// Every character that ends a numeric field or is dropped from it lies at
// or below ',', and digits above it.
constexpr std::uint8_t firstKeptAsItIs{',' + 1};
constexpr bool keptAsItIs(char character) {
  return static_cast<std::uint8_t>(character) >= firstKeptAsItIs;
}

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
// end ends it and stays. The text may be empty. It lies in `kept`, or, from
// a source that sees ahead, where the source's characters lie.
template <typename Source>
std::string_view takeNumericText(Source& source, std::int32_t w, EditArea& kept) {
  kept.length = 0; // subtle: only the characters counted are ever read
  std::int32_t taken{source.skipBlanks(w)};
  if constexpr (SeesAhead<Source>) {
    // The usual field: after its blanks nothing but characters kept as they
    // are, so all of them are kept but the zeros in front.
    const std::string_view rest{source.ahead(w - taken)};
    if (rest.size() <= editAreaSize && !holdsBelow(rest, firstKeptAsItIs)) {
      source.skip(w - taken);
      std::size_t zeros{0};
      while (zeros < rest.size() && rest[zeros] == '0') {
        ++zeros;
      }
      return rest.substr(zeros);
    }
  }
  // What a character does to the field: ends it (put back or taken), is
  // dropped, or is kept; the usual one is decided by one comparison.
  enum class Step : std::uint8_t { EndBefore, End, Drop, Keep };
  const auto stepOf{[&source](char character) {
    if (keptAsItIs(character)) [[likely]] {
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
      return keptText(kept);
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
  return keptText(kept);
}

// Iw and Fw.d: stores the number `text` spells into `value` when it is of
// the type `kind` takes: an empty text is 0; a failed conversion stores
// nothing and is returned.
ErrorId convertNumericField(const Item& value, EditKind kind, std::int32_t d,
                            std::string_view text);

// Aw: takes up to `w` characters from `source` into the character item
// `value` as they are, as many as it holds; a line end stops the taking
// early, and blanks fill the item's remaining positions.
template <typename Source>
void takeCharacterField(Source& source, const Item& value, std::int32_t w) {
  char* const target{static_cast<char*>(value.target)};
  const std::int32_t length{std::max<std::int32_t>(value.length, 0)};
  if constexpr (SeesAhead<Source>) {
    // The usual field: no line end in it, so all of it is taken.
    if (const std::string_view field{source.ahead(w)}; !holdsLineEnd(field)) {
      source.skip(w);
      const std::int32_t stored{std::min(w, length)};
      std::copy_n(field.data(), stored, target);
      std::fill(target + stored, target + length, ' ');
      return;
    }
  }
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
