# The part shared by the Linux cross toolchains (linux-<arch>.cmake): Debian's
# cross g++ for NIZ_CROSS_TRIPLET, the target's programs run under
# qemu-user. Each file sets NIZ_CROSS_TRIPLET and NIZ_QEMU, then includes this:
#   cmake -S . -B build-cross-s390x --toolchain cmake/linux-s390x.cmake
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${NIZ_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${NIZ_CROSS_TRIPLET}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${NIZ_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Statically linked, a test program needs none of the target's libraries at
# run time. subtle: qemu is named, never left to binfmt_misc, which a fresh
# root (a CI container) may not have registered.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# A target this machine runs itself (NIZ_CROSS_RUNS_HERE, i686 on x86-64)
# needs no emulator.
if(NOT NIZ_CROSS_RUNS_HERE)
  find_program(NIZ_QEMU_PROGRAM ${NIZ_QEMU})
  if(NIZ_QEMU_PROGRAM)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${NIZ_QEMU_PROGRAM})
  endif()
endif()
