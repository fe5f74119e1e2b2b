#!/usr/bin/env bash
# The library as other projects get it, checked from their side.
#
#   consumer_test.sh CHECK BUILD_DIR SOURCE_DIR
#
# find_package  installs into a scratch prefix; a consumer of the routines builds and runs
#               with every third-party package hidden from CMake (the parts that need them
#               are left out) and links only the two routine libraries; asking for a part
#               whose package is missing fails with the reason; a consumer naming the views
#               gets the parts they build on, and includes every installed header with only
#               the prefix's include folder on the path; the examples build against it.
# headers       installs, and compiles each installed header alone in its own translation
#               unit with g++ 12 and clang 14, every warning of a strict project an error,
#               with only the prefix's include folder on the path (and SDL2's folders for
#               the window part, whose headers show SDL's types).
# shared_object installs, links the routines into a plugin (a shared object) and runs a host
#               that links no part, loads the plugin and calls a routine through it.
# pkg_config    installs, moves the prefix, and builds the routines' consumer with pkg-config.
# deb           builds the Debian package and checks that its description and copyright file
#               name both programs, its contents, its declared dependencies (console-data for
#               the fonts, unless they are built in), the programs it
#               holds, that no package is made where dpkg-shlibdeps is missing, and that apt
#               would install it (simulated only).
# subproject    builds the routines' consumer with the library from its source tree through
#               FetchContent, every third-party package hidden, the other parts turned off.
set -euo pipefail
check=$1
build=$(cd "$2" && pwd)
source_dir=$(cd "$3" && pwd)
consumer=$source_dir/tests/package/consumer

scratch=$(mktemp -d "${TMPDIR:-/tmp}/kx-package-$check.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# Every step is bounded; a step that hangs fails the check.
step() { timeout -k 10 300 "$@"; }
fail() { echo "FAIL: $*" >&2; exit 1; }
expect_output() {  # PROGRAM... : the routines' consumer prints the centred text
  local out
  out=$(step "$@")
  echo "$out"
  grep -qx 'row 12 column 38: Hello' <<<"$out" || fail "centred text not found"
  grep -qx 'glyph A row 3: 254' <<<"$out" || fail "the ROM font's row not found"
}
hidden_packages=()
for package in PNG ZLIB SDL2 PkgConfig CLI11 nlohmann_json GTest; do
  hidden_packages+=("-DCMAKE_DISABLE_FIND_PACKAGE_$package=ON")
done
configure() {  # BUILD_DIR ARGS...
  local dir=$1
  shift
  step cmake -S "$consumer" -B "$dir" -G Ninja "$@" >"$dir.log" 2>&1 ||
    { cat "$dir.log"; return 1; }
}

case $check in
find_package)
  step cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
  configure "$scratch/routines" -DCMAKE_PREFIX_PATH="$scratch/prefix" "${hidden_packages[@]}"
  step cmake --build "$scratch/routines"
  expect_output "$scratch/routines/routines"
  link=$(step ninja -C "$scratch/routines" -t commands routines | tail -n 1)
  echo "link: $link"
  libraries=$(tr ' ' '\n' <<<"$link" | grep -E '(^-l|\.a$|\.so)' | sed 's|.*/||' | sort | tr '\n' ' ')
  [ "$libraries" = "libkelvorantix-console.a libkelvorantix-effects.a " ] ||
    fail "the routines link more than their two libraries: $libraries"

  if step cmake -S "$consumer" -B "$scratch/missing" -G Ninja -DKX_PARTS=display \
    -DCMAKE_PREFIX_PATH="$scratch/prefix" -DCMAKE_DISABLE_FIND_PACKAGE_PNG=ON \
    >"$scratch/missing.log" 2>&1; then
    fail "a part whose package is missing was found"
  fi
  grep -q 'display (package PNG)' "$scratch/missing.log" || fail "no reason given"

  configure "$scratch/views" -DCMAKE_PREFIX_PATH="$scratch/prefix" -DKX_VIEWS=ON \
    "-DKX_PARTS=demo;terminal;window;program"
  step cmake --build "$scratch/views"
  expect_output "$scratch/views/routines"
  step "$scratch/views/views" "$scratch/screen.png"
  [ "$(head -c 8 "$scratch/screen.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] ||
    fail "views wrote no PNG"

  # The installed examples build on their own against the installed package.
  examples=$scratch/prefix/share/doc/kelvorantix-effects/examples
  step cmake -S "$examples" -B "$scratch/examples" -G Ninja -DCMAKE_PREFIX_PATH="$scratch/prefix" \
    >"$scratch/examples.log" 2>&1 ||
    { cat "$scratch/examples.log"; fail "the examples do not configure against the package"; }
  step cmake --build "$scratch/examples"
  ;;
