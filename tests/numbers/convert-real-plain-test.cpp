// convertReal's shortcut for plain texts ("-12.5", "0.5000", "12345" with an
// implied point) against the full scan: the same bits and the same error,
// for a table of texts at the shortcut's edges and for many random ones.
#include "numbers/convert-real.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/field-texts.h"

namespace niz {
namespace {

// `text` with every byte outside printable ASCII as \xHH.
std::string printable(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    const auto byte{static_cast<unsigned char>(c)};
    if (byte >= 0x20 && byte < 0x7F) {
      shown += c;
    } else {
      constexpr std::string_view hex{"0123456789ABCDEF"};
      shown += "\\x";
      shown += hex[byte / 16];
      shown += hex[byte % 16];
    }
  }
  return shown;
}

// The difference between the two conversions of `text`, or "". The text is
// read from storage of exactly its size, so a read past it is caught.
std::string disagreement(std::string_view text, int digitsAfterPoint) {
  const testing::ExactText exact{text};
  const RealConversion quick{convertReal(exact.view(), digitsAfterPoint)};
  const RealConversion scanned{convertRealByScan(exact.view(), digitsAfterPoint)};
  const auto quickBits{std::bit_cast<std::uint64_t>(quick.value)};
  const auto scannedBits{std::bit_cast<std::uint64_t>(scanned.value)};
  if (quickBits == scannedBits && quick.error == scanned.error) {
    return {};
  }
  return "[" + printable(text) + "] d " + std::to_string(digitsAfterPoint) +
         ": convertReal gives bits " + std::to_string(quickBits) + " error " +
         std::to_string(static_cast<int>(quick.error)) + ", the scan gives bits " +
         std::to_string(scannedBits) + " error " + std::to_string(static_cast<int>(scanned.error));
}

// Reports the first few disagreements in full; counts them all.
struct Tally {
  void check(std::string_view text, int digitsAfterPoint) {
    ++compared;
    const std::string difference{disagreement(text, digitsAfterPoint)};
    if (!difference.empty() && ++mismatches <= 10) {
      ADD_FAILURE() << difference;
    }
  }
  long compared{0};   // texts converted both ways
  long mismatches{0}; // texts on which the two differ
};

struct Case {
  std::string text;     // the text
  int digitsAfterPoint; // d of the field
};

// text | d: plain texts, their edges (15/16 significant digits, powers of
// 22/23), and texts that only look plain
const std::vector<Case> cases{
    {"1.5", 4},
    {"-1000.0000", 4},
    {".5000", 4},
    {"900.0000", 4},
    {"12345", 4},
    {"-12345", 0},
    {"0", 4},
    {"-0", 4},
    {"-0.000", 4},
    {"+.5", 0},
    {"5.", 2},
    {"123456789012345", 4},
    {"123456789012345", 0},
    {"1234567890123456", 4},
    {"9007199254740993", 0},
    {"12345678901234.5", 4},
    {"1234567890.12345", 4},
    {"0.000000000123456789012345", 4},
    {"1.00000000000000", 4},
    {"1.000000000000000", 4},
    {"0.0000000000000000000001", 4},
    {"0.00000000000000000000001", 4},
    {"-0.0000000000000000000000009", 4},
    {"99999999999999.9", 4},
    {"12345", 22},
    {"12345", 23},
    {"12345", -22},
    {"12345", -23},
    {"999999999999999", -22},
    {"12345", INT_MIN},
    {"12345", INT_MAX},
    {"1.5", INT_MIN},
    {"..5", 4},
    {"1..5", 4},
    {"1.5E3", 4},
    {"1.5-3", 4},
    {"1.5+3", 4},
    {"1E5", 4},
    {"", 4},
    {"-", 4},
    {"+", 4},
    {".", 4},
    {"-.", 4},
    {"1 5", 4},
    {"1-", 4},
    {"--1", 4},
    {"***************", 4},
    {std::string(99, '0') + "1", 4},
    {std::string(100, '0') + "1", 4},
    {"0." + std::string(97, '0') + "1", 4},
};

TEST(ConvertRealPlain, TableGivesTheBitsOfTheScan) {
  for (const Case& c : cases) {
    EXPECT_EQ(disagreement(c.text, c.digitsAfterPoint), "");
  }
}

// A text of the plain shape, or just beyond it: a sign or none, up to 17
// digits with leading zeros now and then, a point anywhere or none.
std::string plainText(std::mt19937_64& random) {
  std::string text;
  switch (random() % 4) {
  case 0:
    text += '-';
    break;
  case 1:
    text += '+';
    break;
  default:
    break;
  }
  const auto zeros{static_cast<int>(random() % 8 < 2 ? random() % 6 : 0)};
  text.append(static_cast<std::size_t>(zeros), '0');
  const auto digits{static_cast<int>(1 + random() % 17)};
  for (int digit{0}; digit < digits; ++digit) {
    text += static_cast<char>('0' + random() % 10);
  }
  if (random() % 5 != 0) {
    const auto point{static_cast<std::size_t>(random() % (text.size() + 1))};
    text.insert(text.begin() + static_cast<std::ptrdiff_t>(point), '.');
  }
  return text;
}

TEST(ConvertRealPlain, RandomPlainTextsGiveTheBitsOfTheScan) {
  std::mt19937_64 random{20261216};
  Tally tally;
  for (long round{0}; round < 1000000; ++round) {
    const std::string text{plainText(random)};
    tally.check(text, static_cast<int>(random() % 51) - 25);
  }
  EXPECT_EQ(tally.mismatches, 0) << "of " << tally.compared << " texts";
}

// Fields as a record read back holds them and just beyond: up to 16
// digits, stray bytes anywhere; d is often the count after the point, as
// when the field was written with the same d, and often any other.
TEST(ConvertRealPlain, RandomFieldTextsGiveTheBitsOfTheScan) {
  std::mt19937_64 random{20270102};
  Tally tally;
  for (long round{0}; round < 4000000; ++round) {
    const std::string text{testing::fieldText(random, 16, true)};
    const std::size_t point{text.find('.')};
    const bool pointPlaced{point != std::string::npos && random() % 2 == 0};
    const int digitsAfterPoint{pointPlaced ? static_cast<int>(text.size() - point - 1)
                                           : static_cast<int>(random() % 51) - 25};
    tally.check(text, digitsAfterPoint);
  }
  EXPECT_EQ(tally.mismatches, 0) << "of " << tally.compared << " texts";
}

} // namespace
} // namespace niz
