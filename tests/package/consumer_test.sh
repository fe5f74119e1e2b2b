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
#               the prefix's include folder on the path; a consumer asking for the record
#               part alone records a GIF and a cast that are whole and playable; the examples
#               build against it.
# headers       installs, and compiles each installed header alone in its own translation
#               unit with g++ 12 and clang 14, every warning of a strict project an error,
#               with only the prefix's include folder on the path (no third-party header
#               folder: the window part's headers show none of SDL's types).
# shared_object installs, links the routines into a plugin (a shared object) and runs a host
#               that links no part, loads the plugin and calls a routine through it.
# pkg_config    installs, moves the prefix, and builds the routines' consumer with pkg-config;
#               every part's file resolves, and a picture's consumer links the static parts
#               and their third-party libraries from the files alone.
# shared        builds the routines and the picture part as shared libraries, installs them,
#               and runs the routines' consumer built against them with find_package and with
#               pkg-config, every third-party package hidden; each library has its SONAME and
#               exports the namespace kx alone.
# debian        (KX_DEBIAN_TESTS) builds the Debian packages with packaging/build-debs into
#               BUILD_DIR/debian, checks them with lintian (no error, no warning), their
#               hardening, descriptions, copyright files, contents, dependencies and exported
#               symbols, that the packaged programs run, that the packaged Python module
#               imports and draws, and that apt would install them.
# debian_fresh_root (KX_DEBIAN_TESTS, as root) installs the development package from
#               BUILD_DIR/debian in a fresh Debian 12 root (../shared/tools/fresh-debian or
#               KX_FRESH_DEBIAN) and builds the routines' consumer there from it alone, with
#               CMake and with pkg-config; then the programs' package, whose programs run.
# public_headers the configuration refuses a public header that includes a header its part
#               does not list as public, naming both.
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
# A shared library of a part: named by its SONAME, exporting the namespace kx and nothing
# else (no standard-library instance, no third-party symbol).
check_shared_library() {  # FILE
  local file=$1 soname foreign
  [ -f "$file" ] || fail "no $file"
  soname=$(step readelf -d "$file" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
  [ "$soname" = "$(basename "$file")" ] || fail "$(basename "$file") has the SONAME '$soname'"
  foreign=$(step nm -D --defined-only "$file" | cut -d' ' -f3- | c++filt |
    grep -Ev '^((vtable|VTT|typeinfo|typeinfo name|guard variable) for |(non-)?virtual thunk to )?kx::' || true)
  [ -z "$foreign" ] || fail "$(basename "$file") exports more than kx: $(head -n 5 <<<"$foreign")"
}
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

  configure "$scratch/recorder" -DCMAKE_PREFIX_PATH="$scratch/prefix" -DKX_RECORDER=ON \
    -DKX_PARTS=record
  step cmake --build "$scratch/recorder" --target recorder
  step "$scratch/recorder/recorder" "$scratch/run.gif" "$scratch/run.cast"
  [ "$(head -c 6 "$scratch/run.gif")" = GIF89a ] || fail "the recorder wrote no GIF"
  [ "$(tail -c 1 "$scratch/run.gif" | od -An -tx1 | tr -d ' ')" = 3b ] || fail "the GIF is not whole"
  head -n 1 "$scratch/run.cast" | grep -q '^{"version": 2' || fail "the recorder wrote no cast"
  [ "$(grep -o 'Hello' "$scratch/run.cast" | wc -l)" = 5 ] || fail "the cast lacks the run's lines"
  ! compgen -G "$scratch/.run.*" >/dev/null || fail "a temporary file is left: $(ls -a "$scratch")"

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
  strict="-std=c++20 -Wall -Wextra -Wpedantic -Wconversion -Wshadow -Werror"
  # One translation unit a header, compiled by clang, and one of all the headers together,
  # compiled by g++ (both read the same standard headers, so one compiler shows what a
  # header lacks, and the other still sees every line with its own warnings), all side by
  # side by ninja, which shows each failing unit's errors and goes on with the others. A
  # header's unit makes no code worth making: each is checked to the end of the analysis.
  units=$scratch/units
  mkdir "$units"
  {
    echo "rule compile"
    echo "  command = \$compiler $strict -I$include -fsyntax-only \$in && touch \$out"
    echo "  description = \$compiler \$what"
  } >"$units/build.ninja"
  unit() {  # COMPILER NAME WHAT HEADER...
    local compiler=$1 name=$2 what=$3
    shift 3
    command -v "$compiler" >/dev/null || fail "$compiler is not installed"
    printf '#include <%s>\n' "$@" >"$units/$name.cpp"
    printf 'build %s.o: compile %s.cpp\n  compiler = %s\n  what = %s\n' \
      "$name" "$name" "$compiler" "$what" >>"$units/build.ninja"
  }
  for header in "${headers[@]}"; do
    unit clang++-14 "clang-${header//\//_}" "$header" "$header"
  done
  unit g++-12 g++-all "all ${#headers[@]} headers" "${headers[@]}"
  failed=0
  step ninja -C "$units" -k 0 >"$units/log" 2>&1 || { grep -v '^\[' "$units/log" | head -n 60; failed=1; }
  [ "$failed" = 0 ] || fail "an installed header does not compile alone"
  echo "${#headers[@]} headers compile alone with clang++-14, and together with g++-12"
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
  # Every part has its file, naming its library and, through the parts it builds on, the
  # console's; a static part brings its third-party libraries to any program that links it.
  mapfile -t parts < <(cd "$build/pkgconfig" && ls | sed -n 's/^kelvorantix-\(.*\)\.pc$/\1/p')
  for part in "${parts[@]}"; do
    libs=$(step pkg-config --libs --print-errors "kelvorantix-$part") || fail "kelvorantix-$part does not resolve"
    grep -q -- "-lkelvorantix-$part\b" <<<"$libs" || fail "kelvorantix-$part does not link its library: $libs"
    grep -q -- "-lkelvorantix-console\b" <<<"$libs" || fail "kelvorantix-$part does not bring the console: $libs"
  done
  read -r -a flags <<<"$(step pkg-config --cflags --libs kelvorantix-display kelvorantix-effects)"
  step "${CXX:-c++}" -std=c++20 -o "$scratch/views" "$consumer/views.cpp" "${flags[@]}"
  step "$scratch/views" "$scratch/screen.png"
  [ "$(head -c 8 "$scratch/screen.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] ||
    fail "views wrote no PNG"
  ;;
shared)
  # What is checked (names, exports, links) does not hang on the optimiser: the build type
  # None, as Debian's packaging builds, gives the compiler no flags and builds in two thirds
  # of a Release build's time.
  step cmake -S "$source_dir" -B "$scratch/build" -G Ninja -DCMAKE_BUILD_TYPE=None \
    -DBUILD_SHARED_LIBS=ON -DKX_SOUND=OFF -DKX_TESTS=OFF -DKX_EXAMPLES=OFF \
    >"$scratch/build.log" 2>&1 || { cat "$scratch/build.log"; fail "the shared build does not configure"; }
  step cmake --build "$scratch/build" --parallel "${KX_JOBS:-6}" >>"$scratch/build.log" 2>&1 ||
    { tail -n 40 "$scratch/build.log"; fail "the shared build fails"; }
  step cmake --install "$scratch/build" --prefix "$scratch/prefix" >/dev/null
  lib=$scratch/prefix/lib
  ! compgen -G "$lib/*.a" >/dev/null || fail "a shared build installs static libraries: $(ls "$lib"/*.a)"
  for part in console effects demo player display; do
    check_shared_library "$lib/libkelvorantix-$part.so.1"
  done
  # The installed package needs no third-party package: the shared parts have linked theirs.
  configure "$scratch/routines" -DCMAKE_PREFIX_PATH="$scratch/prefix" "${hidden_packages[@]}" \
    "-DKX_PARTS=effects;display"
  step cmake --build "$scratch/routines" --target routines
  expect_output "$scratch/routines/routines"
  needed=$(step readelf -d "$scratch/routines/routines" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort | tr '\n' ' ')
  echo "needed: $needed"
  grep -q 'libkelvorantix-console.so.1 libkelvorantix-effects.so.1 ' <<<"$needed" ||
    fail "the consumer does not load the routines' shared libraries"
  export PKG_CONFIG_PATH=$lib/pkgconfig
  # A shared part names its third-party libraries for static linking only.
  libs=$(step pkg-config --libs kelvorantix-display)
  static_libs=$(step pkg-config --static --libs kelvorantix-display)
  echo "display: $libs; static: $static_libs"
  grep -q -- '-lkelvorantix-console' <<<"$libs" || fail "the display part does not bring the console"
  grep -q -- '-lpng' <<<"$libs" && fail "a shared part asks every program to link libpng"
  grep -q -- '-lpng' <<<"$static_libs" || fail "the static link of a shared part lacks libpng"
  read -r -a flags <<<"$(step pkg-config --cflags --libs kelvorantix-effects)"
  step "${CXX:-c++}" -std=c++20 -o "$scratch/routines-pc" "$consumer/routines.cpp" "${flags[@]}"
  LD_LIBRARY_PATH=$lib expect_output "$scratch/routines-pc"
  ;;
