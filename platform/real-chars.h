// Text to double and back, correctly rounded, on every C++ library the
// program is built with: std::from_chars and std::to_chars where the C++
// library has them, the C library's conversions where it does not.
#pragma once

#include <charconv>
#include <system_error>

namespace niz::platform {

#if (defined(_LIBCPP_VERSION) && defined(__wasi__)) || (defined(__GLIBCXX__) && defined(__i386__))
// The WebAssembly build's C++ library has no from_chars(double), and its
// to_chars brings tables that nearly double the module. libstdc++'s
// from_chars for 32-bit x86 is built for the x87 unit, which rounds twice:
// "55621476215686e21" comes out one double above the nearest. There the
// C library's exact conversions serve (real-chars-wasi.cpp).

// As std::from_chars in the general form.
std::from_chars_result realFromChars(const char* first, const char* last, double& value);
// As std::to_chars with a format and a precision.
std::to_chars_result realToChars(char* first, char* last, double value, std::chars_format format,
                                 int precision);
#else
inline std::from_chars_result realFromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}

inline std::to_chars_result realToChars(char* first, char* last, double value,
                                        std::chars_format format, int precision) {
  return std::to_chars(first, last, value, format, precision);
}
#endif

} // namespace niz::platform
