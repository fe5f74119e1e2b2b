# Read by cpack before it makes each package. A Debian package's run-time dependencies come
# from dpkg-shlibdeps, and cpack needs `file` to find the programs it holds; without either
# it would make a package that declares no dependencies, so it stops and says what to install.
if(CPACK_GENERATOR STREQUAL "DEB")
  foreach(tool IN ITEMS file dpkg-shlibdeps)
    find_program(kx_found_${tool} ${tool} NO_CACHE)
    if(NOT kx_found_${tool})
      message(FATAL_ERROR "cpack -G DEB needs '${tool}' to declare the package's dependencies: "
                          "install Debian's file and dpkg-dev packages")
    endif()
  endforeach()
endif()
