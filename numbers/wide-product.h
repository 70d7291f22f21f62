// The 128-bit product of two 64-bit integers, which the exact decimal form
// is built on: by the compiler's 128-bit integer where the target has one,
// else (32-bit targets) from the products of 32-bit halves. Both give the
// same halves; this is the one place that chooses.
#pragma once

#include <compare>
#include <cstdint>

namespace niz {

// An unsigned 128-bit integer: high x 2^64 + low. Ordered as the number.
struct WideProduct {
  std::uint64_t high; // the upper 64 bits
  std::uint64_t low;  // the lower 64 bits
  friend constexpr auto operator<=>(const WideProduct&, const WideProduct&) = default;
};

// a x b from the four products of their 32-bit halves, long multiplication
// in base 2^32.
constexpr WideProduct wideProductByHalves(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t lowHalf{0xFFFF'FFFFU};
  const std::uint64_t lowLow{(a & lowHalf) * (b & lowHalf)};
  const std::uint64_t highLow{(a >> 32) * (b & lowHalf)};
  const std::uint64_t lowHigh{(a & lowHalf) * (b >> 32)};
  const std::uint64_t highHigh{(a >> 32) * (b >> 32)};
  // At most 2 x (2^32 - 1) + (2^32 - 1)^2 = 2^64 - 1: it cannot overflow.
  const std::uint64_t middle{(lowLow >> 32) + (highLow & lowHalf) + lowHigh};
  return {highHigh + (highLow >> 32) + (middle >> 32), (middle << 32) | (lowLow & lowHalf)};
}

#if defined(__SIZEOF_INT128__)
constexpr WideProduct wideProduct(std::uint64_t a, std::uint64_t b) {
  __extension__ typedef unsigned __int128 Wide;
  const Wide product{Wide{a} * b};
  return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
}
#else
constexpr WideProduct wideProduct(std::uint64_t a, std::uint64_t b) {
  return wideProductByHalves(a, b);
}
#endif

} // namespace niz
