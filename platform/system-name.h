// A file name copied into the NUL-terminated form the system calls take.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace niz::platform {

// Copies `name` into `path` with its terminating NUL; false when it does not
// fit or holds a NUL of its own, which no system call could be given.
template <std::size_t Size>
bool terminatedName(std::string_view name, std::array<char, Size>& path) {
  if (name.size() >= path.size() || name.find('\0') != std::string_view::npos) {
    return false;
  }
  name.copy(path.data(), name.size());
  path[name.size()] = '\0';
  return true;
}

} // namespace niz::platform
