// What `niz --help` and `niz --version` print.
#pragma once

#include <string_view>

namespace niz {

// Main writes one of these two texts whole to standard output when its option is the only
// argument, and exits with 1 if fewer bytes than the text holds went out. Each text carries its
// own final newline, since nothing is added on the way. NIZ_VERSION_TEXT must expand to a string
// literal, because it is joined to its neighbours at compile time.
inline constexpr std::string_view usageText{
    "Usage: niz [--help | --version]\n"
    "\n"
    "niz asks, in Serbo-Croatian, for a count n, a step b and a start value k,\n"
    "computes the arithmetic sequence d(0) = k, d(i+1) = b + d(i), and lists\n"
    "d(1) to d(n) on the screen, or writes them as 82-byte records to the file\n"
    "\"nizovi\" in the current directory and lists a chosen range of them read\n"
    "back. It reads its answers from standard input, one line after each\n"
    "question; any other command line is ignored.\n"
    "\n"
    "  --help     print this text and exit\n"
    "  --version  print the name and version and exit\n"
    "\n"
    "The manual: man niz (on Windows, niz-guide.txt beside niz.exe).\n"};

// NIZ_VERSION_TEXT comes from the build: the project's version.
inline constexpr std::string_view versionText{"niz " NIZ_VERSION_TEXT "\n"};

} // namespace niz
