# The Debian 12 packages the project needs; installs what is missing.
# Sourced by scripts/demo (building and running) and scripts/test (also the tests).
# With KX_PACKAGES_DRY_RUN=1 nothing is installed: the missing packages are only listed, on a
# line starting "Would install:".

# What building and running the demonstration needs.
KX_BUILD_PACKAGES=(
  g++ cmake ninja-build pkg-config
  zlib1g-dev libpng-dev libsdl2-dev libx11-dev libchafa-dev libcli11-dev nlohmann-json3-dev
  libavformat-dev libavcodec-dev libavutil-dev
  console-data help2man
)

# What the fuzzers need: clang with libFuzzer and its sanitizer run-times.
KX_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

# What the tests and benchmarks need besides.
KX_TEST_PACKAGES=(
  libgtest-dev libbenchmark-dev libswscale-dev
  xvfb xauth xdotool imagemagick tmux procps git dpkg-dev
  "${KX_FUZZ_PACKAGES[@]}"
)

# What the web page's build and its tests under Node and in Chromium need besides (scripts/web).
KX_WEB_PACKAGES=(emscripten nodejs chromium googletest)

kx_missing_packages() {
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      echo "$package"
  done
}

# Installs those of the named packages that are missing.
kx_install_missing() {
  local missing
  mapfile -t missing < <(kx_missing_packages "$@")
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "${KX_PACKAGES_DRY_RUN:-0}" = 1 ]; then
    echo "Would install: ${missing[*]}"
    return 0
  fi
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
}
