// Positioned reads served from bytes read ahead.
#include "units/read-ahead.h"

#include <algorithm>
#include <array>

#include "units/io-state.h"

namespace niz {
namespace {

// subtle: only the bytes below the length read ahead are ever read, so they need
// no reset between runs.
std::array<char, readAheadSize> aheadBytes;

bool holds(const ReadAhead& ahead, const Unit& unit, std::int64_t offset, std::size_t count) {
  return ahead.unit == &unit && offset >= ahead.offset &&
         offset + static_cast<std::int64_t>(count) <=
             ahead.offset + static_cast<std::int64_t>(ahead.length);
}

platform::ReadOutcome deliver(const ReadAhead& ahead, std::int64_t offset, std::span<char> into) {
  const auto from{static_cast<std::size_t>(offset - ahead.offset)};
  std::copy_n(aheadBytes.begin() + static_cast<std::ptrdiff_t>(from), into.size(), into.begin());
  return {into.size(), false};
}

} // namespace

platform::ReadOutcome readThroughAhead(Unit& unit, std::int64_t offset, std::span<char> into) {
  ReadAhead& ahead{ioState().ahead};
  if (holds(ahead, unit, offset, into.size())) {
    return deliver(ahead, offset, into);
  }
  ahead = ReadAhead{};
  if (!into.empty() && into.size() <= aheadBytes.size()) {
    // Whole pieces only, so that a piece never straddles the end of the aheadBytes.
    const std::size_t asked{aheadBytes.size() / into.size() * into.size()};
    const platform::ReadOutcome got{
        platform::os().readAt(unit.handle, offset, {aheadBytes.data(), asked})};
    if (!got.failed && got.count >= into.size()) {
      ahead = ReadAhead{&unit, offset, std::min(got.count, asked)};
      return deliver(ahead, offset, into);
    }
  }
  // subtle: a refusal or the end of the file is met by the wanted bytes
  // alone, so it is reported at the same record as without reading ahead.
  return platform::os().readAt(unit.handle, offset, into);
}

std::span<const char> readAheadFrom(const Unit& unit, std::int64_t offset, std::size_t most) {
  const ReadAhead& ahead{ioState().ahead};
  if (!holds(ahead, unit, offset, 0)) {
    return {};
  }
  const auto from{static_cast<std::size_t>(offset - ahead.offset)};
  return {aheadBytes.data() + from, std::min(most, ahead.length - from)};
}

void forgetReadAhead(const Unit& unit) {
  ReadAhead& ahead{ioState().ahead};
  if (ahead.unit == &unit) {
    ahead = ReadAhead{};
  }
}

} // namespace niz