headers)
  step cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
  include=$scratch/prefix/include
  mapfile -t headers < <(cd "$include" && find kelvorantix -name '*.h' | sort)
  printf '%s\n' "${headers[@]}" | grep -qx kelvorantix/effects.h ||
    fail "the short headers are not installed: ${headers[*]}"
  read -r -a sdl <<<"$(step pkg-config --cflags-only-I sdl2)"
  strict="-std=c++20 -Wall -Wextra -Wpedantic -Wconversion -Wshadow -Werror"
  # One translation unit a header and compiler, all compiled side by side by ninja, which
  # shows each failing unit's errors and goes on with the others.
  units=$scratch/units
  mkdir "$units"
  {
    echo "rule compile"
    echo "  command = \$compiler $strict \$flags -c -o \$out \$in"
    echo "  description = \$compiler \$header"
  } >"$units/build.ninja"
  for compiler in g++-12 clang++-14; do
    command -v "$compiler" >/dev/null || fail "$compiler is not installed"
    for header in "${headers[@]}"; do
      unit=$compiler-${header//\//_}
      printf '#include <%s>\n' "$header" >"$units/$unit.cpp"
      flags="-I$include"
      case $header in kelvorantix/window.h | kelvorantix/window/*) flags+=" ${sdl[*]}" ;; esac
      printf 'build %s.o: compile %s.cpp\n  compiler = %s\n  flags = %s\n  header = %s\n' \
        "$unit" "$unit" "$compiler" "$flags" "$header" >>"$units/build.ninja"
    done
  done
  failed=0
  step ninja -C "$units" -k 0 >"$units/log" 2>&1 || { grep -v '^\[' "$units/log" | head -n 60; failed=1; }
  [ "$failed" = 0 ] || fail "an installed header does not compile alone"
  echo "${#headers[@]} headers compile alone with g++-12 and clang++-14"
  ;;
shared_object)
  step cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
  configure "$scratch/plugin" -DCMAKE_PREFIX_PATH="$scratch/prefix" -DKX_PLUGIN=ON \
    "${hidden_packages[@]}"
  step cmake --build "$scratch/plugin" --target plugin plugin_host
  # The host has the routines only through the plugin it loads.
  link=$(step ninja -C "$scratch/plugin" -t commands plugin_host | tail -n 1)
  grep -q libkelvorantix- <<<"$link" && fail "the host links a part itself: $link"
  out=$(step "$scratch/plugin/plugin_host" "$scratch/plugin/libplugin.so")
  echo "$out"
  grep -qx 'row 12 column 38: Hello' <<<"$out" || fail "the plugin's centred text not found"
  ;;
pkg_config)
  step cmake --install "$build" --prefix "$scratch/installed" >/dev/null
  mv "$scratch/installed" "$scratch/moved"
  export PKG_CONFIG_PATH=$scratch/moved/lib/pkgconfig
  step pkg-config --exists --print-errors 'kelvorantix-effects >= 1.0'
  read -r -a flags <<<"$(step pkg-config --cflags --libs kelvorantix-effects)"
  step "${CXX:-c++}" -std=c++20 -o "$scratch/routines" "$consumer/routines.cpp" "${flags[@]}"
  expect_output "$scratch/routines"
  ;;
deb)
  step cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; fail "cpack failed"; }
  deb=$(ls "$scratch"/out/kelvorantix-effects_*.deb)
  depends=$(step dpkg-deb --field "$deb" Depends)
  echo "Depends: $depends"
  needed=(libc6 libstdc++6 libsdl2-2.0-0 libpng16-16 libchafa0)
  # The fonts are read from console-data at run time unless the build compiles them in.
  grep -q '^KX_BUILTIN_FONTS:BOOL=ON$' "$build/CMakeCache.txt" || needed+=(console-data)
  for package in "${needed[@]}"; do
    grep -q "$package" <<<"$depends" || fail "$package is not a declared dependency"
  done
  # Its description and its copyright file name both programs it installs.
  step dpkg-deb --field "$deb" Description >"$scratch/description"
  step dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/kelvorantix-effects/copyright \
    >"$scratch/copyright"
  for program in kelvorantix-demo kelvorantix-fx; do
    grep -q "$program" "$scratch/description" || fail "the description does not name $program"
    grep -q "$program" "$scratch/copyright" || fail "the copyright file does not name $program"
  done
  step dpkg-deb --contents "$deb" >"$scratch/contents"
  for file in usr/bin/kelvorantix-demo usr/share/man/man1/kelvorantix-demo.1 \
    usr/bin/kelvorantix-fx usr/share/man/man1/kelvorantix-fx.1 \
    usr/share/doc/kelvorantix-effects/copyright usr/share/doc/kelvorantix-effects/LICENSE \
    usr/include/kelvorantix/effects.h usr/include/kelvorantix/console/console.h \
    usr/lib/libkelvorantix-console.a usr/lib/pkgconfig/kelvorantix-effects.pc \
    usr/lib/cmake/KelvorantixEffects/KelvorantixEffectsConfig.cmake; do
    grep -q " \./$file\$" "$scratch/contents" || fail "$file is not in the package"
  done
  step dpkg-deb --extract "$deb" "$scratch/root"
  [ "$(step "$scratch/root/usr/bin/kelvorantix-demo" --version)" = "kelvorantix-demo 1.0.0" ] ||
    fail "the packaged program does not run"
  [ "$(step "$scratch/root/usr/bin/kelvorantix-fx" --version)" = "kelvorantix-fx 1.0.0" ] ||
    fail "the packaged effect player does not run"
  # Without dpkg-shlibdeps no package is made: it would declare no dependencies at all.
  mkdir "$scratch/bin"
  ln -s /usr/bin/* "$scratch/bin/"
  rm "$scratch/bin/dpkg-shlibdeps"
  if PATH="$scratch/bin" step cmake -DCPACK_GENERATOR=DEB -P "$source_dir/cmake/PackageCheck.cmake" \
    >"$scratch/check.log" 2>&1; then
    fail "the package check passed without dpkg-shlibdeps"
  fi
  grep -q "needs 'dpkg-shlibdeps'" "$scratch/check.log" || { cat "$scratch/check.log"; fail "no reason given"; }
  grep -q 'PackageCheck.cmake' "$build/CPackConfig.cmake" || fail "cpack does not run the package check"
  step apt-get install --simulate -o Debug::NoLocking=1 "$deb" >"$scratch/apt.log" 2>&1 ||
    { cat "$scratch/apt.log"; fail "apt would not install the package"; }
  grep -q '^Inst kelvorantix-effects ' "$scratch/apt.log" || { cat "$scratch/apt.log"; fail "apt would not install it"; }
  ;;
subproject)
  configure "$scratch/routines" -DKX_SOURCE_DIR="$source_dir" "${hidden_packages[@]}"
  step cmake --build "$scratch/routines" --target routines --parallel 4
  expect_output "$scratch/routines/routines"
  ;;
*)
  fail "unknown check $check"
  ;;
esac
echo "PASS: $check"
