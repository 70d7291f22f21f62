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

# The linker reads a library's symbol index, which only LLVM's archiver and
# index tool write for wasm objects: binutils' ar, which CMake takes when it
# finds no other, leaves an archive that wasm-ld refuses.
foreach(tool ar ranlib)
  string(TOUPPER ${tool} name)
  find_program(NIZ_WASM_${name} NAMES llvm-${tool}-14 llvm-${tool})
  if(NOT NIZ_WASM_${name})
    message(FATAL_ERROR "The WebAssembly build needs llvm-${tool}-14 (Debian package llvm-14): "
                        "found neither llvm-${tool}-14 nor llvm-${tool}")
  endif()
  set(CMAKE_${name} ${NIZ_WASM_${name}} CACHE FILEPATH "LLVM's ${tool}, which indexes wasm objects" FORCE)
endforeach()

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
