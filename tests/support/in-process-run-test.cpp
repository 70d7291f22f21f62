// The reads a typed terminal input is delivered in, for in-process runs.
#include <deque>
#include <string>

#include <gtest/gtest.h>

#include "support/in-process-run.h"

namespace niz::testing {
namespace {

struct ReadsCase {
  std::string typed;             // what is typed
  std::deque<std::string> reads; // what each read of standard input delivers
};

const std::string x131(131, 'x');
const std::string x132(132, 'x');

// typed | the reads delivered
const ReadsCase readsCases[] = {
    {"", {}},
    {"5\n", {"5\r\n"}},
    {"1 0\n2\n", {"1 0\r\n", "2\r\n"}},
    {"5", {"5"}},
    {"\n", {"\r\n"}},
    {std::string(130, 'x') + "\n", {std::string(130, 'x') + "\r\n"}},
    {x131 + "\n", {x131 + "\r"}},
    {x132 + "yy\n3\n", {x132, "yy\r\n", "3\r\n"}},
};

TEST(TerminalReads, OneLinePerReadPresentedAsThePlatformDoes) {
  for (const ReadsCase& row : readsCases) {
    EXPECT_EQ(terminalReads(row.typed), row.reads)
        << "typed " << row.typed.size() << " bytes: " << row.typed.substr(0, 20);
  }
}

} // namespace
} // namespace niz::testing
