# The library's parts. Each folder is one part: a static library `kx_NAME` (used in the tree
# as `Kelvorantix::NAME` too), installed as libkelvorantix-NAME.a with its headers under
# include/kelvorantix/NAME/, and exported to other projects as `Kelvorantix::NAME`. The
# libraries are position-independent, so that a project can link them into a shared object
# (a plugin, a module for another language) as well as into a program.
#
#   kx_part(NAME [NEEDS part...] [FINDS package...] [HEADERS file...] [INTERNAL file...]
#           [SOURCES file...] [OMIT file...])
#
# NEEDS   the parts it builds on; they are linked publicly and must be defined before it.
# FINDS   the third-party packages named by its link interface; the installed package finds
#         them before it offers the part (`chafa` is found through pkg-config).
# HEADERS its public headers, when not every header of the folder is public.
# INTERNAL headers of the folder that are not public (no public header may include them).
# SOURCES sources beyond the folder's own .cpp files.
# OMIT    the folder's own .cpp files that this build leaves out (SOURCES stand in for them).
#
# Public headers include each other by paths relative to themselves ("../console/console.h",
# "cost_model.h"), so that installed they need nothing but the include/ folder on the path.
# The short header include/kelvorantix/NAME.h, when there is one, is installed with the part.

set(KX_CMAKE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/KelvorantixEffects)

function(kx_part name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "NEEDS;FINDS;HEADERS;INTERNAL;SOURCES;OMIT")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(arg_OMIT)
    list(TRANSFORM arg_OMIT PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    list(REMOVE_ITEM sources ${arg_OMIT})
  endif()
  add_library(kx_${name} STATIC ${sources} ${arg_SOURCES})
  add_library(Kelvorantix::${name} ALIAS kx_${name})
  set_target_properties(kx_${name} PROPERTIES EXPORT_NAME ${name}
                                              OUTPUT_NAME kelvorantix-${name}
                                              POSITION_INDEPENDENT_CODE ON)
  # Position-independent code would let every public function be replaced at load time, and
  # the compiler would then inline none of them within the library: the console's busy
  # waits ran about 40% slower. Nothing replaces the library's functions.
  target_compile_options(kx_${name} PRIVATE -fno-semantic-interposition)
  get_property(defined GLOBAL PROPERTY KX_PARTS)
  foreach(need IN LISTS arg_NEEDS)
    if(NOT need IN_LIST defined)
      message(FATAL_ERROR "Part ${name} needs ${need}, which must be defined before it")
    endif()
    target_link_libraries(kx_${name} PUBLIC kx_${need})
  endforeach()
  kx_export_part(${name} kx_${name} NEEDS ${arg_NEEDS} FINDS ${arg_FINDS})

  if(NOT KX_INSTALL)
    return()
  endif()
  if(NOT arg_HEADERS)
    file(GLOB arg_HEADERS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  list(TRANSFORM arg_INTERNAL PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  list(REMOVE_ITEM arg_HEADERS ${arg_INTERNAL})
  install(FILES ${arg_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kelvorantix/${name})
  if(EXISTS ${PROJECT_SOURCE_DIR}/include/kelvorantix/${name}.h)
    install(FILES ${PROJECT_SOURCE_DIR}/include/kelvorantix/${name}.h
            DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kelvorantix)
  endif()
endfunction()

# Installs `target` as the exported part NAME and records what the installed package must
# load before it. Used by kx_part and for the program.
function(kx_export_part name target)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "NEEDS;FINDS")
  set_property(GLOBAL APPEND PROPERTY KX_PARTS ${name})
  set_property(GLOBAL PROPERTY KX_PART_${name}_NEEDS ${arg_NEEDS})
  set_property(GLOBAL PROPERTY KX_PART_${name}_FINDS ${arg_FINDS})
  set_property(GLOBAL PROPERTY KX_PART_${name}_TARGET ${target})
  if(NOT KX_INSTALL)
    return()
  endif()
  install(TARGETS ${target} EXPORT KelvorantixEffects-${name}
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
          RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(EXPORT KelvorantixEffects-${name} NAMESPACE Kelvorantix::
          DESTINATION ${KX_CMAKE_INSTALL_DIR} FILE KelvorantixEffects-${name}-targets.cmake)
endfunction()
