# The console's, the routines' and the demonstration's tests, built to WebAssembly and run
# under Node (CMAKE_CROSSCOMPILING_EMULATOR), with GoogleTest built from Debian's source package.
set(KX_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest's sources")
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${KX_GTEST_SOURCE_DIR} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# As in the native build, the test programs share one set of precompiled headers, GoogleTest's
# and the standard library's, made with what every test program has.
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/test_headers.cpp CONTENT "")
add_library(kx_test_headers OBJECT ${PROJECT_BINARY_DIR}/test_headers.cpp)
target_link_libraries(kx_test_headers PRIVATE gtest)
target_compile_options(kx_test_headers PRIVATE -O1)
target_precompile_headers(kx_test_headers PRIVATE <gtest/gtest.h> <algorithm> <array> <chrono>
                          <filesystem> <fstream> <functional> <map> <memory> <optional>
                          <sstream> <string> <vector>)

function(kx_node_test_program name folder)
  file(GLOB sources CONFIGURE_DEPENDS ${KX_ROOT}/tests/${folder}/*.cpp)
  # The page compiles its fonts in and installs nothing: the font files' reader and the
  # installed version header are a native build's, tested there.
  list(FILTER sources EXCLUDE REGEX "/tests/console/(fonts|version)_test\\.cpp$")
  add_executable(${name} ${sources})
  # As in the native build: eight test files to a unit, GoogleTest's templates made once.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  target_link_libraries(${name} PRIVATE ${ARGN} gtest gtest_main)
  target_include_directories(${name} PRIVATE ${KX_ROOT}/tests)
  target_compile_definitions(${name} PRIVATE KX_SOURCE_DIR="${KX_ROOT}")
  target_compile_options(${name} PRIVATE -O1)
  target_precompile_headers(${name} REUSE_FROM kx_test_headers)
  target_link_options(${name} PRIVATE -O1 -sENVIRONMENT=node -sNODERAWFS -sALLOW_MEMORY_GROWTH
                      -sTOTAL_STACK=4194304 -sEXIT_RUNTIME
                      -sWASM_ASYNC_COMPILATION=0)
  add_test(NAME wasm_${name} COMMAND ${name})
  set_tests_properties(wasm_${name} PROPERTIES TIMEOUT 600)
endfunction()

kx_node_test_program(console_tests console kx_core)
kx_node_test_program(effects_tests effects kx_core)
kx_node_test_program(demo_tests demo kx_core)

# The page itself in Debian's headless Chromium, driven from Node (web/node_modules holds the
# driver: scripts/web installs it). KX_DEMO_BINARY in the environment names the native program.
find_program(KX_NODE NAMES node nodejs REQUIRED)
add_test(NAME web_page COMMAND ${KX_NODE} --test ${PROJECT_SOURCE_DIR}/page_test.mjs)
set_tests_properties(web_page PROPERTIES TIMEOUT 300 ENVIRONMENT "KX_SITE=${KX_SITE}")
# The page's controls: taps, pausing, the key help, the end, the layout beside the picture.
add_test(NAME web_controls COMMAND ${KX_NODE} --test ${PROJECT_SOURCE_DIR}/controls_test.mjs)
set_tests_properties(web_controls PROPERTIES TIMEOUT 300 ENVIRONMENT "KX_SITE=${KX_SITE}")
# The native program's video recordings, played in the same browser.
add_test(NAME web_recordings COMMAND ${KX_NODE} --test ${PROJECT_SOURCE_DIR}/recordings_test.mjs)
set_tests_properties(web_recordings PROPERTIES TIMEOUT 300)
# The site's server, as `scripts/web --serve` runs it, sent raw requests good and bad.
add_test(NAME web_serve COMMAND ${KX_NODE} --test ${PROJECT_SOURCE_DIR}/serve_test.mjs)
set_tests_properties(web_serve PROPERTIES TIMEOUT 120)

# The player's switch as the page builds it, against a straight run: the whole autoplay played
# a frame a step on the player, with Asyncify's own checks (a function left off the switch's
# list traps when it is on the stack at a switch), must end as the straight run does.
foreach(variant straight stepped)
  add_executable(switch_check_${variant} ${KX_ROOT}/bench/autoplay_bench.cpp)
  target_link_libraries(switch_check_${variant} PRIVATE kx_loop)
  target_link_options(switch_check_${variant} PRIVATE -O2 -sENVIRONMENT=node
                      -sALLOW_MEMORY_GROWTH -sWASM_ASYNC_COMPILATION=0)
endforeach()
kx_fiber_switch(switch_check_stepped main -sASSERTIONS)
add_test(NAME web_fiber_switch COMMAND ${KX_NODE} --test ${PROJECT_SOURCE_DIR}/switch_test.mjs)
set_tests_properties(web_fiber_switch PROPERTIES TIMEOUT 300 ENVIRONMENT
  "KX_STRAIGHT=$<TARGET_FILE:switch_check_straight>;KX_STEPPED=$<TARGET_FILE:switch_check_stepped>")
