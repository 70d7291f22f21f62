// The open statement: its settings, the defaults of those it leaves out, and
// the connection of a unit number to a new file.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "units/unit-table.h"

namespace niz {

enum class Access : std::uint8_t { Sequential, Direct };
enum class Form : std::uint8_t { Formatted, Unformatted };
enum class Status : std::uint8_t { New, Old, Unknown, Scratch };
enum class Blank : std::uint8_t {
  Null, // blanks in numeric input fields are ignored
  Zero, // blanks in numeric input fields count as zeros
};
enum class Mode : std::uint8_t { ReadWrite, Read, Write };
enum class Share : std::uint8_t { DenyNone, DenyRead, DenyWrite, DenyReadWrite, Compatibility };

inline constexpr std::uint16_t defaultBufferSize{1024};

// The settings as an open statement gives them; what it leaves out stays
// empty until withDefaults fills it in. Every field starts empty, so a
// statement names only its own settings: {.access = Access::Direct, ...}.
struct OpenOptions {
  std::optional<Access> access{};            // default Sequential
  std::optional<Form> form{};                // default Formatted, Unformatted for Direct
  std::optional<std::int32_t> recl{};        // record length in characters; no default
  std::optional<Status> status{};            // default Unknown
  std::optional<Blank> blank{};              // default Null
  std::optional<Mode> mode{};                // stays empty: ReadWrite with fallback
  std::optional<Share> share{};              // default DenyNone
  std::optional<std::uint16_t> bufferSize{}; // bytes; default 1024
};

// `given` with every setting that has a default filled in. `recl` stays empty
// when not given, and so does `mode`: an empty mode asks for read-write with
// the read-only and write-only fallback of the open.
constexpr OpenOptions withDefaults(OpenOptions given) {
  given.access = given.access.value_or(Access::Sequential);
  given.form =
      given.form.value_or(*given.access == Access::Direct ? Form::Unformatted : Form::Formatted);
  given.status = given.status.value_or(Status::Unknown);
  given.blank = given.blank.value_or(Blank::Null);
  given.share = given.share.value_or(Share::DenyNone);
  given.bufferSize = given.bufferSize.value_or(defaultBufferSize);
  return given;
}

// Connects `number` to the new file `fileName` (up to a NUL, blanks trimmed)
// and puts the unit into the first free slot. Served: ACCESS DIRECT, FORM
// FORMATTED, STATUS NEW, BLANK NULL, SHARE DENYNONE, a RECL of 1 to 32765.
// Every failure is a run-time error and takes no slot and no memory:
//   other settings F6414 (SHARE: F6412); the console number or a number
//   already connected F6414; all 20 slots taken F6417; no memory F6700;
//   a refused create F6412, F6414, F6415, F6416 or F6417 by its reason.
void openUnit(UnitNumber number, std::string_view fileName, const OpenOptions& options);

} // namespace niz
