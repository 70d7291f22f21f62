// The page's loader and the WebAssembly build agree on every number they
// share: the loader's PageContract block against platform/page-contract.h.
#include "platform/page-contract.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace niz {
namespace {

// The terms of the loader's PageContract block: name to number.
std::map<std::string, std::int64_t> loaderContract(const std::string& loader) {
  std::map<std::string, std::int64_t> terms;
  const std::size_t begin{loader.find("const PageContract = {")};
  if (begin == std::string::npos) {
    return terms;
  }
  const std::size_t end{loader.find("};", begin)};
  const std::string block{loader.substr(begin, end - begin)};
  const std::regex term{R"(\n\s*([A-Za-z]+):\s*(-?[0-9]+),)"};
  for (std::sregex_iterator at{block.begin(), block.end(), term}, last; at != last; ++at) {
    terms[(*at)[1]] = std::stoll((*at)[2]);
  }
  return terms;
}

TEST(PageContract, IsTheSameOnBothSides) {
  std::ifstream file{NIZ_LOADER};
  ASSERT_TRUE(file) << NIZ_LOADER;
  std::stringstream text;
  text << file.rdbuf();
  std::map<std::string, std::int64_t> loader{loaderContract(text.str())};
  for (const platform::page::Term& term : platform::page::contract) {
    const auto found{loader.find(term.name)};
    if (found == loader.end()) {
      ADD_FAILURE() << term.name << ": not in the loader's PageContract";
      continue;
    }
    EXPECT_EQ(found->second, term.value) << term.name;
    loader.erase(found);
  }
  for (const auto& [name, value] : loader) {
    ADD_FAILURE() << name << " = " << value << ": in the loader's PageContract only";
  }
}

} // namespace
} // namespace niz
