# What `cmake --install` gives: the two shared libraries with their soname links, the public headers, a
# pkg-config file and a CMake package with the imported target VUVIDE::VUVIDE.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ZEL_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/VUVIDE)

install(TARGETS VUVIDE VUVIDEtls EXPORT VUVIDETargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES include/zel_api.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY include/zel DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.h")

install(EXPORT VUVIDETargets NAMESPACE VUVIDE:: DESTINATION ${ZEL_CMAKE_PACKAGE_DIR})
configure_package_config_file(cmake/VUVIDEConfig.cmake.in ${CMAKE_BINARY_DIR}/VUVIDEConfig.cmake
    INSTALL_DESTINATION ${ZEL_CMAKE_PACKAGE_DIR})
# A client built against 4.x runs on every later 4.x: the soname changes with the major number only.
write_basic_package_version_file(${CMAKE_BINARY_DIR}/VUVIDEConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/VUVIDEConfig.cmake ${CMAKE_BINARY_DIR}/VUVIDEConfigVersion.cmake
    DESTINATION ${ZEL_CMAKE_PACKAGE_DIR})

# The paths in the pkg-config file are relative to its own place, so that the installed tree can move.
file(RELATIVE_PATH ZEL_PC_TO_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" ZEL_PC_TO_PREFIX "${ZEL_PC_TO_PREFIX}")
configure_file(cmake/VUVIDE.pc.in ${CMAKE_BINARY_DIR}/VUVIDE.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/VUVIDE.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
