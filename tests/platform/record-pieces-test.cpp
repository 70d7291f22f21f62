// Held console output cut back into its records for a stream that cannot
// carry it in one write.
#include "platform/record-pieces.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace niz::platform {
namespace {

// Cuts `bytes` into the pieces the platform writes one at a time.
std::vector<std::string> piecesOf(std::string_view bytes) {
  std::vector<std::string> pieces;
  while (!bytes.empty()) {
    const std::size_t length{firstRecordLength(bytes)};
    pieces.emplace_back(bytes.substr(0, length));
    bytes.remove_prefix(length);
  }
  return pieces;
}

struct PieceCase {
  std::string bytes;               // what was held
  std::vector<std::string> pieces; // the writes, one record each
};

// held bytes | the pieces, as the records were written before output was held
const PieceCase pieceCases[] = {
    {"prompt", {"prompt"}},
    {"prompt\r\n  i=1\r\n  i=2", {"prompt", "\r\n  i=1", "\r\n  i=2"}},
    {"\r\n  i=1\r\nStop\r\n\r\n", {"\r\n  i=1", "\r\nStop", "\r\n", "\r\n"}},
    {"\r\n", {"\r\n"}},
    {"a\rb\nc", {"a\rb\nc"}}, // a lone CR or LF is no line end
};

TEST(RecordPieces, EachPieceIsALineEndAndTheTextAfterIt) {
  for (const PieceCase& row : pieceCases) {
    EXPECT_EQ(piecesOf(row.bytes), row.pieces) << ::testing::PrintToString(row.bytes);
  }
}

} // namespace
} // namespace niz::platform
