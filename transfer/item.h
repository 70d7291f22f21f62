// The items that a statement transfers, and their makers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

namespace niz {

enum class ItemType : std::uint8_t { Character, Integer, Real };

// One value to transfer: a location (read, or a real written by reference)
// or the value itself (an integer written by value, a character constant).
struct Item {
  ItemType type;        // the data type
  std::int16_t length;  // characters of a Character item
  std::int32_t integer; // an Integer written by value
  const void* source;   // where a written Real or Character value lies
  void* target;         // where a read value is stored
};

// Output items.
inline Item item(std::int32_t value) { return {ItemType::Integer, 0, value, nullptr, nullptr}; }
inline Item item(const double& value) { return {ItemType::Real, 0, 0, &value, nullptr}; }
inline Item item(std::string_view text) {
  return {ItemType::Character, static_cast<std::int16_t>(text.size()), 0, text.data(), nullptr};
}
template <std::size_t N> Item item(const std::array<char, N>& text) {
  return {ItemType::Character, static_cast<std::int16_t>(N), 0, text.data(), nullptr};
}

// Input items.
inline Item into(std::int32_t& variable) { return {ItemType::Integer, 0, 0, nullptr, &variable}; }
inline Item into(double& variable) { return {ItemType::Real, 0, 0, nullptr, &variable}; }
template <std::size_t N> Item into(std::array<char, N>& variable) {
  return {ItemType::Character, static_cast<std::int16_t>(N), 0, nullptr, variable.data()};
}

// The type of the items that values of type `Value` make.
template <typename Value>
inline constexpr ItemType itemTypeOf{std::is_same_v<Value, std::int32_t> ? ItemType::Integer
                                     : std::is_same_v<Value, double>     ? ItemType::Real
                                                                         : ItemType::Character};

// The characters of a Character item, whichever direction it goes.
inline std::string_view charactersOf(const Item& value) {
  const void* where{value.source != nullptr ? value.source : value.target};
  return {static_cast<const char*>(where), static_cast<std::size_t>(value.length)};
}

using ItemBatch = std::span<const Item>;

enum class ItemBatchEnd : std::uint8_t {
  EndOfStatement,  // the statement ends with this batch
  MoreItemsFollow, // the statement stays open for continueRead
};

} // namespace niz
