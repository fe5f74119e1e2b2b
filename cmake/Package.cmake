# `cpack -G DEB` in the build folder makes one Debian package with everything installed:
# the two programs and their manual pages, the libraries, headers, CMake and pkg-config
# files, and the documentation. Its run-time dependencies come from dpkg-shlibdeps
# (dpkg-dev).
set(CPACK_PACKAGE_NAME kelvorantix-effects)
set(CPACK_PACKAGE_VENDOR "the Kelvorantix Effects developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "text-screen effect routines on an emulated PC console, their demonstration and player")
set(CPACK_PACKAGE_DESCRIPTION
    "Kelvorantix Effects is a C++20 library of 23 text-screen effect routines running on an
emulated DOS-era PC console. The package holds two programs with their manual pages:
kelvorantix-demo, a self-running demonstration shown in a window, a terminal or headless,
and kelvorantix-fx, which plays one of the effects on your own text. With them come the
static libraries (the console, the routines, pictures, sound, the terminal and window views
and the demonstration's scenes), their headers and their CMake and pkg-config files, the
documentation and the example programs.")
set(CPACK_PACKAGE_CONTACT "the Kelvorantix Effects developers <developers@kelvorantix.invalid>")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The console reads its fonts from console-data's files at run time, unless they are built in;
# dpkg-shlibdeps adds the libraries' packages to it.
if(NOT KX_BUILTIN_FONTS)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "console-data")
endif()
# What a program built on the installed parts beyond the routines needs in order to link.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS
    "cmake, pkg-config, libpng-dev, zlib1g-dev, libsdl2-dev, libchafa-dev")

set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackageCheck.cmake)

include(CPack)