debian)
  out=$build/debian
  rm -rf "$out"
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
  changelog=$(sed -n '1s/^[^(]*(\([^)]*\)).*/\1/p' "$source_dir/packaging/debian/changelog")
  [ "$changelog" = "$version" ] || fail "the Debian changelog says $changelog, the project $version"
  KX_JOBS=${KX_JOBS:-6} timeout -k 10 1500 bash "$source_dir/packaging/build-debs" "$out" \
    >"$scratch/build-debs.log" 2>&1 || { tail -n 60 "$scratch/build-debs.log"; fail "the packages do not build"; }
  arch=$(dpkg --print-architecture)
  multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
  programs=$out/kelvorantix-effects_${version}_$arch.deb
  library=$out/libkelvorantix-effects1_${version}_$arch.deb
  dev=$out/libkelvorantix-effects-dev_${version}_$arch.deb
  python=$out/python3-kelvorantix_${version}_$arch.deb
  for deb in "$programs" "$library" "$dev" "$python"; do [ -f "$deb" ] || fail "no $(basename "$deb")"; done
  step lintian --fail-on error,warning --tag-display-limit 0 "$programs" "$library" "$dev" "$python" \
    >"$scratch/lintian.log" 2>&1 || { cat "$scratch/lintian.log"; fail "lintian finds errors or warnings"; }
  cat "$scratch/lintian.log"

  # Every part of the build is in the packages: its shared library, static library and
  # pkg-config file; the headers a part keeps for itself are not.
  mapfile -t parts < <(cd "$build/pkgconfig" && ls | sed -n 's/^kelvorantix-\(.*\)\.pc$/\1/p')
  step dpkg-deb --contents "$programs" >"$scratch/programs.contents"
  step dpkg-deb --contents "$library" >"$scratch/library.contents"
  step dpkg-deb --contents "$dev" >"$scratch/dev.contents"
  expect_files() {  # CONTENTS FILE...
    local contents=$1 file
    shift
    for file in "$@"; do
      grep -q " \./$file\( ->.*\)\?\$" "$contents" || fail "$file is not in $(basename "$contents" .contents)"
    done
  }
  expect_files "$scratch/programs.contents" usr/bin/kelvorantix-demo usr/bin/kelvorantix-fx \
    usr/share/man/man1/kelvorantix-demo.1.gz usr/share/man/man1/kelvorantix-fx.1.gz \
    usr/share/bash-completion/completions/kelvorantix-demo \
    "usr/lib/$multiarch/cmake/KelvorantixEffects/KelvorantixEffects-program-targets.cmake" \
    "usr/lib/$multiarch/kelvorantix/window.so" "usr/lib/$multiarch/kelvorantix/sound.so" \
    "usr/lib/$multiarch/kelvorantix/picture.so" "usr/lib/$multiarch/kelvorantix/video.so" \
    "usr/lib/$multiarch/kelvorantix/png.so"
  expect_files "$scratch/dev.contents" usr/include/kelvorantix/effects.h \
    usr/include/kelvorantix/console/console.h usr/include/kelvorantix/version.h \
    "usr/lib/$multiarch/cmake/KelvorantixEffects/KelvorantixEffectsConfig.cmake" \
    usr/share/doc/libkelvorantix-effects-dev/README.md.gz \
    usr/share/doc/libkelvorantix-effects-dev/examples/CMakeLists.txt
  for part in "${parts[@]}"; do
    expect_files "$scratch/library.contents" "usr/lib/$multiarch/libkelvorantix-$part.so.1"
    expect_files "$scratch/dev.contents" "usr/lib/$multiarch/libkelvorantix-$part.a" \
      "usr/lib/$multiarch/libkelvorantix-$part.so" "usr/lib/$multiarch/pkgconfig/kelvorantix-$part.pc"
  done
  for internal in terminal/tty.h terminal/probe.h window/output.h window/display_watch.h \
    live/quiet_stderr.h console/portable.h player/fiber.h; do
    grep -q "/kelvorantix/$internal\$" "$scratch/dev.contents" && fail "the internal $internal is installed"
  done
  grep -q ' \./usr/bin/' "$scratch/dev.contents" && fail "the development package holds programs"
  # The program's CMake target is where the program is: the development files alone load.
  grep -q 'program-targets' "$scratch/dev.contents" && fail "the development package holds the program's target"
  # The Python package is Debian's Python's own, stubs and all, and imports from where it lies.
  step dpkg-deb --contents "$python" >"$scratch/python.contents"
  expect_files "$scratch/python.contents" usr/lib/python3/dist-packages/kelvorantix/__init__.py \
    usr/lib/python3/dist-packages/kelvorantix/__init__.pyi \
    usr/lib/python3/dist-packages/kelvorantix/py.typed
  grep -q ' \./usr/lib/python3/dist-packages/kelvorantix/_kelvorantix\.cpython-311-.*\.so$' \
    "$scratch/python.contents" || fail "the Python module is not in python3-kelvorantix"
  step dpkg-deb --extract "$python" "$scratch/python-root"
  (cd "$scratch" && PYTHONPATH=$scratch/python-root/usr/lib/python3/dist-packages step /usr/bin/python3 \
    -c 'import kelvorantix as kx; c = kx.Console(); kx.center_print(c, "deb", row=1); assert c.text(plain=True, top=1, bottom=1).strip() == "deb"') ||
    fail "the packaged Python module does not import and draw"
  grep -q "python3 (>= 3.11" <<<"$(step dpkg-deb --field "$python" Depends)" ||
    fail "python3-kelvorantix does not depend on Debian's Python"

  # The packages' dependencies: the library's from its ELF files and its fonts, and each
  # package on the library at this version.
  library_depends=$(step dpkg-deb --field "$library" Depends)
  echo "library Depends: $library_depends"
  for package in console-data libc6 libstdc++6 libsdl2-2.0-0 libpulse0 libpng16-16 libchafa0 libx11-6; do
    grep -q "\b$package\b" <<<"$library_depends" || fail "$package is not a dependency of the library"
  done
  grep -q "libkelvorantix-effects1 (>= $version)" <<<"$(step dpkg-deb --field "$programs" Depends)" ||
    fail "the programs do not depend on the library"
  grep -q "libkelvorantix-effects1 (= $version)" <<<"$(step dpkg-deb --field "$dev" Depends)" ||
    fail "the development files do not depend on the library of their own version"

  # The programs' description and every package's copyright file name both programs.
  step dpkg-deb --field "$programs" Description >"$scratch/description"
  for deb in "$programs" "$library" "$dev"; do
    step dpkg-deb --extract "$deb" "$scratch/root"
  done
  for program in kelvorantix-demo kelvorantix-fx; do
    grep -q "$program" "$scratch/description" || fail "the description does not name $program"
    for package in kelvorantix-effects libkelvorantix-effects1 libkelvorantix-effects-dev; do
      grep -q "$program" "$scratch/root/usr/share/doc/$package/copyright" ||
        fail "the copyright file of $package does not name $program"
    done
  done

  # Built with Debian's hardening: every ELF file binds now; each library exports only kx.
  for part in "${parts[@]}"; do
    check_shared_library "$scratch/root/usr/lib/$multiarch/libkelvorantix-$part.so.1"
  done
  for elf in "$scratch"/root/usr/bin/* "$scratch/root/usr/lib/$multiarch"/libkelvorantix-*.so.1 \
    "$scratch/root/usr/lib/$multiarch"/kelvorantix/*.so; do
    step readelf -d "$elf" | grep -q 'FLAGS.*\bNOW\b' || fail "$(basename "$elf") is not linked with -z now"
  done
  export LD_LIBRARY_PATH=$scratch/root/usr/lib/$multiarch
  for program in kelvorantix-demo kelvorantix-fx; do
    [ "$(step "$scratch/root/usr/bin/$program" --version)" = "$program $version" ] ||
      fail "the packaged $program does not run"
    ldd "$scratch/root/usr/bin/$program" | grep -q "libkelvorantix-console.so.1 => $scratch/root" ||
      fail "the packaged $program does not load the packaged library"
    ldd "$scratch/root/usr/bin/$program" | grep -Eq 'libSDL2|libchafa|libavcodec|libpng' &&
      fail "the packaged $program loads a module's libraries at start"
  done
  # The packaged programs find their modules where the package puts them, beside their folder.
  step "$scratch/root/usr/bin/kelvorantix-demo" --frontend headless --scene 19 --keys Space@1 \
    --clock 10:00:00 --dump "$scratch/dumps" >/dev/null ||
    fail "the packaged kelvorantix-demo does not write its dumps"
  [ -s "$scratch/dumps/final.png" ] || fail "the packaged kelvorantix-demo writes no PNG dump"
  unset LD_LIBRARY_PATH
  step apt-get install --simulate -o Debug::NoLocking=1 "$programs" "$library" "$dev" \
    >"$scratch/apt.log" 2>&1 || { cat "$scratch/apt.log"; fail "apt would not install the packages"; }
  for package in kelvorantix-effects libkelvorantix-effects1 libkelvorantix-effects-dev; do
    grep -q "^Inst $package " "$scratch/apt.log" || { cat "$scratch/apt.log"; fail "apt would not install $package"; }
  done
  ;;
debian_fresh_root)
  [ "$(id -u)" = 0 ] || fail "a fresh root needs root"
  fresh=${KX_FRESH_DEBIAN:-$source_dir/../shared/tools/fresh-debian}
  [ -x "$fresh" ] || fail "no fresh-debian at $fresh (set KX_FRESH_DEBIAN)"
  repo=$scratch/repo
  mkdir -p "$repo/consumer"
  for package in kelvorantix-effects libkelvorantix-effects1 libkelvorantix-effects-dev; do
    compgen -G "$build/debian/${package}_*.deb" >/dev/null || fail "no $package package: run package.debian first"
    cp "$build"/debian/"${package}"_*.deb "$repo/"
  done
  cp "$consumer/CMakeLists.txt" "$consumer/routines.cpp" "$repo/consumer/"
  cat >"$repo/check.sh" <<'CHECK'
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
expect_output() {
  local out
  out=$("$@")
  echo "$out"
  grep -qx 'row 12 column 38: Hello' <<<"$out" || { echo "FAIL: centred text not found" >&2; exit 1; }
  grep -qx 'glyph A row 3: 254' <<<"$out" || { echo "FAIL: the ROM font's row not found" >&2; exit 1; }
}
apt-get update -qq
apt-get install -y -qq --no-install-recommends ./libkelvorantix-effects-dev_*.deb \
  ./libkelvorantix-effects1_*.deb g++ cmake ninja-build pkg-config >/dev/null
cmake -S consumer -B build -G Ninja >/dev/null
cmake --build build --target routines
expect_output build/routines
if ldd build/routines | grep -E 'SDL|chafa|png'; then
  echo "FAIL: the routines' consumer loads a third-party library" >&2; exit 1
fi
g++ -std=c++20 -o routines-pc consumer/routines.cpp $(pkg-config --cflags --libs kelvorantix-effects)
expect_output ./routines-pc
apt-get install -y -qq --no-install-recommends ./kelvorantix-effects_*.deb >/dev/null
kelvorantix-demo --version
kelvorantix-fx --version
kelvorantix-demo --frontend headless --keys Esc --scene 19 >/dev/null || [ $? = 3 ]
echo "fresh root: PASS"
CHECK
  git -C "$repo" init -q
  git -C "$repo" add -A
  git -C "$repo" -c user.name=test -c user.email=test@example.org commit -qm packages
  (cd "$repo" && timeout -k 10 1500 "$fresh" 'bash check.sh') >"$scratch/fresh.log" 2>&1 ||
    { tail -n 60 "$scratch/fresh.log"; fail "the packages do not serve a consumer in a fresh root"; }
  tail -n 5 "$scratch/fresh.log"
  grep -qx 'fresh root: PASS' "$scratch/fresh.log" || fail "the fresh root's check did not finish"
  ;;
public_headers)
  # The configuration's check of the public headers, on a made-up part: a table of which
  # headers are listed as public, and the outcome.
  part=$scratch/src/part
  mkdir -p "$part" "$scratch/src/include/kelvorantix"
  printf '#pragma once\n#include "own.h"\n#include <vector>\n' >"$part/main.h"
  printf '#pragma once\n' >"$part/own.h"
  printf '#pragma once\n#include "part/main.h"\n' >"$scratch/src/include/kelvorantix/part.h"
  cases=(
    "main.h own.h|main.h|pass"
    "main.h|main.h|fail:The public header part/main.h includes part/own.h, which is not public"
    "main.h own.h|short|pass"
    "main.h|short|fail:The public header part/main.h includes part/own.h"
  )
  for row in "${cases[@]}"; do
    IFS='|' read -r listed checked expected <<<"$row"
    {
      echo "cmake_minimum_required(VERSION 3.25)"
      echo "set(PROJECT_SOURCE_DIR \"$scratch/src\")"
      echo "include(\"$source_dir/cmake/Parts.cmake\")"
      for header in $listed; do
        echo "set_property(GLOBAL APPEND PROPERTY KX_PUBLIC_HEADERS \"$part/$header\")"
      done
      if [ "$checked" = short ]; then
        echo "kx_check_public_includes(\"$scratch/src/include/kelvorantix/part.h\" BASE \"$scratch/src\")"
      fi
      echo "kx_check_public_includes(\"$part/main.h\")"
    } >"$scratch/check.cmake"
    if step cmake -P "$scratch/check.cmake" >"$scratch/check.log" 2>&1; then outcome=pass; else outcome=fail; fi
    [ "$outcome" = "${expected%%:*}" ] || { cat "$scratch/check.log"; fail "listed '$listed', checked $checked: $outcome"; }
    if [ "$outcome" = fail ]; then
      tr -s ' \n' ' ' <"$scratch/check.log" | grep -qF "${expected#fail:}" ||
        { cat "$scratch/check.log"; fail "listed '$listed': the reason is not given"; }
    fi
  done
  ;;
subproject)
  # The consumer builds in units of many files, as a project that embeds others often does
  # (the check `shared` compiles each file alone).
  configure "$scratch/routines" -DKX_SOURCE_DIR="$source_dir" "${hidden_packages[@]}" \
    -DCMAKE_UNITY_BUILD=ON
  step cmake --build "$scratch/routines" --target routines --parallel 4
  expect_output "$scratch/routines/routines"
  ;;
*)
  fail "unknown check $check"
  ;;
esac
echo "PASS: $check"
