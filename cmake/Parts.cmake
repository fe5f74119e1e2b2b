# The library's parts. Each folder is one part: a library `kx_NAME` (used in the tree as
# `Kelvorantix::NAME` too), installed as libkelvorantix-NAME with its public headers under
# include/kelvorantix/NAME/, exported to other projects as `Kelvorantix::NAME` and described
# to pkg-config by kelvorantix-NAME.pc. The libraries are static unless BUILD_SHARED_LIBS is
# on; static ones are position-independent, so that a project can link them into a shared
# object (a plugin, a module for another language) as well as into a program.
#
#   kx_part(NAME HEADERS file... [NEEDS part...] [FINDS package...] [SOURCES file...]
#           [OMIT file...])
#
# HEADERS its public headers: the installed surface, listed one by one so that a header made
#         for the part's own use stays out of the install until it is named here. A public
#         header may include only public headers.
# NEEDS   the parts it builds on; they are linked publicly and must be defined before it.
# FINDS   the third-party packages the part links; the installed package finds them before
#         it offers a static part (`chafa`, `libpulse` and `libav`, FFmpeg's libraries, are
#         found through pkg-config).
# SOURCES sources beyond the folder's own .cpp files.
# OMIT    the folder's own .cpp files that this build leaves out (SOURCES stand in for them).
#
# Public headers include each other by paths relative to themselves ("../console/console.h",
# "cost_model.h"), so that installed they need nothing but the include/ folder on the path.
# The short header include/kelvorantix/NAME.h, when there is one, is installed with the part.

set(KX_CMAKE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/KelvorantixEffects)
# A shared part exports the symbols of the namespace kx and nothing else (cmake/exports.map).
set(KX_EXPORTS_MAP ${CMAKE_CURRENT_LIST_DIR}/exports.map)

function(kx_part name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "NEEDS;FINDS;HEADERS;SOURCES;OMIT")
  if(NOT arg_HEADERS)
    message(FATAL_ERROR "Part ${name} lists no public HEADERS")
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(arg_OMIT)
    list(TRANSFORM arg_OMIT PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    list(REMOVE_ITEM sources ${arg_OMIT})
  endif()
  add_library(kx_${name} ${sources} ${arg_SOURCES})
  add_library(Kelvorantix::${name} ALIAS kx_${name})
  set_target_properties(kx_${name} PROPERTIES EXPORT_NAME ${name}
                                              OUTPUT_NAME kelvorantix-${name}
                                              POSITION_INDEPENDENT_CODE ON)
  # Position-independent code would let every public function be replaced at load time, and
  # the compiler would then inline none of them within the library: the console's busy
  # waits ran about 40% slower. Nothing replaces the library's functions.
  target_compile_options(kx_${name} PRIVATE -fno-semantic-interposition)
  kx_shared_part(kx_${name})
  get_property(defined GLOBAL PROPERTY KX_PARTS)
  foreach(need IN LISTS arg_NEEDS)
    if(NOT need IN_LIST defined)
      message(FATAL_ERROR "Part ${name} needs ${need}, which must be defined before it")
    endif()
    target_link_libraries(kx_${name} PUBLIC kx_${need})
  endforeach()
  # The programs and their modules take from a part that needs third-party libraries, itself
  # or through the parts it builds on, only the files they call, so that a run loads only the
  # libraries it uses: such a part keeps each file an archive member of its own in a unity
  # build too.
  set(heavy OFF)
  if(arg_FINDS)
    set(heavy ON)
  endif()
  foreach(need IN LISTS arg_NEEDS)
    get_property(need_heavy GLOBAL PROPERTY KX_PART_${need}_HEAVY)
    if(need_heavy)
      set(heavy ON)
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY KX_PART_${name}_HEAVY ${heavy})
  if(heavy)
    set_target_properties(kx_${name} PROPERTIES UNITY_BUILD OFF)
  endif()

  list(TRANSFORM arg_HEADERS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  set(short ${PROJECT_SOURCE_DIR}/include/kelvorantix/${name}.h)
  set_property(GLOBAL APPEND PROPERTY KX_PUBLIC_HEADERS ${arg_HEADERS})
  kx_check_public_includes(${arg_HEADERS})
  if(EXISTS ${short})
    kx_check_public_includes(${short} BASE ${PROJECT_SOURCE_DIR})
  endif()
  kx_export_part(${name} kx_${name} NEEDS ${arg_NEEDS} FINDS ${arg_FINDS})

  if(NOT KX_INSTALL)
    return()
  endif()
  install(FILES ${arg_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kelvorantix/${name})
  if(EXISTS ${short})
    install(FILES ${short} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kelvorantix)
  endif()
endfunction()

# A shared library carries the project's major version in its SONAME, and the map keeps
# every symbol outside the namespace kx local: the standard library's template instances
# and whatever the part takes from third-party libraries stay the part's own.
function(kx_shared_part target)
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "SHARED_LIBRARY")
    return()
  endif()
  set_target_properties(${target} PROPERTIES VERSION ${PROJECT_VERSION}
                                             SOVERSION ${PROJECT_VERSION_MAJOR}
                                             LINK_DEPENDS ${KX_EXPORTS_MAP})
  target_link_options(${target} PRIVATE "LINKER:--version-script=${KX_EXPORTS_MAP}")
  # The sanitizers' run-time library is found only when the program is loaded.
  if(NOT KX_SANITIZE AND NOT KX_FUZZ)
    target_link_options(${target} PRIVATE "LINKER:--no-undefined")
  endif()
endfunction()

# Fails the configuration when a public header includes one of the project's headers that
# is not public: installed, it would not compile. The includes are relative to each header,
# or to BASE (the short headers, which sit beside the parts' folders once installed).
function(kx_check_public_includes)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "BASE" "")
  get_property(public GLOBAL PROPERTY KX_PUBLIC_HEADERS)
  foreach(header IN LISTS arg_UNPARSED_ARGUMENTS)
    file(STRINGS ${header} lines REGEX "^#include \"")
    get_filename_component(dir ${header} DIRECTORY)
    if(arg_BASE)
      set(dir ${arg_BASE})
    endif()
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
      get_filename_component(included ${included} ABSOLUTE BASE_DIR ${dir})
      if(NOT included IN_LIST public)
        file(RELATIVE_PATH shown ${PROJECT_SOURCE_DIR} ${header})
        file(RELATIVE_PATH missing ${PROJECT_SOURCE_DIR} ${included})
        message(FATAL_ERROR "The public header ${shown} includes ${missing}, which is not "
                            "public (a part's HEADERS)")
      endif()
    endforeach()
  endforeach()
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

