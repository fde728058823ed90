# 32-bit little-endian: i386. The binaries run natively, started through the cross C library's loader,
# since the host need not have a 32-bit C library of its own.
set(CMAKE_SYSTEM_PROCESSOR i386)
set(ZEL_CROSS_PREFIX i686-linux-gnu)
set(ZEL_CROSS_MULTIARCH i386-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/${ZEL_CROSS_PREFIX}/lib/ld-linux.so.2 --library-path /usr/${ZEL_CROSS_PREFIX}/lib)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-cross.cmake)
