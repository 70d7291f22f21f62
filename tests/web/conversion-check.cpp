// Prints a digest line for each of a million reals and decimal texts, so
// that the WebAssembly build's number conversions can be compared with the
// Linux build's: 17- and 16-digit texts, the digits the editing takes,
// and texts read back, among them texts next to and on the exact midpoint
// between two neighbouring doubles.
//
//   conversion-check [count] [first]       one line per value: index, digest
//   conversion-check -v index              that value's results in full
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "numbers/convert-real.h"
#include "numbers/decimal-form.h"
#include "platform/real-chars.h"

namespace {

using Wide = unsigned __int128;

std::uint64_t splitMix(std::uint64_t& state) {
  std::uint64_t z{state += 0x9E3779B97F4A7C15u};
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

// Everything that one value gives, as text.
struct Results {
  std::string text;

  void add(std::string_view part) {
    text.append(part);
    text.push_back('|');
  }
  void addBits(double value) {
    std::array<char, 24> hex{};
    std::snprintf(hex.data(), hex.size(), "%016llx",
                  static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));
    add(hex.data());
  }
  std::uint64_t digest() const {
    std::uint64_t hash{0xCBF29CE484222325u};
    for (const char c : text) {
      hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3u;
    }
    return hash;
  }
};

// subtle: by 32-bit pieces; the wasm32 run-time library's 128-bit division
// needs a stack guard that the C library does not provide.
std::string decimalText(Wide value) {
  std::array<std::uint32_t, 4> pieces{}; // most significant first
  for (std::size_t i{0}; i < pieces.size(); ++i) {
    pieces[i] = static_cast<std::uint32_t>(value >> (96 - 32 * i));
  }
  std::string digits{};
  bool more{true};
  while (more) {
    std::uint64_t rest{0};
    more = false;
    for (std::uint32_t& piece : pieces) {
      const std::uint64_t current{(rest << 32) | piece};
      piece = static_cast<std::uint32_t>(current / 10);
      rest = current % 10;
      more = more || piece != 0;
    }
    digits.insert(digits.begin(), static_cast<char>('0' + rest));
  }
  return digits;
}

// Reads `text` back both ways: the C++ or C library, and the layer's input
// conversion.
void readBack(Results& results, const std::string& text) {
  double value{-1.0};
  const auto [end,
              error]{niz::platform::realFromChars(text.data(), text.data() + text.size(), value)};
  results.add(std::to_string(end - text.data()) + "," + std::to_string(static_cast<int>(error)));
  results.addBits(value);
  const niz::RealConversion converted{niz::convertReal(text, 0)};
  results.add(std::to_string(static_cast<int>(converted.error)));
  results.addBits(converted.value);
}

void writeOut(Results& results, double value) {
  std::array<char, 64> text{};
  // Seventeen significant digits read back as the value itself.
  const auto exact{niz::platform::realToChars(text.data(), text.data() + text.size(), value,
                                              std::chars_format::scientific, 16)};
  const std::string exactText(text.data(), exact.ptr);
  results.add(exactText);
  const auto scientific{niz::platform::realToChars(text.data(), text.data() + text.size(), value,
                                                   std::chars_format::scientific, 15)};
  results.add({text.data(), scientific.ptr});
  if (std::isfinite(value)) {
    const niz::DecimalForm form{niz::decimalForm(value)};
    const niz::DecimalForm library{niz::decimalFormByLibrary(value)};
    for (const niz::DecimalForm& each : {form, library}) {
      results.add(std::string(each.digits.data(), static_cast<std::size_t>(each.count)) + "e" +
                  std::to_string(each.decpt) + (each.negative ? "-" : "+"));
    }
    readBack(results, exactText);
  }
}

// A magnitude from 2^-60 to 2^60.
double magnitudeNearOne(std::uint64_t& state) {
  const double unitValue{static_cast<double>(splitMix(state) >> 11) * 0x1p-53};
  const int power{static_cast<int>(splitMix(state) % 120) - 60};
  return std::ldexp(1.0 + unitValue, power);
}

// Texts on, just below and just above the exact midpoint between `value`
// (positive, 2^-60 to 2^60) and the next double up.
void midpoints(Results& results, double value) {
  int exponent{};
  const double fraction{std::frexp(value, &exponent)};
  // value = m x 2^e with m a 53-bit integer; the midpoint is (2m+1) x 2^(e-1).
  const auto m{static_cast<Wide>(std::ldexp(fraction, 53))};
  const int shift{exponent - 53 - 1};
  const Wide odd{2 * m + 1};
  std::string exact{};
  std::string below{};
  std::string above{};
  if (shift >= 0) {
    const Wide whole{odd << shift};
    exact = decimalText(whole);
    below = decimalText(whole - 1) + ".9999999";
    above = exact + ".0000001";
  } else {
    const int places{-shift};
    const Wide unit{static_cast<Wide>(1) << places};
    std::string fractionDigits{};
    Wide rest{odd & (unit - 1)};
    for (int i{0}; i < places; ++i) {
      rest *= 10;
      fractionDigits.push_back(static_cast<char>('0' + static_cast<int>(rest >> places)));
      rest &= unit - 1;
    }
    exact = decimalText(odd >> places) + "." + fractionDigits;
    // The exact text ends in 5: a 4 and nines stays below it.
    below = exact.substr(0, exact.size() - 1) + "49999999";
    above = exact + "0000001";
  }
  for (const std::string& text : {exact, below, above}) {
    results.add(text);
    readBack(results, text);
  }
}

// One double written out and read back, of four kinds in turn, and the
// three texts at the midpoint above another.
Results resultsOf(std::uint64_t index) {
  std::uint64_t state{index * 0x2545F4914F6CDD1Du + 12345};
  Results results{};
  switch (index % 4) {
  case 0: {
    // Any finite bit pattern: every magnitude, subnormals. An infinity or a
    // NaN never reaches a conversion (an overflow is reported first), and
    // the libraries name a signalling NaN differently.
    double any{std::bit_cast<double>(splitMix(state))};
    while (!std::isfinite(any)) {
      any = std::bit_cast<double>(splitMix(state));
    }
    writeOut(results, any);
    break;
  }
  case 1: {
    // A value with few digits, as typed answers and listings have.
    const auto cents{static_cast<std::int64_t>(splitMix(state) % 2000000001) - 1000000000};
    writeOut(results, static_cast<double>(cents) / 10000.0);
    break;
  }
  case 2:
    // Every power of two in turn, subnormal to largest: there the doubles
    // below are closer than those above, which shortest texts must heed.
    writeOut(results, std::ldexp(1.0, static_cast<int>((index / 4) % 2098) - 1074));
    break;
  default:
    writeOut(results, magnitudeNearOne(state));
    break;
  }
  midpoints(results, magnitudeNearOne(state));
  return results;
}

} // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view{argv[1]} == "-v") {
    std::puts(resultsOf(std::strtoull(argv[2], nullptr, 10)).text.c_str());
    return 0;
  }
  const std::uint64_t count{argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000};
  const std::uint64_t first{argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 0};
  for (std::uint64_t index{first}; index < first + count; ++index) {
    std::printf("%llu %016llx\n", static_cast<unsigned long long>(index),
                static_cast<unsigned long long>(resultsOf(index).digest()));
  }
  return 0;
}
