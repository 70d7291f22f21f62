// Runs of characters asked a word at a time against the same question asked
// byte by byte, for every length a field has and every place of the byte.
#include "transfer/byte-scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace niz {
namespace {

TEST(ByteScan, AnswersAsEachByteWould) {
  // limit | the byte placed in a run of others at or above it | the others
  struct Case {
    std::uint8_t limit;
    char placed;
    char others;
  };
  const std::array<Case, 7> cases{{{',' + 1, ',', '9'},
                                   {',' + 1, '+', '-'},
                                   {',' + 1, '\0', '\xff'},
                                   {',' + 1, ' ', '\x80'},
                                   {'\r' + 1, '\n', '\x0e'},
                                   {'\r' + 1, '\r', ' '},
                                   {128, '\x7f', '\x80'}}};
  for (const Case& c : cases) {
    for (std::size_t size{0}; size <= 20; ++size) {
      std::string text(size, c.others);
      EXPECT_FALSE(holdsBelow(text, c.limit)) << "size " << size << ", limit " << int{c.limit};
      for (std::size_t at{0}; at < size; ++at) {
        std::string marked{text};
        marked[at] = c.placed;
        EXPECT_TRUE(holdsBelow(marked, c.limit))
            << "size " << size << ", byte " << int{static_cast<std::uint8_t>(c.placed)} << " at "
            << at;
        EXPECT_EQ(holdsLineEnd(marked), c.placed == '\r' || c.placed == '\n')
            << "size " << size << " at " << at;
      }
    }
  }
}

} // namespace
} // namespace niz
