// Holding output back and writing it out in one system call.
#include "units/held-output.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/kept-records.h"
#include "platform/platform.h"
#include "units/error-handoff.h"
#include "units/io-state.h"

namespace niz {
namespace {

// subtle: only the bytes below `length` are ever read, so the bytes need no
// reset between runs; their pages are touched only as far as output reaches.
std::array<char, heldOutputSize + heldOverhang> heldBytes;

constexpr auto pageSize{static_cast<std::int64_t>(heldOutputSize)};

// The held length at which bytes held from `offset` on reach the next
// multiple of 256 KiB. subtle: a file's page is longer than a record, so
// the rest after it never reaches the bytes of the page (writeOutFirst).
std::uint32_t pageEndFrom(std::int64_t offset, std::int16_t recordSize) {
  const std::int64_t toGrid{pageSize - offset % pageSize};
  return static_cast<std::uint32_t>(toGrid < recordSize ? toGrid + pageSize : toGrid);
}

// Standard output's offset when it is a regular file (0 otherwise), asked
// once a run: the console's pages are counted from it.
std::int64_t consoleOffset() {
  OutputPlace& place{ioState().output};
  if (!place.asked) {
    const std::optional<std::int64_t> offset{
        platform::os().regularFileOffset(platform::standardOutput)};
    place = OutputPlace{true, offset.has_value(), offset.value_or(0)};
  }
  return place.offset;
}

// The place for `size` bytes after what is held, which fit: only as far as
// pieces of `size` go before one reaches the page's end, so that records
// placed side by side go out where one at a time would.
std::span<char> placeAfter(const HeldOutput& held, std::size_t size) {
  const std::size_t end{std::min(heldBytes.size(), std::size_t{held.pageEnd} + size - 1)};
  return {heldBytes.data() + held.length,
          std::max<std::size_t>(end, held.length + size) - held.length};
}

void writeOutPage();

// A file's whole records held, lying at `bytes`, are kept for a signal that
// ends the process in place of what was kept: up to the end of the last
// record held whole, never a record in part. The console keeps none.
void keepWholeRecords(const HeldOutput& held, const char* bytes) {
  const std::int64_t recordSize{held.unit->recordSize};
  if (recordSize <= 0) {
    return;
  }
  const std::int64_t end{held.offset + held.length};
  const std::int64_t wholeEnd{end - end % recordSize};
  if (wholeEnd <= held.offset) {
    platform::releaseKept();
    return;
  }
  platform::keepUntilWritten(held.unit->handle, held.offset,
                             {bytes, static_cast<std::size_t>(wholeEnd - held.offset)});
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
    keepWholeRecords(held, heldBytes.data());
  }
  if (held.length >= held.pageEnd) [[unlikely]] {
    writeOutPage();
  }
}

// Writes out the first `count` bytes held, as the unit's writes that put
// them there would have, and holds the rest from the front: a failure is
// reported against a write on that unit, whatever statement is in
// progress, and nothing held then ever goes out.
void writeOutFirst(std::uint32_t count) {
  IoState& state{ioState()};
  const HeldOutput held{state.held};
  const HeldOutput first{held.unit, held.offset, count, std::min(held.reportedEnd, count), count};
  // Released before the write: a failure's report must find nothing held.
  state.held = HeldOutput{};
  const ErrorId failed{held.unit->steps->writeHeld(*held.unit, first, {heldBytes.data(), count})};
  if (failed != ErrorId::None) {
    platform::releaseKept();
    // The failing write came before the statement in progress, which must
    // put out nothing more.
    raiseErrorOn(*held.unit, StatementKind::Write, failed);
    return;
  }
  if (held.offset == streamed && state.output.regularFile) {
    state.output.offset += count;
  }
  if (count == held.length) {
    platform::releaseKept(); // only now: a signal during the write writes the same records
    return;
  }
  const HeldOutput rest{held.unit, held.offset == streamed ? streamed : held.offset + count,
                        held.length - count,
                        held.reportedEnd > count ? held.reportedEnd - count : 0,
                        static_cast<std::uint32_t>(heldOutputSize)};
  // subtle: the records kept follow the rest to the front, kept where they
  // lie meanwhile: the copy overwrites only bytes the page has written.
  keepWholeRecords(rest, heldBytes.data() + count);
  std::copy(heldBytes.begin() + count, heldBytes.begin() + held.length, heldBytes.begin());
  state.held = rest;
  keepWholeRecords(rest, heldBytes.data());
}

[[gnu::noinline]] void writeOutPage() { writeOutFirst(ioState().held.pageEnd); }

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
    held = HeldOutput{&unit, at, 0, 0,
                      pageEndFrom(at == streamed ? consoleOffset() : at, unit.recordSize)};
  }
  return placeAfter(held, size);
}

} // namespace

std::span<char> placeToHold(Unit& unit, std::int64_t at, std::size_t size) {
  const HeldOutput& held{ioState().held};
  if (held.unit == &unit && (at == streamed || held.offset + held.length == at) &&
      held.length + size <= heldBytes.size()) [[likely]] {
    return placeAfter(held, size);
  }
  return placeAfterWritingOut(unit, at, size);
}

void holdPlaced(std::size_t count) { taken(count, true); }

// The event only names why.
void writeOutHeldBefore(HeldOutputEvent) {
  if (ioState().held.unit != nullptr) {
    writeOutFirst(ioState().held.length);
  }
}

void writeOutHeldFor(const Unit& unit, HeldOutputEvent event) {
  if (ioState().held.unit == &unit) {
    writeOutHeldBefore(event);
  }
}

} // namespace niz
