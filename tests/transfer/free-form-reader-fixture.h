// The fixture of the free-form read tests: a console on the fake platform,
// the reports expected, and helpers to type lines and show them.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "errors/error-report.h"
#include "statement/statement.h"
#include "support/fresh-run.h"

namespace niz {

inline constexpr std::int32_t unchanged{-99}; // an integer no case reads
inline constexpr double unchangedReal{-99.5}; // a real no case reads

inline constexpr std::string_view noReport{};
inline constexpr std::string_view integerOverflow{
    "\r\nrun-time error F6100: READ(CON)\r\n- INTEGER overflow on input\r\n"};
inline constexpr std::string_view invalidInteger{
    "\r\nrun-time error F6101: READ(CON)\r\n- invalid INTEGER\r\n"};
inline constexpr std::string_view realIndefinite{
    "\r\nrun-time error F6102: READ(CON)\r\n- REAL "
    "indefinite ( uninitialized or previous error )\r\n"};
inline constexpr std::string_view invalidReal{
    "\r\nrun-time error F6103: READ(CON)\r\n- invalid REAL\r\n"};
inline constexpr std::string_view realOverflow{
    "\r\nrun-time error F6104: READ(CON)\r\n- REAL math overflow\r\n"};
inline constexpr std::string_view multipleRadix{
    "\r\nrun-time error F6302: READ(CON)\r\n- multiple radix specifiers\r\n"};
inline constexpr std::string_view illegalRadix{
    "\r\nrun-time error F6303: READ(CON)\r\n- illegal radix specifier\r\n"};
inline constexpr std::string_view bufferOverflow{
    "\r\nrun-time error F6407: READ(CON)\r\n- terminal buffer overflow\r\n"};
inline constexpr std::string_view readFailed{
    "\r\nrun-time error F6500: READ(CON)\r\n- file not open for reading or file locked\r\n"};
inline constexpr std::string_view endOfFile{
    "\r\nrun-time error F6501: READ(CON)\r\n- end of file encountered\r\n"};
inline constexpr std::string_view repeatNotPositive{
    "\r\nrun-time error F6502: READ(CON)\r\n- positive integer expected in repeat field\r\n"};
inline constexpr std::string_view multipleRepeat{
    "\r\nrun-time error F6503: READ(CON)\r\n- multiple repeat field\r\n"};
inline constexpr std::string_view invalidListNumber{
    "\r\nrun-time error F6504: READ(CON)\r\n- invalid number in list-directed input\r\n"};

using Lines = std::vector<std::string>;
using Chunks = std::deque<std::string>;

// Lines typed at the terminal: each arrives in a read of its own, with its Enter.
inline Chunks typed(const Lines& lines) {
  Chunks chunks{};
  for (const std::string& line : lines) {
    chunks.push_back(line + "\r\n");
  }
  return chunks;
}

// Input shown in failure messages, control characters made visible.
inline std::string shown(const Chunks& chunks) {
  std::string text{};
  for (const std::string& chunk : chunks) {
    text += "[";
    for (const char character : chunk) {
      if (character == '\r') {
        text += "\\r";
      } else if (character == '\n') {
        text += "\\n";
      } else if (character == '\x1a') {
        text += "^Z";
      } else {
        text += character;
      }
    }
    text += "]";
  }
  return text;
}

inline std::optional<int> statusFor(std::string_view report) {
  return report.empty() ? std::nullopt : std::optional<int>{1};
}

class FreeFormReaderTest : public testing::FreshRun {
protected:
  void SetUp() override {
    FreshRun::SetUp();
    restart(true, true, {});
  }

  // A fresh run with the console started for the given terminals.
  void restart(bool inputTerminal, bool outputTerminal, Chunks input) {
    startRun(inputTerminal, outputTerminal);
    fake.input = std::move(input);
  }

  // One read statement; the exit status if it ended the run.
  static std::optional<int> read(std::initializer_list<Item> items) {
    return exitOf(
        [&] { beginRead(console, freeForm, noRecord, items, ItemBatchEnd::EndOfStatement); });
  }

  // Checks the report and exit status of a case described by `input`.
  void expectReport(const std::string& input, std::optional<int> status, std::string_view report) {
    EXPECT_EQ(fake.standardError, report) << "input " << input << ": expected report [" << report
                                          << "], got [" << fake.standardError << "]";
    EXPECT_EQ(status, statusFor(report)) << "input " << input << ": exit status";
  }
};

} // namespace niz
