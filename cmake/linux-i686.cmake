# Cross-builds niz and its tests for i686 Linux with Debian's g++-i686-linux-gnu;
# the tests run natively where the kernel runs 32-bit x86 programs, else
# under qemu-i386-static (see linux-cross.cmake).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(NIZ_CROSS_TRIPLET i686-linux-gnu)
set(NIZ_QEMU qemu-i386-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
