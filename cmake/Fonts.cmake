# The console's fonts come from Debian's console-data package, whose glyphs are under the GNU
# GPL 2.0. By default the console reads them at run time (console/default_fonts.cpp), as a
# program reads a font file, so no library or program of the build holds any of them.
# KX_BUILTIN_FONTS compiles them in instead, for the web page and self-contained programs: a
# generator turns them into C++ arrays at build time, and that build's console library and
# every binary linked with it are then distributed under the GPL 2.0 (docs/fonts.md).
option(KX_BUILTIN_FONTS "Compile the console-data fonts into the console library (the build is then GPL 2.0)" OFF)
set(KX_CONSOLEFONTS_DIR "/usr/share/consolefonts" CACHE PATH
    "Where the console font package keeps its fonts: read at run time, or at build time with KX_BUILTIN_FONTS")

set(KX_FONT_SOURCE "")
if(NOT KX_BUILTIN_FONTS)
  return()
endif()

set(KX_FONT_NAMES cp865-8x8 cp850-8x8 cp865-8x14 cp850-8x14)
list(TRANSFORM KX_FONT_NAMES PREPEND ${KX_CONSOLEFONTS_DIR}/ OUTPUT_VARIABLE packed)
list(TRANSFORM packed APPEND .psf.gz)
foreach(file IN LISTS packed)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "Font ${file} not found: install the console-data package or set "
                        "KX_CONSOLEFONTS_DIR")
  endif()
endforeach()

# The generator runs on the build machine, so it is built for it with the console's own font
# reader, and makes the fonts as the console makes them at run time.
add_executable(kx_fontgen ${PROJECT_SOURCE_DIR}/tools/fontgen.cpp
                          ${PROJECT_SOURCE_DIR}/console/font_file.cpp
                          ${PROJECT_SOURCE_DIR}/console/psf_font.cpp
                          ${PROJECT_SOURCE_DIR}/console/console_data_fonts.cpp)
target_include_directories(kx_fontgen PRIVATE ${PROJECT_SOURCE_DIR})

set(KX_FONT_SOURCE ${PROJECT_BINARY_DIR}/generated/builtin_fonts.cpp)
add_custom_command(
  OUTPUT ${KX_FONT_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/generated
  COMMAND kx_fontgen ${KX_FONT_SOURCE} ${KX_CONSOLEFONTS_DIR}
  DEPENDS kx_fontgen ${packed}
  COMMENT "Generating the built-in fonts"
  VERBATIM)
add_custom_target(kx_fonts DEPENDS ${KX_FONT_SOURCE})

# The console library is defined later, in console/; it must wait for the generated source.
cmake_language(DEFER CALL add_dependencies kx_console kx_fonts)
