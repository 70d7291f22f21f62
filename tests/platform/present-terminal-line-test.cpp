// A typed terminal line as the layer sees it: ending in CR LF, one line a
// read, and out of line mode nothing taken beyond the line's end.
#include <array>
#include <deque>
#include <string>
#include <utility>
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

// A terminal as a read sees it: in line mode each read delivers the next
// of `deliveries` (at most the request); out of line mode each read takes
// whatever of `pending` fits the request, as a terminal hands over all that
// was typed. An empty delivery, or nothing pending, is the end of input;
// `failAt` fails the read that would take the byte at that index.
struct ScriptedTerminal {
  std::deque<std::string> deliveries;    // line mode
  std::string pending;                   // out of line mode: typed and not yet read
  std::size_t failAt{std::string::npos}; // index into the typed bytes
  std::size_t taken{0};                  // bytes read so far, out of line mode

  ReadOutcome read(std::span<char> into) {
    if (!deliveries.empty()) {
      const std::size_t count{deliveries.front().copy(into.data(), into.size())};
      deliveries.pop_front();
      return {count, false};
    }
    const std::size_t count{pending.copy(into.data(), into.size())};
    if (failAt >= taken && failAt < taken + count) {
      return {0, true};
    }
    pending.erase(0, count);
    taken += count;
    return {count, false};
  }
};

ScriptedTerminal delivering(std::deque<std::string> deliveries) {
  return {std::move(deliveries), {}, std::string::npos, 0};
}

ScriptedTerminal typedAhead(std::string pending, std::size_t failAt = std::string::npos) {
  return {{}, std::move(pending), failAt, 0};
}

struct TerminalCase {
  const char* what;               // how the terminal was left
  InputKind kind;                 // its mode
  ScriptedTerminal terminal;      // what it delivers
  std::vector<std::string> lines; // the lines handed over, "FAILED" for a refused read
  bool unfinished;                // the last line handed over ended inside a typed line
  std::string left;               // typed bytes no read took
};

// Reads lines until the end of input or a failure.
void readAllLines(TerminalCase row) {
  TerminalInput input{row.kind, false};
  std::vector<std::string> lines;
  bool unfinished{false};
  for (;;) {
    std::array<char, 132> buffer{};
    const ReadOutcome got{readTerminalLine(
        input, buffer, [&row](std::span<char> into) { return row.terminal.read(into); })};
    if (got.failed) {
      lines.emplace_back("FAILED");
      break;
    }
    if (got.count == 0) {
      break;
    }
    lines.emplace_back(buffer.data(), got.count);
    unfinished = input.lineUnfinished;
  }
  EXPECT_EQ(lines, row.lines) << row.what;
  EXPECT_EQ(unfinished, row.unfinished) << row.what;
  EXPECT_EQ(row.terminal.pending, row.left) << row.what;
}

TEST(TerminalLine, LineModeHandsOverEachReadAsOneLine) {
  // what | mode | deliveries | lines | unfinished | left
  const TerminalCase cases[] = {
      {"typed lines",
       InputKind::LineMode,
       delivering({"3\n", "1 0\n"}),
       {"3\r\n", "1 0\r\n"},
       false,
       ""},
      {"a CR is no line end in line mode",
       InputKind::LineMode,
       delivering({"5\r"}),
       {"5\r"},
       true,
       ""},
      {"cut short by the end-of-input key",
       InputKind::LineMode,
       delivering({"12"}),
       {"12"},
       true,
       ""},
      {"longer than a request",
       InputKind::LineMode,
       delivering({typed(132)}),
       {typed(132)},
       true,
       ""},
  };
  for (const TerminalCase& row : cases) {
    readAllLines(row);
  }
}

// Out of line mode one read may hand over all that was typed: the line is
// taken a byte at a time, so that what follows it stays in the terminal.
TEST(TerminalLine, OutOfLineModeTakesNothingBeyondTheLine) {
  const ScriptedTerminal rawAnswers{typedAhead("3\r1 0\r1\rls\r")};
  // what | mode | typed | lines | unfinished | left (after the end of input)
  const TerminalCase cases[] = {
      {"raw, Enter as CR",
       InputKind::OutOfLineMode,
       rawAnswers,
       {"3\r\n", "1 0\r\n", "1\r\n", "ls\r\n"},
       false,
       ""},
      {"-icanon, Enter turned into LF",
       InputKind::OutOfLineMode,
       typedAhead("3\n1 0\n"),
       {"3\r\n", "1 0\r\n"},
       false,
       ""},
      {"CR LF pasted: the LF is an empty line",
       InputKind::OutOfLineMode,
       typedAhead("5\r\n"),
       {"5\r\n", "\r\n"},
       false,
       ""},
      {"Ctrl-Z then Enter",
       InputKind::OutOfLineMode,
       typedAhead("\x1a\r"),
       {"\x1a\r\n"},
       false,
       ""},
      {"a line longer than a request",
       InputKind::OutOfLineMode,
       typedAhead(typed(133) + "\r"),
       {typed(132), "x\r\n"},
       false,
       ""},
      {"no room for the line feed",
       InputKind::OutOfLineMode,
       typedAhead(typed(131) + "\r"),
       {typed(131) + "\r"},
       false,
       ""},
      {"the input ends inside a line",
       InputKind::OutOfLineMode,
       typedAhead("3\r12"),
       {"3\r\n", "12"},
       true,
       ""},
      {"a read refused inside a line",
       InputKind::OutOfLineMode,
       typedAhead("3\r12\r", 2),
       {"3\r\n", "FAILED"},
       false,
       "12\r"},
  };
  for (const TerminalCase& row : cases) {
    readAllLines(row);
  }
}

// The lines after the one a read needs stay typed for the next reader.
TEST(TerminalLine, OutOfLineModeLeavesTheLinesTypedAfterIt) {
  ScriptedTerminal terminal{typedAhead("3\r1 0\n")};
  TerminalInput input{InputKind::OutOfLineMode, false};
  std::array<char, 132> buffer{};
  const ReadOutcome got{readTerminalLine(
      input, buffer, [&terminal](std::span<char> into) { return terminal.read(into); })};
  EXPECT_EQ(std::string(buffer.data(), got.count), "3\r\n");
  EXPECT_EQ(terminal.pending, "1 0\n");
  EXPECT_FALSE(input.lineUnfinished);
}

} // namespace
} // namespace niz::platform
