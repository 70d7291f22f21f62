// The sessions that README.md shows run as shown.
//
// Each ```console block of the README is a session at a terminal: its first
// line is the shell command that starts the program, its last line the
// shell prompt that follows, and between them the screen, answers
// included. The answers are the lines that follow a question; they are typed
// on a pseudo-terminal, and the screen is rebuilt from what the terminal
// received the way a terminal shows it (a carriage return goes back to the
// start of the line, a line feed starts a new one).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/transcript.h"
#include "support/program-runner.h"

namespace niz::packaging {
namespace {

using testing::runOnTerminal;
using testing::WorkDirectory;

struct Session {
  int firstLine;                  // line of the README where the block starts
  std::vector<std::string> lines; // the lines of the block, fence excluded
};

std::vector<Session> readmeSessions() {
  std::ifstream file{NIZ_README};
  std::vector<Session> sessions;
  std::string line;
  bool inside{false};
  int number{0};
  while (std::getline(file, line)) {
    ++number;
    if (!inside && line == "```console") {
      inside = true;
      sessions.push_back({number, {}});
    } else if (inside && line == "```") {
      inside = false;
    } else if (inside) {
      sessions.back().lines.push_back(line);
    }
  }
  return sessions;
}

// The questions after which the program reads an answer.
bool isQuestion(std::string_view line) {
  using namespace niz::e2e;
  return line == askCount || line == askStepAndStart || line == offerFile ||
         line == askRecordCount || line == askFirstRecord;
}

// The lines of `screen` that follow a question.
std::vector<std::string> typedAnswers(const std::vector<std::string>& screen) {
  std::vector<std::string> answers;
  for (std::size_t i{1}; i < screen.size(); ++i) {
    if (isQuestion(screen[i - 1])) {
      answers.push_back(screen[i]);
    }
  }
  return answers;
}

// The lines a terminal shows for `bytes`; the last is the cursor's line.
// A terminal's usual output processing turns each line feed into carriage
// return and line feed.
std::vector<std::string> shownLines(std::string_view bytes) {
  std::vector<std::string> lines{""};
  std::size_t column{0};
  for (const char c : bytes) {
    if (c == '\r') {
      column = 0;
    } else if (c == '\n') {
      lines.emplace_back();
      column = 0;
    } else {
      std::string& current{lines.back()};
      if (column < current.size()) {
        current[column] = c;
      } else {
        current += c;
      }
      ++column;
    }
  }
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line + "\n";
  }
  return text;
}

TEST(ReadmeSessions, TheReadmeShowsSessions) {
  EXPECT_GE(readmeSessions().size(), 2U) << "no ```console blocks found in " << NIZ_README;
}

TEST(ReadmeSessions, EachSessionRunsAsShown) {
  std::string why;
  if (!testing::terminalsCanBeHad(why)) {
    GTEST_SKIP() << why;
  }
  for (const Session& session : readmeSessions()) {
    const std::string where{std::string{"README.md line "} + std::to_string(session.firstLine)};
    ASSERT_GE(session.lines.size(), 2U) << where;
    EXPECT_EQ(session.lines.front(), "$ ./build/niz") << where;
    EXPECT_EQ(session.lines.back(), "$") << where << ": the block ends with the shell prompt";
    const std::vector<std::string> screen{session.lines.begin() + 1, session.lines.end() - 1};

    const WorkDirectory directory;
    const auto result{runOnTerminal(typedAnswers(screen), directory.path())};
    std::vector<std::string> shown{shownLines(result.standardOutput)};
    EXPECT_EQ(shown.back(), "") << where << ": the shell prompt starts a line of its own";
    shown.pop_back();
    EXPECT_EQ(joined(shown), joined(screen)) << where;
    EXPECT_EQ(result.standardError, "") << where;
    EXPECT_EQ(result.exitStatus, 0) << where;
  }
}

} // namespace
} // namespace niz::packaging
