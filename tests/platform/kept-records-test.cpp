// The kept records as an ending signal or console event writes them out:
// all of them at their place, a short write continued where it stopped,
// and nothing after a write that stores nothing.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kept-records.h"

namespace niz::platform {
namespace {

struct WriteCall {
  Handle file;         // where it went
  std::int64_t offset; // at which byte
  std::string bytes;   // what it was asked to write
};

struct KeptCase {
  const char* what;                // the device's behaviour
  std::vector<std::size_t> stores; // bytes each write stores, in turn (then all)
  std::vector<WriteCall> calls;    // the writes expected
};

TEST(KeptRecords, WrittenOutWholeAtTheirPlace) {
  const std::string kept{"abcdefgh"};
  // behaviour | bytes stored by each write | the writes made
  const KeptCase cases[] = {
      {"all at once", {}, {{7, 100, "abcdefgh"}}},
      {"short writes go on where they stopped",
       {3, 4},
       {{7, 100, "abcdefgh"}, {7, 103, "defgh"}, {7, 107, "h"}}},
      {"a write that stores nothing gives up the rest",
       {2, 0},
       {{7, 100, "abcdefgh"}, {7, 102, "cdefgh"}}},
  };
  for (const KeptCase& row : cases) {
    keepUntilWritten(7, 100, kept);
    std::vector<WriteCall> calls;
    writeOutKept([&row, &calls](Handle file, std::int64_t offset, std::span<const char> bytes) {
      calls.push_back({file, offset, std::string(bytes.begin(), bytes.end())});
      const std::size_t turn{calls.size() - 1};
      return turn < row.stores.size() ? row.stores[turn] : bytes.size();
    });
    ASSERT_EQ(calls.size(), row.calls.size()) << row.what;
    for (std::size_t c{0}; c < calls.size(); ++c) {
      EXPECT_EQ(calls[c].file, row.calls[c].file) << row.what << ", write " << c;
      EXPECT_EQ(calls[c].offset, row.calls[c].offset) << row.what << ", write " << c;
      EXPECT_EQ(calls[c].bytes, row.calls[c].bytes) << row.what << ", write " << c;
    }
    releaseKept();
  }
  int writes{0};
  writeOutKept([&writes](Handle, std::int64_t, std::span<const char> bytes) {
    ++writes;
    return bytes.size();
  });
  EXPECT_EQ(writes, 0) << "nothing kept: nothing written";
}

} // namespace
} // namespace niz::platform
