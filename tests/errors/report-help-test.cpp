// The page's help for reports (web/report-help.js) names each report as the
// program writes it: every row, made by the program's own reporting, is
// the report the row's help is found for.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "errors/error-report.h"
#include "support/fresh-run.h"

namespace niz {
namespace {

using testing::FreshRun;

struct HelpRow {
  std::string code;  // F6415, M6104
  std::string where; // OPEN(nizovi)
  std::string text;  // the text after "- "
};

std::vector<HelpRow> pageRows() {
  std::ifstream file{NIZ_REPORT_HELP};
  std::stringstream text;
  text << file.rdbuf();
  const std::string help{text.str()};
  const std::regex row{R"re(\["([A-Z]6[0-9]{3})", "([A-Z]+(?:\([A-Za-z]+\))?)", "([^"]+)",)re"};
  std::vector<HelpRow> rows;
  for (std::sregex_iterator at{help.begin(), help.end(), row}, last; at != last; ++at) {
    rows.push_back({(*at)[1], (*at)[2], (*at)[3]});
  }
  return rows;
}

class ReportHelp : public FreshRun {};

TEST_F(ReportHelp, EveryRowIsAReportTheProgramWrites) {
  const std::vector<HelpRow> rows{pageRows()};
  ASSERT_GE(rows.size(), 19U) << NIZ_REPORT_HELP << ": the rows were not found";
  bool noSpaceInTheFile{false};
  for (const HelpRow& row : rows) {
    restart();
    if (row.code == "M6104") {
      (void)exitOf([] { reportMathError(MathException::Overflow); });
    } else {
      const auto id{static_cast<ErrorId>(std::stoi(row.code.substr(1)) - 6000)};
      const std::size_t open{row.where.find('(')};
      ASSERT_NE(open, std::string::npos) << row.code << " " << row.where;
      const std::string statement{": " + row.where.substr(0, open + 1)};
      const std::string unit{row.where.substr(open + 1, row.where.size() - open - 2)};
      (void)exitOf([&] { reportError(id, statement, unit); });
    }
    EXPECT_EQ(fake.standardError,
              "\r\nrun-time error " + row.code + ": " + row.where + "\r\n- " + row.text + "\r\n");
    noSpaceInTheFile = noSpaceInTheFile || (row.code == "F6422" && row.where == "WRITE(nizovi)");
  }
  EXPECT_TRUE(noSpaceInTheFile) << "a file branch past 2 GiB in the page ends with F6422";
}

} // namespace
} // namespace niz
