// The numbers the WebAssembly build and the page's loader share, stated
// once on this side: the loader states them once too, in its PageContract
// block (web/loader.js), and a test compares the two.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace niz::platform::page {

// A refusal of create_new comes back as its number, negated.
inline constexpr std::int32_t refusalExists{static_cast<std::int32_t>(CreateRefusal::Exists)};
inline constexpr std::int32_t refusalNotFound{static_cast<std::int32_t>(CreateRefusal::NotFound)};

// The access asked of a new file, as create_new passes it.
inline constexpr std::int32_t accessReadWrite{static_cast<std::int32_t>(AccessMode::ReadWrite)};
inline constexpr std::int32_t accessReadOnly{static_cast<std::int32_t>(AccessMode::ReadOnly)};
inline constexpr std::int32_t accessWriteOnly{static_cast<std::int32_t>(AccessMode::WriteOnly)};

// The handles of the standard streams; the loader numbers files after them.
inline constexpr std::int32_t standardInputHandle{standardInput};
inline constexpr std::int32_t standardOutputHandle{standardOutput};
inline constexpr std::int32_t standardErrorHandle{standardError};

// The bytes of the wait area, where the loader keeps the module's stack
// while a read waits for a line (niz_wait_area).
inline constexpr std::size_t waitAreaBytes{16384};

// The whole contract, by the names the loader gives it.
struct Term {
  const char* name;   // the name in the loader's PageContract block
  std::int64_t value; // its number
};
inline constexpr Term contract[]{
    {"refusalExists", refusalExists},
    {"refusalNotFound", refusalNotFound},
    {"accessReadWrite", accessReadWrite},
    {"accessReadOnly", accessReadOnly},
    {"accessWriteOnly", accessWriteOnly},
    {"standardInput", standardInputHandle},
    {"standardOutput", standardOutputHandle},
    {"standardError", standardErrorHandle},
    {"waitAreaBytes", static_cast<std::int64_t>(waitAreaBytes)},
};

} // namespace niz::platform::page
