# Builds niz.wasm, the program as a WebAssembly module for the web page
# (web/build-page.sh), with clang and the WASI C and C++ libraries:
#   cmake -S . -B build-wasm --toolchain cmake/wasm32-wasi.cmake
# The module runs only under the page's loader, which answers its imports.
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
# No platform file of CMake's own for WASI: ours says what it needs.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})

set(NIZ_WASM_TARGET wasm32-wasi)
find_program(NIZ_WASM_CC NAMES clang-14 clang REQUIRED)
find_program(NIZ_WASM_CXX NAMES clang++-14 clang++ REQUIRED)
set(CMAKE_C_COMPILER ${NIZ_WASM_CC})
set(CMAKE_CXX_COMPILER ${NIZ_WASM_CXX})
set(CMAKE_C_COMPILER_TARGET ${NIZ_WASM_TARGET})
set(CMAKE_CXX_COMPILER_TARGET ${NIZ_WASM_TARGET})

# The C++ ABI library built for wasm32 has no exception support.
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions")
set(CMAKE_EXECUTABLE_SUFFIX .wasm)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Neither the tests nor the benchmarks run in the page.
set(BUILD_TESTING OFF CACHE BOOL "")
set(NIZ_BENCH OFF CACHE BOOL "")
