// The open and close statements, and the closing of all units at exit.
#include "files/open-close.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <new>
#include <optional>

#include "files/direct-records.h"
#include "io/console-output.h"
#include "io/error-handoff.h"
#include "io/statement.h"
#include "platform/platform.h"

namespace niz {
namespace {

// RECL + 2 must fit the 16-bit record size.
constexpr std::int32_t largestRecl{32765};

std::string_view trimmedName(std::string_view text) {
  const std::size_t end{text.find('\0')};
  if (end != std::string_view::npos) {
    text = text.substr(0, end);
  }
  const std::size_t first{text.find_first_not_of(' ')};
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The slot of 1 to 20 connected to `number`, or 0.
std::size_t slotOf(UnitNumber number) {
  const UnitTable& table{ioState().table};
  for (std::size_t slot{1}; slot < table.slots.size(); ++slot) {
    if (table.slots[slot].unit != nullptr && table.slots[slot].number == number) {
      return slot;
    }
  }
  return 0;
}

// The first free slot of 1 to 20, or 0 when all are taken.
std::size_t freeSlot() {
  const UnitTable& table{ioState().table};
  for (std::size_t slot{1}; slot < table.slots.size(); ++slot) {
    if (table.slots[slot].unit == nullptr) {
      return slot;
    }
  }
  return 0;
}

// Why this open cannot be served before anything is allocated or created;
// None when it can. The program opens only a new direct formatted file, so
// the other settings are refused rather than half served.
ErrorId refusalOf(UnitNumber number, const OpenOptions& settings) {
  if (number == console || slotOf(number) != 0) {
    return ErrorId::AccessNotAllowed;
  }
  if (settings.share != Share::DenyNone) {
    return ErrorId::ShareNotInstalled;
  }
  const bool served{settings.access == Access::Direct && settings.form == Form::Formatted &&
                    settings.status == Status::New && settings.blank == Blank::Null &&
                    settings.recl.has_value() && *settings.recl >= 1 &&
                    *settings.recl <= largestRecl && settings.bufferSize > 0};
  if (!served) {
    return ErrorId::AccessNotAllowed;
  }
  if (freeSlot() == 0) {
    return ErrorId::TooManyOpenFiles;
  }
  return ErrorId::None;
}

void releaseIfHeld(void* block) {
  if (block != nullptr) {
    platform::os().release(block);
  }
}

// The unit record with its name copy and buffer; nullptr when the memory for
// any of them cannot be had (what was taken is given back).
Unit* newUnit(std::string_view name, std::int16_t recordSize, std::uint16_t bufferSize) {
  platform::Platform& system{platform::os()};
  void* record{system.allocate(sizeof(Unit))};
  void* nameCopy{record != nullptr ? system.allocate(std::max<std::size_t>(name.size(), 1))
                                   : nullptr};
  void* storage{nameCopy != nullptr ? system.allocate(bufferSize) : nullptr};
  if (storage == nullptr) {
    releaseIfHeld(nameCopy);
    releaseIfHeld(record);
    return nullptr;
  }
  char* text{static_cast<char*>(nameCopy)};
  name.copy(text, name.size());
  return new (record) Unit{
      .name = {text, name.size()},
      .handle = -1,
      .kind = UnitKind::DirectFormatted,
      .bufferDirty = false,
      .lineOpen = true, // the open creates the file: the unit starts in the writing state
      .atEndOfFile = false,
      .recordStarted = false,
      .buffer = {static_cast<char*>(storage), bufferSize, 0, -1},
      .filePosition = 0,
      .recordSize = recordSize,
      .currentRecord = 1,
      .steps = &directSteps,
  };
}

void deleteUnit(Unit& unit) {
  platform::Platform& system{platform::os()};
  system.release(const_cast<char*>(unit.name.data()));
  system.release(unit.buffer.storage);
  unit.~Unit();
  system.release(&unit);
}

platform::AccessMode accessOf(Mode mode) {
  switch (mode) {
  case Mode::Read:
    return platform::AccessMode::ReadOnly;
  case Mode::Write:
    return platform::AccessMode::WriteOnly;
  case Mode::ReadWrite:
    break;
  }
  return platform::AccessMode::ReadWrite;
}

// Creates the file; without a MODE the read-write try falls back to read
// only and then write only, and the last try's refusal is the one that counts.
platform::CreateOutcome createFile(std::string_view name, std::optional<Mode> mode) {
  if (mode.has_value()) {
    return platform::os().createNew(name, accessOf(*mode));
  }
  constexpr std::array tries{platform::AccessMode::ReadWrite, platform::AccessMode::ReadOnly,
                             platform::AccessMode::WriteOnly};
  platform::CreateOutcome outcome{};
  for (const platform::AccessMode access : tries) {
    outcome = platform::os().createNew(name, access);
    if (outcome.refusal == platform::CreateRefusal::None) {
      break;
    }
  }
  return outcome;
}

ErrorId errorOf(platform::CreateRefusal refusal) {
  switch (refusal) {
  case platform::CreateRefusal::Exists:
    return ErrorId::FileAlreadyExists;
  case platform::CreateRefusal::NotFound:
    return ErrorId::FileNotFound;
  case platform::CreateRefusal::BadMode:
    return ErrorId::ShareNotInstalled;
  case platform::CreateRefusal::NoFreeHandle:
    return ErrorId::TooManyOpenFiles;
  case platform::CreateRefusal::AccessDenied:
    return ErrorId::AccessNotAllowed;
  case platform::CreateRefusal::None:
    break;
  }
  return ErrorId::None;
}

void freeSlots(UnitNumber number) {
  for (UnitSlot& slot : ioState().table.slots) {
    if (slot.number == number) {
      slot = {console, nullptr};
    }
  }
}

// Closes `unit`, connected to `number`, without touching the statement's kind.
void closeConnection(UnitNumber number, Unit& unit, Disposition disposition) {
  IoStatement& statement{ioState().statement};
  statement.unit = &unit; // a failing write-out names this unit
  if (unit.lineOpen) {
    if (unit.bufferDirty) {
      unit.steps->store(unit);
    }
    if (unit.kind == UnitKind::Device) {
      // subtle: with one console unit this may be its reading side (handle
      // 0); the line end still goes to standard output.
      writeCarriageControl(unit);
    }
    unit.lineOpen = false;
  }
  freeSlots(number);
  if (unit.kind == UnitKind::Device) {
    return; // the console lives for the whole run
  }
  platform::os().close(unit.handle);
  if (disposition == Disposition::Delete) {
    platform::os().removeFile(unit.name);
  }
  statement.unit = nullptr;
  deleteUnit(unit);
}

} // namespace

void openUnit(UnitNumber number, std::string_view fileName, const OpenOptions& options) {
  IoStatement& statement{ioState().statement};
  const std::string_view name{trimmedName(fileName)};
  statement.kind = StatementKind::Open;
  statement.openName = name;
  // subtle: no unit is in use yet; left set, a failing open would have the
  // hand-off drop the buffer of the console's last statement.
  statement.unit = nullptr;
  const OpenOptions settings{withDefaults(options)};
  const ErrorId refused{refusalOf(number, settings)};
  if (refused != ErrorId::None) {
    raiseError(refused);
    return;
  }
  const auto recordSize{static_cast<std::int16_t>(*settings.recl + 2)};
  Unit* unit{newUnit(name, recordSize, *settings.bufferSize)};
  if (unit == nullptr) {
    raiseError(ErrorId::HeapSpaceLimit);
    return;
  }
  const platform::CreateOutcome created{createFile(name, settings.mode)};
  if (created.refusal != platform::CreateRefusal::None) {
    deleteUnit(*unit); // before the report: the exit does not come back here
    raiseError(errorOf(created.refusal));
    return;
  }
  unit->handle = created.handle;
  ioState().table.slots[freeSlot()] = {number, unit};
  statement.unit = unit;
  statement.openName = {}; // the caller's text is not ours to keep
}

void closeUnit(UnitNumber number, Disposition disposition) {
  ioState().statement.kind = StatementKind::Close;
  Unit* unit{findUnit(number)};
  if (unit == nullptr) {
    return; // not connected: nothing to do
  }
  closeConnection(number, *unit, disposition);
}

void closeAllUnits() {
  IoState& state{ioState()};
  for (std::size_t slot{1}; slot < state.table.slots.size(); ++slot) {
    const UnitSlot held{state.table.slots[slot]};
    if (held.unit != nullptr) {
      closeConnection(held.number, *held.unit, Disposition::None);
    }
  }
  if (state.consoleUnit == nullptr) {
    return; // no console was ever created
  }
  // subtle: the kind of the program's last statement picks the console's
  // side, so nothing here may change it before this lookup.
  Unit* side{findUnit(console)};
  if (side != nullptr) {
    closeConnection(console, *side, Disposition::None);
  }
}

} // namespace niz
