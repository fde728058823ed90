# What the cross builds share: a Debian cross compiler, and the target's OpenSSL, libxcrypt and
# GoogleTest unpacked from Debian's packages under build/sysroot/<processor> (`./run portable` fills
# it). The including file sets CMAKE_SYSTEM_PROCESSOR, ZEL_CROSS_PREFIX (the compiler's prefix),
# ZEL_CROSS_MULTIARCH (Debian's library folder) and CMAKE_CROSSCOMPILING_EMULATOR.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${ZEL_CROSS_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${ZEL_CROSS_PREFIX}-g++)

get_filename_component(ZEL_SYSROOT "${CMAKE_CURRENT_LIST_DIR}/../build/sysroot/${CMAKE_SYSTEM_PROCESSOR}" ABSOLUTE)

# The compiler keeps its own C library; the unpacked packages are searched beside it.
set(CMAKE_FIND_ROOT_PATH ${ZEL_SYSROOT} /usr/${ZEL_CROSS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_LIBRARY_ARCHITECTURE ${ZEL_CROSS_MULTIARCH})

# OpenSSL's configuration header lives in the multiarch include folder, which the cross compiler does
# not search by itself.
set(_zel_includes "-isystem ${ZEL_SYSROOT}/usr/include -isystem ${ZEL_SYSROOT}/usr/include/${ZEL_CROSS_MULTIARCH}")
set(CMAKE_C_FLAGS_INIT "${_zel_includes}")
set(CMAKE_CXX_FLAGS_INIT "${_zel_includes}")
set(_zel_libdirs "${ZEL_SYSROOT}/usr/lib/${ZEL_CROSS_MULTIARCH}:${ZEL_SYSROOT}/lib/${ZEL_CROSS_MULTIARCH}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath,${_zel_libdirs} -Wl,-rpath-link,${_zel_libdirs}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-Wl,-rpath,${_zel_libdirs} -Wl,-rpath-link,${_zel_libdirs}")
