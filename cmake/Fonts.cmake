# The built-in fonts come from the console font package; a generator turns them into C++
# arrays at build time, so the repository holds no font data. docs/fonts.md tells which
# glyphs come from where; the generated file carries the fonts' own licence (see LICENSE).
set(KX_CONSOLEFONTS_DIR "/usr/share/consolefonts" CACHE PATH "Where the console font package keeps its fonts")

set(KX_FONT_NAMES cp865-8x8 cp850-8x8 cp865-8x14 cp850-8x14)
foreach(name IN LISTS KX_FONT_NAMES)
  if(NOT EXISTS ${KX_CONSOLEFONTS_DIR}/${name}.psf.gz)
    message(FATAL_ERROR "Font ${KX_CONSOLEFONTS_DIR}/${name}.psf.gz not found: install the "
                        "console-data package or set KX_CONSOLEFONTS_DIR")
  endif()
endforeach()

# The system's gzip unpacks the fonts, so building the routines needs no zlib.
find_program(KX_GZIP gzip REQUIRED)

# The generator runs on the build machine, so it is built for it with the format reader it
# shares with the display's font loader.
add_executable(kx_fontgen ${PROJECT_SOURCE_DIR}/tools/fontgen.cpp
                          ${PROJECT_SOURCE_DIR}/display/psf_font.cpp)
target_include_directories(kx_fontgen PRIVATE ${PROJECT_SOURCE_DIR})

set(KX_FONT_DIR ${PROJECT_BINARY_DIR}/generated)
set(KX_FONT_SOURCE ${KX_FONT_DIR}/builtin_fonts.cpp)
set(unpacked)
set(unpack_commands)
foreach(name IN LISTS KX_FONT_NAMES)
  list(APPEND unpacked ${KX_FONT_DIR}/${name}.psf)
  list(APPEND unpack_commands COMMAND ${CMAKE_COMMAND} -DGZIP=${KX_GZIP}
       -DIN=${KX_CONSOLEFONTS_DIR}/${name}.psf.gz -DOUT=${KX_FONT_DIR}/${name}.psf
       -P ${PROJECT_SOURCE_DIR}/cmake/Gunzip.cmake)
endforeach()
list(TRANSFORM KX_FONT_NAMES PREPEND ${KX_CONSOLEFONTS_DIR}/ OUTPUT_VARIABLE packed)
list(TRANSFORM packed APPEND .psf.gz)

add_custom_command(
  OUTPUT ${KX_FONT_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KX_FONT_DIR}
  ${unpack_commands}
  COMMAND kx_fontgen ${KX_FONT_SOURCE} ${unpacked}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${unpacked}
  DEPENDS kx_fontgen ${packed} ${PROJECT_SOURCE_DIR}/cmake/Gunzip.cmake
  COMMENT "Generating the built-in fonts"
  VERBATIM)
add_custom_target(kx_fonts DEPENDS ${KX_FONT_SOURCE})

# The console library is defined later, in console/; it must wait for the generated source.
cmake_language(DEFER CALL add_dependencies kx_console kx_fonts)
