// Holding output back and writing it out in one system call.
#include "io/held-output.h"

#include <algorithm>
#include <array>

#include "io/error-handoff.h"
#include "io/io-state.h"
#include "platform/kept-records.h"

namespace niz {
namespace {

// subtle: only the bytes below `length` are ever read, so the area needs no
// reset between runs; its pages are touched only as far as output reaches.
std::array<char, heldOutputSize> area;

bool follows(const HeldOutput& held, const Unit& unit, std::int64_t at) {
  return held.unit == &unit && (at == streamed || held.offset + held.length == at);
}

// Room for `size` bytes (at most the area) of `unit` at `at`, after what it
// holds: other output held, a gap in the file, or too little room left
// first goes out.
char* roomFor(Unit& unit, std::int64_t at, std::size_t size) {
  HeldOutput& held{ioState().held};
  if (held.unit != nullptr && (!follows(held, unit, at) || held.length + size > area.size())) {
    writeOutHeld();
  }
  if (held.unit == nullptr) {
    held = HeldOutput{&unit, at, 0, 0};
  }
  return area.data() + held.length;
}

// A file's whole records held are kept for a signal that ends the process:
// up to the end of the last record held whole, never a record in part.
void keepWholeRecords(const HeldOutput& held) {
  const std::int64_t recordSize{held.unit->recordSize};
  if (held.offset == streamed || recordSize <= 0) {
    return;
  }
  const std::int64_t end{held.offset + held.length};
  const std::int64_t wholeEnd{end - end % recordSize};
  if (wholeEnd > held.offset) {
    platform::keepUntilWritten(held.unit->handle, held.offset,
                               {area.data(), static_cast<std::size_t>(wholeEnd - held.offset)});
  }
}

// Holds the `count` bytes just written at the room's place.
void taken(std::size_t count, bool reported) {
  HeldOutput& held{ioState().held};
  held.length += static_cast<std::uint32_t>(count);
  if (reported) {
    held.reportedEnd = held.length;
  }
  keepWholeRecords(held);
}

} // namespace

void holdOutput(Unit& unit, std::int64_t at, std::span<const char> bytes, bool reported) {
  // More than the whole area (no piece of a record is): held part by part.
  while (bytes.size() > area.size()) {
    holdOutput(unit, at, bytes.first(area.size()), reported);
    bytes = bytes.subspan(area.size());
    at = at == streamed ? streamed : at + static_cast<std::int64_t>(area.size());
  }
  if (bytes.empty()) {
    return;
  }
  std::copy(bytes.begin(), bytes.end(), roomFor(unit, at, bytes.size()));
  taken(bytes.size(), reported);
}

void holdLineAndText(Unit& unit, std::span<const char> lead, std::span<const char> bytes) {
  char* const room{roomFor(unit, streamed, lead.size() + bytes.size())};
  std::copy(bytes.begin(), bytes.end(), std::copy(lead.begin(), lead.end(), room));
  taken(lead.size() + bytes.size(), true);
}

char* heldRoom(Unit& unit, std::size_t size) { return roomFor(unit, streamed, size); }

char* roomAfterHeld(const Unit& unit, std::size_t size) {
  const HeldOutput& held{ioState().held};
  if (held.unit != &unit || held.length + size > area.size()) {
    return nullptr;
  }
  return area.data() + held.length;
}

void holdPlaced(std::size_t count) { taken(count, true); }

void writeOutHeld() {
  IoState& state{ioState()};
  const HeldOutput held{state.held};
  if (held.unit == nullptr) {
    return;
  }
  // Released before the write: a failure's report must find nothing held,
  // and nothing held after a failure may ever go out.
  state.held = HeldOutput{};
  const ErrorId failed{held.unit->steps->writeHeld(*held.unit, held, {area.data(), held.length})};
  platform::releaseKept(); // only now: a signal during the write writes the same records
  if (failed == ErrorId::None) {
    return;
  }
  // The failing write came before the statement in progress, which must put
  // out nothing more: its unit drops its record as on its own failure.
  IoStatement& statement{state.statement};
  if (statement.unit != nullptr && statement.unit != held.unit && !reportMade()) {
    statement.unit->steps->fail(statement);
  }
  const StatementKind kind{statement.kind};
  Unit* const inUse{statement.unit};
  statement.kind = StatementKind::Write;
  statement.unit = held.unit;
  raiseError(failed);
  statement.kind = kind;
  statement.unit = inUse;
}

void writeOutHeldOf(const Unit& unit) {
  if (ioState().held.unit == &unit) {
    writeOutHeld();
  }
}

} // namespace niz
