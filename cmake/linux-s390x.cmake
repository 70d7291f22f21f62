# Cross-builds niz and its tests for s390x Linux with Debian's g++-s390x-linux-gnu;
# the tests run under qemu-s390x-static (see linux-cross.cmake).
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(NIZ_CROSS_TRIPLET s390x-linux-gnu)
set(NIZ_QEMU qemu-s390x-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
