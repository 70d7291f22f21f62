// Byte-exact texts the program shows and stores, for building expectations.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "support/program-runner.h"

namespace niz::e2e {

inline constexpr std::string_view crlf{"\r\n"};

inline constexpr std::string_view askCount{"unesite broj elemenata niza"};
inline constexpr std::string_view formula{"d(i+1)=b+d(i) i d(0)=k"};
inline constexpr std::string_view askStepAndStart{"unesite b i k "};
inline constexpr std::string_view offerScreen{"ako zelite ispis na ekran pritisni 1"};
inline constexpr std::string_view offerFile{"ako zelite ispis u datoteku 'nizovi' pritisni 2"};
inline constexpr std::string_view askRecordCount{"koliko slogova zelite "};
inline constexpr std::string_view askFirstRecord{"od kog sloga zelite citanje "};
inline constexpr std::string_view stopMessage{"Stop - Program terminated.\r\n"};

inline std::string concat(std::initializer_list<std::string_view> parts) {
  std::string joined;
  for (const std::string_view part : parts) {
    joined += part;
  }
  return joined;
}

// Parts joined by CR LF: records on a console whose line end comes before
// each record but the first.
inline std::string joinedLines(std::initializer_list<std::string_view> lines) {
  std::string joined;
  for (const std::string_view line : lines) {
    if (!joined.empty()) {
      joined += crlf;
    }
    joined += line;
  }
  return joined;
}

inline std::string rightJustified(std::string_view text, std::size_t width) {
  return std::string(width - text.size(), ' ') + std::string{text};
}

// One listing line as the screen shows it: the record without its
// carriage-control blank, e.g. "       i=    1         d=         1.0000".
inline std::string screenLine(int index, std::string_view value) {
  return concat({"       i=", rightJustified(std::to_string(index), 5),
                 "         d=", rightJustified(value, 15)});
}

// One 82-byte record of the file "nizovi".
inline std::string fileRecord(int index, std::string_view value) {
  return concat({" ", screenLine(index, value), std::string(39, ' '), crlf});
}

// A run-time error report, e.g. report("F6101", "READ(CON)", "invalid
// INTEGER").
inline std::string report(std::string_view code, std::string_view statement,
                          std::string_view text) {
  return concat({crlf, "run-time error ", code, ": ", statement, crlf, "- ", text, crlf});
}

// The first five prompts with both streams redirected (two console units):
// each but the first starts on a new line, and reads add nothing.
inline std::string redirectedDialogue() {
  return joinedLines({askCount, formula, askStepAndStart, offerScreen, offerFile});
}

// The same on a terminal (one console unit), with the answers typed: each
// read first ends the prompt's line, the echo of Enter is a bare line feed,
// and the prompt after a read starts right there.
inline std::string terminalDialogue(std::string_view count, std::string_view stepAndStart,
                                    std::string_view choice) {
  return concat({askCount, crlf, count, "\n", formula, crlf, askStepAndStart, crlf, stepAndStart,
                 "\n", offerScreen, crlf, offerFile, crlf, choice, "\n"});
}

// Shows a byte string with its control characters spelled out, for failure
// messages.
inline std::string visible(std::string_view bytes) {
  std::string shown;
  for (const char c : bytes) {
    if (c == '\r') {
      shown += "\\r";
    } else if (c == '\n') {
      shown += "\\n";
    } else if (static_cast<unsigned char>(c) < 32) {
      shown += "\\x" + std::to_string(static_cast<int>(c));
    } else {
      shown += c;
    }
  }
  return shown;
}

// A run's outcome, for a failure message that names input, expected and got.
inline std::string describe(const testing::RunResult& result) {
  return concat({"stdout \"", visible(result.standardOutput), "\"\nstderr \"",
                 visible(result.standardError), "\"\nstatus ", std::to_string(result.exitStatus)});
}

} // namespace niz::e2e
