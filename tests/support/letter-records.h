// Records of "nizovi"'s size that show at a glance where they came from.
#pragma once

#include <cstddef>
#include <string>

namespace niz::testing {

// `count` records of 82 bytes, each one letter 80 times and CR LF.
inline std::string letterRecords(char letter, std::size_t count) {
  constexpr std::size_t recordSize{82};
  std::string bytes;
  for (std::size_t r{0}; r < count; ++r) {
    bytes += std::string(recordSize - 2, letter) + "\r\n";
  }
  return bytes;
}

} // namespace niz::testing
