// Placing an edited field into the record: owed blanks and text, or asterisks.
#include <algorithm>
#include <array>
#include <string_view>

#include "format/output-editing.h"
#include "io/records.h"

namespace niz {
namespace {

// Fills exactly w columns of the record: a text that overflowed or is longer than w becomes
// asterisks, put out in runs of at most 64, and none when w is 0 or less.
void putAsterisks(IoStatement& statement, std::int32_t w) {
  static constexpr std::array<char, 64> asterisks{[] {
    std::array<char, 64> filled{};
    filled.fill('*');
    return filled;
  }()};
  while (w > 0) {
    const std::int32_t count{std::min<std::int32_t>(w, asterisks.size())};
    putChars(statement, {asterisks.data(), static_cast<std::size_t>(count)});
    w -= count;
  }
}

} // namespace

void placeField(IoStatement& statement, const EditArea& text, std::int32_t w) {
  if (overflowed(text) || text.length > w) {
    putAsterisks(statement, w);
    return;
  }
  // Added to the blanks already owed, not written here: w 5 with "-12" owes 2 more before the
  // text.
  statement.pendingBlanks = static_cast<std::int16_t>(statement.pendingBlanks + w - text.length);
  putChars(statement, textOf(text));
}

} // namespace niz
