# What `cmake --install` puts beside the parts: the package config for find_package, the
# parts' pkg-config files, the licence and the documentation. Included after every
# part is defined.
include(CMakePackageConfigHelpers)

# The parts in the order they were defined, with their needs: those named by NEEDS and any
# part a folder linked by hand, which must come earlier too.
get_property(parts GLOBAL PROPERTY KX_PARTS)
set(KX_CONFIG_PARTS "")
set(earlier "")
foreach(part IN LISTS parts)
  get_property(needs GLOBAL PROPERTY KX_PART_${part}_NEEDS)
  get_property(target GLOBAL PROPERTY KX_PART_${part}_TARGET)
  get_target_property(linked ${target} INTERFACE_LINK_LIBRARIES)
  foreach(library IN LISTS linked)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" library "${library}")
    string(REGEX REPLACE "^(kx_|Kelvorantix::)" "" other "${library}")
    if(NOT other STREQUAL library AND other IN_LIST parts AND NOT other IN_LIST needs)
      list(APPEND needs ${other})
    endif()
  endforeach()
  foreach(need IN LISTS needs)
    if(NOT need IN_LIST earlier)
      message(FATAL_ERROR "Part ${part} links ${need}, which must be defined before it")
    endif()
  endforeach()
  list(APPEND earlier ${part})
  set(KX_PART_${part}_ALL_NEEDS ${needs})
  # A shared part has linked its third-party libraries already.
  set(finds "")
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "SHARED_LIBRARY")
    get_property(finds GLOBAL PROPERTY KX_PART_${part}_FINDS)
  endif()
  string(APPEND KX_CONFIG_PARTS "set(_kx_needs_${part} \"${needs}\")\n"
                                "set(_kx_finds_${part} \"${finds}\")\n")
endforeach()
set(KX_CONFIG_PART_LIST "${parts}")

configure_package_config_file(
  ${PROJECT_SOURCE_DIR}/cmake/KelvorantixEffectsConfig.cmake.in
  ${PROJECT_BINARY_DIR}/KelvorantixEffectsConfig.cmake
  INSTALL_DESTINATION ${KX_CMAKE_INSTALL_DIR})
write_basic_package_version_file(
  ${PROJECT_BINARY_DIR}/KelvorantixEffectsConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/KelvorantixEffectsConfig.cmake
              ${PROJECT_BINARY_DIR}/KelvorantixEffectsConfigVersion.cmake
        DESTINATION ${KX_CMAKE_INSTALL_DIR})

# One pkg-config file a part, kelvorantix-NAME.pc, requiring the files of the parts it
# builds on. It finds the prefix from its own place, so an installed tree can move. A static
# part needs its third-party libraries wherever it is linked, a shared one only with --static.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(KX_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH up /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
  string(REGEX REPLACE "/$" "" up "${up}")
  set(KX_PC_PREFIX "\${pcfiledir}/${up}")
endif()
foreach(dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    set(KX_PC_${dir} "${CMAKE_INSTALL_${dir}}")
  else()
    set(KX_PC_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
# The pkg-config names of the packages a part FINDS.
set(kx_pc_name_PNG libpng)
set(kx_pc_name_ZLIB zlib)
set(kx_pc_name_SDL2 sdl2)
set(kx_pc_name_X11 x11)
set(kx_pc_name_chafa chafa)
set(kx_pc_name_libav "libavformat, libavcodec, libavutil")
set(kx_pc_name_libpulse libpulse)
foreach(part IN LISTS parts)
  get_property(target GLOBAL PROPERTY KX_PART_${part}_TARGET)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    continue()
  endif()
  set(KX_PC_PART ${part})
  set(KX_PC_REQUIRES "")
  set(KX_PC_REQUIRES_PRIVATE "")
  foreach(need IN LISTS KX_PART_${part}_ALL_NEEDS)
    list(APPEND KX_PC_REQUIRES kelvorantix-${need})
  endforeach()
  get_property(finds GLOBAL PROPERTY KX_PART_${part}_FINDS)
  foreach(package IN LISTS finds)
    if(NOT DEFINED kx_pc_name_${package})
      message(FATAL_ERROR "Part ${part} finds ${package}, whose pkg-config name is not known here")
    endif()
    if(type STREQUAL "STATIC_LIBRARY")
      list(APPEND KX_PC_REQUIRES ${kx_pc_name_${package}})
    else()
      list(APPEND KX_PC_REQUIRES_PRIVATE ${kx_pc_name_${package}})
    endif()
  endforeach()
  list(JOIN KX_PC_REQUIRES ", " KX_PC_REQUIRES)
  list(JOIN KX_PC_REQUIRES_PRIVATE ", " KX_PC_REQUIRES_PRIVATE)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/kelvorantix-part.pc.in
                 ${PROJECT_BINARY_DIR}/pkgconfig/kelvorantix-${part}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/kelvorantix-${part}.pc
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()

install(FILES LICENSE README.md packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
# The examples go with the docs; their CMakeLists.txt builds them against the installed package.
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
        FILES_MATCHING PATTERN "*.cpp" PATTERN "*.h" PATTERN "CMakeLists.txt")

# Bash completion, where bash-completion looks for a command's file: one file for both
# programs, under each name.
foreach(program kelvorantix-demo kelvorantix-fx)
  install(FILES packaging/kelvorantix.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
          RENAME ${program})
endforeach()
