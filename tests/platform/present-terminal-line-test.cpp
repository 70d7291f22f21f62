// A typed terminal line as the layer sees it: ending in CR LF.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/terminal-line.h"

namespace niz::platform {
namespace {

struct LineCase {
  std::string delivered; // what the terminal handed over
  std::string presented; // what the layer gets
};

std::string typed(std::size_t count) { return std::string(count, 'x'); }

// delivered by the terminal | presented to the layer (capacity 132)
const std::vector<LineCase> lineCases{
    {"5\n", "5\r\n"},
    {"\n", "\r\n"},
    {"12", "12"},                             // ended by the end-of-input key
    {typed(130) + "\n", typed(130) + "\r\n"}, // 132 with its line end: fits
    {typed(131) + "\n", typed(131) + "\r"},   // no room for the line feed
    {typed(132), typed(132)},                 // longer than a request
};

TEST(PresentTerminalLine, LineEndBecomesCarriageReturnLineFeed) {
  for (const LineCase& example : lineCases) {
    std::array<char, 132> buffer{};
    example.delivered.copy(buffer.data(), example.delivered.size());
    const std::size_t count{presentTerminalLine(buffer, example.delivered.size())};
    EXPECT_EQ(std::string(buffer.data(), count), example.presented)
        << "delivered " << example.delivered.size() << " bytes";
  }
}

} // namespace
} // namespace niz::platform
