# 64-bit big-endian: s390x, run under qemu-user with the cross compiler's C library.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(ZEL_CROSS_PREFIX s390x-linux-gnu)
set(ZEL_CROSS_MULTIARCH s390x-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-s390x -L /usr/${ZEL_CROSS_PREFIX})
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-cross.cmake)
