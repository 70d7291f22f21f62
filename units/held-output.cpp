// Holding output back and writing it out in one system call.
#include "units/held-output.h"

#include <algorithm>
#include <array>

#include "platform/kept-records.h"
#include "units/error-handoff.h"
#include "units/io-state.h"

namespace niz {
namespace {

// subtle: only the bytes below `length` are ever read, so the bytes need no
// reset between runs; their pages are touched only as far as output reaches.
std::array<char, heldOutputSize + consoleOverhang> heldBytes;

// The bytes a unit's output may take: a file's records at most 256 KiB, the
// console's the overhang too.
constexpr std::size_t roomFor(std::int64_t at) {
  return at == streamed ? heldBytes.size() : heldOutputSize;
}

// The place for `size` bytes after the `length` held, which fit: on the
// console only as far as pieces of `size` go before one reaches 256 KiB,
// so that records placed side by side go out where one at a time would.
std::span<char> placeAfter(std::uint32_t length, std::int64_t at, std::size_t size) {
  const std::size_t end{at == streamed ? std::min(heldBytes.size(), heldOutputSize + size - 1)
                                       : heldOutputSize};
  return {heldBytes.data() + length, std::max<std::size_t>(end, length + size) - length};
}

void writeOutConsolePages();

// A file's whole records held are kept for a signal that ends the process:
// up to the end of the last record held whole, never a record in part.
// Called only for a file's bytes (not `streamed`).
void keepWholeRecords(const HeldOutput& held) {
  const std::int64_t recordSize{held.unit->recordSize};
  if (recordSize <= 0) {
    return;
  }
  const std::int64_t end{held.offset + held.length};
  const std::int64_t wholeEnd{end - end % recordSize};
  if (wholeEnd > held.offset) {
    platform::keepUntilWritten(
        held.unit->handle, held.offset,
        {heldBytes.data(), static_cast<std::size_t>(wholeEnd - held.offset)});
  }
}

// Holds the `count` bytes just written at the place after what is held;
// inline, for every record held comes through it.
[[gnu::always_inline]] inline void taken(std::size_t count, bool reported) {
  HeldOutput& held{ioState().held};
  held.length += static_cast<std::uint32_t>(count);
  if (reported) {
    held.reportedEnd = held.length;
  }
  if (held.offset != streamed) {
    keepWholeRecords(held);
  } else if (held.length >= heldOutputSize) [[unlikely]] {
    writeOutConsolePages();
  }
}

// Writes out what is held; the event only names why.
void writeOut() {
  IoState& state{ioState()};
  const HeldOutput held{state.held};
  if (held.unit == nullptr) {
    return;
  }
  // Released before the write: a failure's report must find nothing held,
  // and nothing held after a failure may ever go out.
  state.held = HeldOutput{};
  const ErrorId failed{
      held.unit->steps->writeHeld(*held.unit, held, {heldBytes.data(), held.length})};
  platform::releaseKept(); // only now: a signal during the write writes the same records
  if (failed != ErrorId::None) {
    // The failing write came before the statement in progress, which must
    // put out nothing more.
    raiseErrorOn(*held.unit, StatementKind::Write, failed);
  }
}

// The console's first 256 KiB go out, and the rest moves to the front. A
// failure is reported as writeOut reports it, and the rest never goes out.
[[gnu::noinline]] void writeOutConsolePages() {
  IoState& state{ioState()};
  const HeldOutput held{state.held};
  const HeldOutput first{held.unit, streamed, static_cast<std::uint32_t>(heldOutputSize),
                         std::min(held.reportedEnd, static_cast<std::uint32_t>(heldOutputSize))};
  const std::uint32_t rest{held.length - first.length};
  state.held = HeldOutput{};
  const ErrorId failed{
      held.unit->steps->writeHeld(*held.unit, first, {heldBytes.data(), first.length})};
  if (failed != ErrorId::None) {
    raiseErrorOn(*held.unit, StatementKind::Write, failed);
    return;
  }
  std::copy_n(heldBytes.data() + first.length, rest, heldBytes.data());
  state.held = HeldOutput{held.unit, streamed, rest,
                          held.reportedEnd > first.length ? held.reportedEnd - first.length : 0};
}

} // namespace

void holdOutput(Unit& unit, std::int64_t at, std::span<const char> bytes, bool reported) {
  // More than the whole area (no piece of a record is): held part by part.
  while (bytes.size() > heldOutputSize) {
    holdOutput(unit, at, bytes.first(heldOutputSize), reported);
    bytes = bytes.subspan(heldOutputSize);
    at = at == streamed ? streamed : at + static_cast<std::int64_t>(heldOutputSize);
  }
  if (bytes.empty()) {
    return;
  }
  std::copy(bytes.begin(), bytes.end(), placeToHold(unit, at, bytes.size()).begin());
  taken(bytes.size(), reported);
}

void holdLineAndText(Unit& unit, std::span<const char> lead, std::span<const char> bytes) {
  const std::span<char> place{placeToHold(unit, streamed, lead.size() + bytes.size())};
  std::copy(bytes.begin(), bytes.end(), std::copy(lead.begin(), lead.end(), place.begin()));
  holdPlaced(lead.size() + bytes.size());
}

namespace {

// The place when other output, a gap or a full area must go out first.
[[gnu::noinline]] std::span<char> placeAfterWritingOut(Unit& unit, std::int64_t at,
                                                       std::size_t size) {
  HeldOutput& held{ioState().held};
  if (held.unit != nullptr) {
    writeOutHeldBefore(HeldOutputEvent::OtherOutput);
  }
  if (held.unit == nullptr) {
    held = HeldOutput{&unit, at, 0, 0};
  }
  return placeAfter(held.length, at, size);
}

} // namespace

std::span<char> placeToHold(Unit& unit, std::int64_t at, std::size_t size) {
  const HeldOutput& held{ioState().held};
  if (held.unit == &unit && (at == streamed || held.offset + held.length == at) &&
      held.length + size <= roomFor(at)) [[likely]] {
    return placeAfter(held.length, at, size);
  }
  return placeAfterWritingOut(unit, at, size);
}

void holdPlaced(std::size_t count) { taken(count, true); }

void writeOutHeldBefore(HeldOutputEvent) { writeOut(); }

void writeOutHeldFor(const Unit& unit, HeldOutputEvent event) {
  if (ioState().held.unit == &unit) {
    writeOutHeldBefore(event);
  }
}

} // namespace niz
