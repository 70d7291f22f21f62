# Cross-builds niz and its tests for armhf Linux with Debian's g++-arm-linux-gnueabihf;
# the tests run under qemu-arm-static (see linux-cross.cmake).
set(CMAKE_SYSTEM_PROCESSOR armhf)
set(NIZ_CROSS_TRIPLET arm-linux-gnueabihf)
set(NIZ_QEMU qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
