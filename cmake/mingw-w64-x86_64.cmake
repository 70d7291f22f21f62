# Cross-builds niz.exe for 64-bit Windows with mingw-w64 on Linux:
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake
# The programs and tests it builds run here under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(NIZ_MINGW_PREFIX x86_64-w64-mingw32)
# The posix-thread compilers: their C++ runtime has std::thread and friends.
set(CMAKE_C_COMPILER ${NIZ_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${NIZ_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${NIZ_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${NIZ_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained program: no runtime DLLs to ship beside it. The link
# time stays out of its header, so that every build gives the same bytes.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")

find_program(NIZ_WINE NAMES wine wine64)
if(NIZ_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${NIZ_WINE})
endif()
