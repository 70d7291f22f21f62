// The open statement: a new file connected as a DirectFormatted unit.
#include "statement/open-unit.h"

#include <array>
#include <cstddef>

#include "platform/platform.h"
#include "units/direct-unit.h"
#include "units/error-handoff.h"
#include "units/held-output.h"
#include "units/io-state.h"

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

// Why this open cannot be served before anything is allocated or created;
// None when it can. The program opens only a new direct formatted file, so
// the other settings are refused rather than half served.
ErrorId servingRefusal(UnitNumber number, const OpenOptions& settings) {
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

// By Mode, in its order; also the order of the tries without one.
constexpr std::array accessOf{platform::AccessMode::ReadWrite, platform::AccessMode::ReadOnly,
                              platform::AccessMode::WriteOnly};

// Creates the file; without a MODE the read-write try falls back to read
// only and then write only, and the last try's refusal is the one that counts.
platform::CreateOutcome createFile(std::string_view name, std::optional<Mode> mode) {
  if (mode.has_value()) {
    return platform::os().createNew(name, accessOf[static_cast<std::size_t>(*mode)]);
  }
  platform::CreateOutcome outcome{};
  for (const platform::AccessMode access : accessOf) {
    outcome = platform::os().createNew(name, access);
    if (outcome.refusal == platform::CreateRefusal::None) {
      break;
    }
  }
  return outcome;
}

// The report of a refused create, by CreateRefusal in its order.
constexpr std::array errorOf{
    ErrorId::None,         ErrorId::FileAlreadyExists, ErrorId::AccessNotAllowed,
    ErrorId::FileNotFound, ErrorId::ShareNotInstalled, ErrorId::TooManyOpenFiles};

} // namespace

void openUnit(UnitNumber number, std::string_view fileName, const OpenOptions& options) {
  // Creating the file is seen outside: what the program wrote before goes out
  // first, and a failure to write it out ends the run before anything is
  // taken or created.
  writeOutHeldBefore(HeldOutputEvent::Open);
  IoStatement& statement{ioState().statement};
  const std::string_view name{trimmedName(fileName)};
  statement.kind = StatementKind::Open;
  statement.openName = name;
  // subtle: no unit is in use yet; left set, a failing open would have the
  // hand-off drop the buffer of the console's last statement.
  statement.unit = nullptr;
  const OpenOptions settings{withDefaults(options)};
  const ErrorId refused{servingRefusal(number, settings)};
  if (refused != ErrorId::None) {
    raiseError(refused);
    return;
  }
  Unit* unit{newUnit(directSteps, name, *settings.bufferSize)};
  if (unit == nullptr) {
    raiseError(ErrorId::HeapSpaceLimit);
    return;
  }
  const platform::CreateOutcome created{createFile(name, settings.mode)};
  if (created.refusal != platform::CreateRefusal::None) {
    deleteUnit(*unit); // before the report: the exit does not come back here
    raiseError(errorOf[static_cast<std::size_t>(created.refusal)]);
    return;
  }
  unit->handle = created.handle;
  unit->recordSize = static_cast<std::int16_t>(*settings.recl + 2);
  unit->lineOpen = true; // the open created the file: the unit starts in the writing state
  takeSlot(number, *unit);
  statement.unit = unit;
  statement.openName = {}; // the caller's text is not ours to keep
}

} // namespace niz
