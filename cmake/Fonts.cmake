# The built-in fonts come from the console font package; a generator turns them into C++
# arrays at build time, so the repository holds no font data. docs/fonts.md tells which
# glyphs come from where.
set(KX_CONSOLEFONTS_DIR "/usr/share/consolefonts" CACHE PATH "Where the console font package keeps its fonts")

set(KX_FONT_FILES
  ${KX_CONSOLEFONTS_DIR}/cp865-8x8.psf.gz
  ${KX_CONSOLEFONTS_DIR}/cp850-8x8.psf.gz
  ${KX_CONSOLEFONTS_DIR}/cp865-8x14.psf.gz
  ${KX_CONSOLEFONTS_DIR}/cp850-8x14.psf.gz)
foreach(font IN LISTS KX_FONT_FILES)
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "Font ${font} not found: install the console-data package "
                        "or set KX_CONSOLEFONTS_DIR")
  endif()
endforeach()

# The generator runs on the build machine, so it is built for it with the loader it shares
# with the console.
add_executable(kx_fontgen ${PROJECT_SOURCE_DIR}/tools/fontgen.cpp
                          ${PROJECT_SOURCE_DIR}/display/font_file.cpp)
target_include_directories(kx_fontgen PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(kx_fontgen PRIVATE ZLIB::ZLIB)

set(KX_FONT_SOURCE ${CMAKE_BINARY_DIR}/generated/builtin_fonts.cpp)
add_custom_command(
  OUTPUT ${KX_FONT_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND kx_fontgen ${KX_FONT_SOURCE} ${KX_FONT_FILES}
  DEPENDS kx_fontgen ${KX_FONT_FILES}
  COMMENT "Generating the built-in fonts"
  VERBATIM)
add_custom_target(kx_fonts DEPENDS ${KX_FONT_SOURCE})

# The console library is defined later, in console/; it must wait for the generated source.
cmake_language(DEFER CALL add_dependencies kx_console kx_fonts)
