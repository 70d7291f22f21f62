# Cross-builds niz and its tests for aarch64 Linux with Debian's g++-aarch64-linux-gnu;
# the tests run under qemu-aarch64-static (see linux-cross.cmake).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(NIZ_CROSS_TRIPLET aarch64-linux-gnu)
set(NIZ_QEMU qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
