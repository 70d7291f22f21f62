// Positioned reads served from bytes read ahead.
#include "units/read-ahead.h"

#include <algorithm>
#include <array>

#include "units/io-state.h"

namespace niz {
namespace {

// subtle: only the bytes below the length read ahead are ever read, so they need
// no reset between runs. The room beyond 64 KiB takes a piece (at most a
// unit's buffer, below 32 KiB) that straddles a multiple of it.
std::array<char, readAheadSize + 32768> aheadBytes;

// The bytes from `offset` up to the first multiple of 64 KiB at or after
// the end of `size` bytes.
std::size_t toGrid(std::int64_t offset, std::size_t size) {
  const auto grid{static_cast<std::int64_t>(readAheadSize)};
  const std::int64_t end{offset + static_cast<std::int64_t>(size) + grid - 1};
  return static_cast<std::size_t>(end - end % grid - offset);
}

// Copies all of `into` (not empty) from the bytes read ahead at `offset`,
// when they hold it.
bool deliver(const Unit& unit, std::int64_t offset, std::span<char> into) {
  const std::span<const char> held{readAheadFrom(unit, offset, into.size())};
  if (into.empty() || held.size() != into.size()) {
    return false;
  }
  std::copy(held.begin(), held.end(), into.begin());
  return true;
}

} // namespace

std::span<const char> readAheadFrom(const Unit& unit, std::int64_t offset, std::size_t most) {
  const ReadAhead& ahead{ioState().ahead};
  if (ahead.unit != &unit || offset < ahead.offset ||
      offset > ahead.offset + static_cast<std::int64_t>(ahead.length)) {
    return {};
  }
  const auto from{static_cast<std::size_t>(offset - ahead.offset)};
  return {aheadBytes.data() + from, std::min(most, ahead.length - from)};
}

platform::ReadOutcome readThroughAhead(Unit& unit, std::int64_t offset, std::span<char> into) {
  if (deliver(unit, offset, into)) {
    return {into.size(), false};
  }
  ReadAhead& ahead{ioState().ahead};
  const std::size_t asked{toGrid(offset, into.size())};
  const bool refusedHere{ahead.unit == &unit && offset < ahead.refusedEnd};
  if (!refusedHere && !into.empty() && asked <= aheadBytes.size()) {
    ahead = ReadAhead{};
    const platform::ReadOutcome got{
        platform::os().readAt(unit.handle, offset, {aheadBytes.data(), asked})};
    if (!got.failed && got.count >= into.size()) {
      ahead = ReadAhead{&unit, offset, std::min(got.count, asked), 0};
      (void)deliver(unit, offset, into);
      return {into.size(), false};
    }
    if (got.failed) {
      ahead = ReadAhead{&unit, offset, 0, offset + static_cast<std::int64_t>(asked)};
    }
  }
  // subtle: a refusal or the end of the file is met by the wanted bytes
  // alone, so it is reported at the same record as without reading ahead.
  return platform::os().readAt(unit.handle, offset, into);
}

void forgetReadAhead(const Unit& unit) {
  ReadAhead& ahead{ioState().ahead};
  if (ahead.unit == &unit) {
    ahead = ReadAhead{};
  }
}

} // namespace niz