# The programs and their modules link the parts that need third-party libraries (a part that
# FINDS a package, or builds on one that does) statically, whatever the build: shared, such a
# part would bring every library it names into every run, the very thing the modules keep out.
# kx_program_NAME is what they link: the part itself where it is static or needs no
# third-party library, else a static copy of it built from the same sources. Called once every
# part is defined.
function(kx_program_parts)
  get_property(parts GLOBAL PROPERTY KX_PARTS)
  set(copied "")
  foreach(part IN LISTS parts)
    get_property(target GLOBAL PROPERTY KX_PART_${part}_TARGET)
    get_property(needs GLOBAL PROPERTY KX_PART_${part}_NEEDS)
    get_property(finds GLOBAL PROPERTY KX_PART_${part}_FINDS)
    get_target_property(type ${target} TYPE)
    set(heavy OFF)
    if(finds)
      set(heavy ON)
    endif()
    foreach(need IN LISTS needs)
      if(need IN_LIST copied)
        set(heavy ON)
      endif()
    endforeach()
    if(NOT type STREQUAL "SHARED_LIBRARY" OR NOT heavy)
      add_library(kx_program_${part} ALIAS ${target})
      continue()
    endif()
    list(APPEND copied ${part})
    get_target_property(source_dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    list(TRANSFORM sources PREPEND ${source_dir}/ REGEX "^[^/]")
    add_library(kx_program_${part} STATIC ${sources})
    set_target_properties(kx_program_${part} PROPERTIES POSITION_INDEPENDENT_CODE ON
                                                        UNITY_BUILD OFF)
    foreach(property COMPILE_OPTIONS COMPILE_DEFINITIONS INCLUDE_DIRECTORIES)
      get_target_property(value ${target} ${property})
      if(value)
        set_property(TARGET kx_program_${part} PROPERTY ${property} ${value})
      endif()
    endforeach()
    get_target_property(public ${target} INTERFACE_LINK_LIBRARIES)
    get_target_property(all ${target} LINK_LIBRARIES)
    foreach(scope PUBLIC PRIVATE)
      set(libraries "")
      foreach(library IN LISTS all)
        set(in_scope PRIVATE)
        if(library IN_LIST public)
          set(in_scope PUBLIC)
        endif()
        if(in_scope STREQUAL scope)
          string(REGEX REPLACE "^kx_" "" other "${library}")
          if(other IN_LIST parts)
            set(library kx_program_${other})
          endif()
          list(APPEND libraries ${library})
        endif()
      endforeach()
      target_link_libraries(kx_program_${part} ${scope} ${libraries})
    endforeach()
  endforeach()
endfunction()
