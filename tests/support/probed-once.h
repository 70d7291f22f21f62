// A probe of what the machine offers the tests, asked once per test process.
#pragma once

#include <string>

namespace niz::testing {

// The answer of `probe`, and in `why` its reason when it is no: the machine
// does not change while the tests run.
template <bool (*probe)(std::string&)> bool probedOnce(std::string& why) {
  static std::string whyNot;
  static const bool can{probe(whyNot)};
  why = whyNot;
  return can;
}

} // namespace niz::testing
