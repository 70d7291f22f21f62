// A typed terminal line as the layer sees it: ending in CR LF, one line a
// read, the lines a read delivered after the first kept for the next.
#include <array>
#include <deque>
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

// The lines handed over for what the terminal delivers, read by read, as
// the platform hands them over: what is kept first, else a new read.
std::vector<std::string> linesHandedOver(std::deque<std::string> deliveries) {
  std::vector<std::string> lines;
  TypedAhead ahead{};
  for (;;) {
    std::array<char, 132> buffer{};
    std::size_t count{takeTypedAhead(ahead, buffer)};
    if (count == 0) {
      if (deliveries.empty()) {
        return lines;
      }
      count = deliveries.front().copy(buffer.data(), buffer.size());
      deliveries.pop_front();
    }
    count = keepAfterFirstLine(buffer, count, ahead);
    lines.emplace_back(buffer.data(), count);
  }
}

struct TypedAheadCase {
  const char* what;                  // how the terminal delivers
  std::deque<std::string> delivered; // what each read of it delivers
  std::vector<std::string> lines;    // what each read hands over
};

// terminal | deliveries | lines handed over
const std::vector<TypedAheadCase> typedAheadCases{
    {"line mode", {"3\n", "1 0\n", "1\n"}, {"3\n", "1 0\n", "1\n"}},
    {"three answers pasted", {"3\n1 0\n1\n"}, {"3\n", "1 0\n", "1\n"}},
    {"a line begun in the paste", {"3\n1 ", "0\n"}, {"3\n", "1 ", "0\n"}},
    {"empty lines", {"\n\n5\n"}, {"\n", "\n", "5\n"}},
    {"kept lines come before a later read", {"3\n4\n", "5\n"}, {"3\n", "4\n", "5\n"}},
    {"no line end", {"12"}, {"12"}},
    {"a full request", {typed(132)}, {typed(132)}},
    {"a full request, its line end at the last byte", {typed(131) + "\n"}, {typed(131) + "\n"}},
    {"a long line, then part of the next",
     {typed(100) + "\n" + typed(31)},
     {typed(100) + "\n", typed(31)}},
};

TEST(TypedAhead, LinesAfterTheFirstOfAReadWaitForTheNextReads) {
  for (const TypedAheadCase& row : typedAheadCases) {
    EXPECT_EQ(linesHandedOver(row.delivered), row.lines) << row.what;
  }
}

} // namespace
} // namespace niz::platform
